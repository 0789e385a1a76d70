// The pieces both windows build their skins from: plain colour panels, the page in its panel, and skin buttons.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QWidget;
class TGraphicControl1;

// A panel without a frame, filled with one colour; placed at geometry when
// one is given (a panel in a layout takes its place from the layout).
QFrame *makePanel(QWidget *parent, const QColor &colour, const QRect &geometry = {});

// A browser control overhangs the panel it lies in by this much on each side,
// so that the control's own edge is never seen.
inline constexpr int kPageOverhang = 3;

// Where the browser control lies in a panel of size `panel`.
inline QRect overhangingPanel(const QSize &panel)
{
    return QRect(-kPageOverhang, -kPageOverhang, panel.width() + 2 * kPageOverhang, panel.height() + 2 * kPageOverhang);
}

// A skin button with the pictures PICTURES-normal.png, PICTURES-over.png and
// PICTURES-down.png, placed at geometry, or filling its parent without one;
// the pictures are drawn at the button's size.
TGraphicControl1 *makeSkinButton(QWidget *parent, const QString &pictures, const QRect &geometry = {});
