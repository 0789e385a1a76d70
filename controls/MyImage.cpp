#include "controls/MyImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

bool skinReleaseClicks(Qt::MouseButton button, const QPoint &pos, const QSize &skinSize)
{
    return button == Qt::LeftButton && pos.x() >= 0 && pos.x() <= skinSize.width() && pos.y() >= 0
           && pos.y() <= skinSize.height();
}

TGraphicControl1::TGraphicControl1(QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, 50, 50);
}

void TGraphicControl1::SetSkinNormal(const QPixmap &picture)
{
    if (picture.isNull())
        return;
    m_skinNormal = picture;
    GlyphChanged();
}

void TGraphicControl1::SetSkinOver(const QPixmap &picture)
{
    if (!picture.isNull())
        m_skinOver = picture;
}

void TGraphicControl1::SetSkinDown(const QPixmap &picture)
{
    if (!picture.isNull())
        m_skinDown = picture;
}

void TGraphicControl1::GlyphChanged()
{
    update();
}

void TGraphicControl1::drawBmp(const QPixmap *picture)
{
    m_drawNext = picture;
    repaint();
}

void TGraphicControl1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_drawNext);
    m_drawNext = &m_skinNormal;
}

void TGraphicControl1::enterEvent(QEnterEvent *)
{
    Button1MouseEnter();
}

void TGraphicControl1::leaveEvent(QEvent *)
{
    Button1MouseLeave();
}

void TGraphicControl1::mousePressEvent(QMouseEvent *event)
{
    Button1MouseDown(event->button());
}

void TGraphicControl1::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    Button1MouseUp(event->button(), QPoint(int(std::floor(at.x())), int(std::floor(at.y()))));
}

void TGraphicControl1::Button1MouseEnter()
{
    drawBmp(&m_skinOver);
}

void TGraphicControl1::Button1MouseLeave()
{
    drawBmp(&m_skinNormal);
}

void TGraphicControl1::Button1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        drawBmp(&m_skinDown);
}

void TGraphicControl1::Button1MouseUp(Qt::MouseButton button, const QPoint &pos)
{
    drawBmp(&m_skinOver);
    if (skinReleaseClicks(button, pos, m_skinNormal.deviceIndependentSize().toSize()))
        emit OnClick(this);
}
