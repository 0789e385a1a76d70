#pragma once

#include <QPixmap>
#include <QWidget>

class QPoint;
class QSize;

// Whether a release of the given button at pos (control coordinates) is a
// click of a skin button whose normal picture has the given size. The right
// and bottom edges count as inside: a release exactly one pixel past the
// picture's last column or row still clicks.
bool skinReleaseClicks(Qt::MouseButton button, const QPoint &pos, const QSize &skinSize);

// The three-state picture button of both windows: shows SkinNormal at rest,
// SkinOver under the pointer and after a release, SkinDown while the left
// button is held, and reports a click through OnClick. It remembers nothing
// of what it shows: every repaint draws SkinNormal again.
class TGraphicControl1 : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphicControl1(QWidget *parent = nullptr);

    const QPixmap &SkinNormal() const { return m_skinNormal; }
    const QPixmap &SkinOver() const { return m_skinOver; }
    const QPixmap &SkinDown() const { return m_skinDown; }
    // A null picture is ignored. Only a new SkinNormal repaints at once.
    void SetSkinNormal(const QPixmap &picture);
    void SetSkinOver(const QPixmap &picture);
    void SetSkinDown(const QPixmap &picture);

signals:
    void OnClick(TGraphicControl1 *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drawBmp(const QPixmap *picture);
    void GlyphChanged();
    void Button1MouseEnter();
    void Button1MouseLeave();
    void Button1MouseDown(Qt::MouseButton button);
    void Button1MouseUp(Qt::MouseButton button, const QPoint &pos);

    QPixmap m_skinNormal;
    QPixmap m_skinOver;
    QPixmap m_skinDown;
    // The picture the next paint draws; a paint that nobody asked for through
    // drawBmp draws SkinNormal.
    const QPixmap *m_drawNext = &m_skinNormal;
};
