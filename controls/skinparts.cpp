// Builds the colour panels and skin buttons both windows are made of.
#include "controls/skinparts.h"

#include "controls/MyImage.h"
#include "controls/artwork.h"

#include <QFrame>

QFrame *makePanel(QWidget *parent, const QColor &colour, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    if (geometry.isValid())
        panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

TGraphicControl1 *makeSkinButton(QWidget *parent, const QString &pictures, const QRect &geometry)
{
    auto *button = new TGraphicControl1(parent);
    button->setGeometry(geometry.isValid() ? geometry : parent->rect());
    // Pictures of the button's size: a launcher drawn smaller has smaller buttons.
    button->SetSkinNormal(loadArtwork(pictures + QStringLiteral("-normal.png"), button->size()));
    button->SetSkinOver(loadArtwork(pictures + QStringLiteral("-over.png"), button->size()));
    button->SetSkinDown(loadArtwork(pictures + QStringLiteral("-down.png"), button->size()));
    return button;
}
