// Draws the game window's pictures into a folder (resources/game/):
// the title-bar gradient, the logo, the five title-bar buttons in their
// normal, pointer-over and pressed states, and the tray icon, each also at
// twice the size as NAME@2x.png for screens scaled 2x; and the program's
// icon at the sizes desktops ask for into another (resources/icons/).
// Usage: draw-game-art GAME_DIR ICON_DIR
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

const QColor kSymbol(0xf3, 0xe2, 0xb8);
const QColor kGold(0xe8, 0xc0, 0x60);

// Pictures are drawn in their 1x coordinates at this many pixels per unit.
int drawScale = 1;

QImage blank(int w, int h)
{
    QImage image(w * drawScale, h * drawScale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(drawScale);
    image.fill(Qt::transparent);
    return image;
}

QImage titleGradient()
{
    QImage image = blank(70, 30);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0.0, QColor(0x9a, 0x18, 0x18));
    g.setColorAt(0.45, QColor(0x6e, 0x08, 0x08));
    g.setColorAt(1.0, QColor(0x3a, 0x02, 0x02));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0xc0, 0x40, 0x30));
    p.drawLine(0, 0, 69, 0);
    p.setPen(QColor(0x20, 0x00, 0x00));
    p.drawLine(0, 29, 69, 29);
    return image;
}

void drawEmblem(QPainter &p, const QRectF &r)
{
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0.0, QColor(0xb0, 0x24, 0x1c));
    g.setColorAt(1.0, QColor(0x50, 0x04, 0x04));
    p.setBrush(g);
    p.setPen(QPen(kGold, r.width() / 14.0));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.62));
    p.setFont(font);
    p.setPen(kGold);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("V"));
}

QImage logo()
{
    QImage image = blank(146, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawEmblem(p, QRectF(4, 3, 24, 24));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(18);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    QLinearGradient g(0, 6, 0, 24);
    g.setColorAt(0.0, QColor(0xff, 0xe9, 0xa8));
    g.setColorAt(1.0, QColor(0xc8, 0x8a, 0x30));
    QPainterPath text;
    text.addText(34, 22, font, QStringLiteral("Veldmoor"));
    p.setPen(QPen(QColor(0x30, 0x00, 0x00), 2));
    p.drawPath(text);
    p.fillPath(text, g);
    return image;
}

enum class State { Normal, Over, Down };

void drawPlate(QPainter &p, State state)
{
    const QColor face = state == State::Over   ? QColor(0xa8, 0x22, 0x1a)
                        : state == State::Down ? QColor(0x48, 0x06, 0x06)
                                               : QColor(0x7c, 0x10, 0x10);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0.0, face.lighter(125));
    g.setColorAt(1.0, face.darker(130));
    p.fillRect(0, 0, 30, 30, g);
    const QColor light = state == State::Down ? QColor(0x20, 0x00, 0x00) : QColor(0xd8, 0x60, 0x48);
    const QColor dark = state == State::Down ? QColor(0xc0, 0x50, 0x40) : QColor(0x24, 0x00, 0x00);
    p.setPen(light);
    p.drawLine(0, 0, 29, 0);
    p.drawLine(0, 0, 0, 29);
    p.setPen(dark);
    p.drawLine(0, 29, 29, 29);
    p.drawLine(29, 0, 29, 29);
}

void drawSymbol(QPainter &p, const QString &name, State state)
{
    p.save();
    if (state == State::Down)
        p.translate(1, 1);
    const QColor colour = state == State::Over ? kSymbol.lighter(110) : kSymbol;
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("menu")) {
        p.drawLine(QPointF(9, 10), QPointF(21, 10));
        QPolygonF triangle({QPointF(9, 14), QPointF(21, 14), QPointF(15, 21)});
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(triangle);
    } else if (name == QLatin1String("minimise")) {
        p.drawLine(QPointF(9, 20), QPointF(21, 20));
    } else if (name == QLatin1String("maximise")) {
        p.drawRect(QRectF(9, 9, 12, 12));
        p.drawLine(QPointF(9, 10), QPointF(21, 10));
    } else if (name == QLatin1String("restore")) {
        p.drawRect(QRectF(12, 8, 10, 9));
        p.setBrush(QColor(0x7c, 0x10, 0x10));
        p.drawRect(QRectF(8, 13, 10, 9));
    } else if (name == QLatin1String("close")) {
        p.drawLine(QPointF(10, 10), QPointF(20, 20));
        p.drawLine(QPointF(20, 10), QPointF(10, 20));
    }
    p.restore();
}

QImage button(const QString &name, State state)
{
    QImage image = blank(30, 30);
    QPainter p(&image);
    drawPlate(p, state);
    drawSymbol(p, name, state);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage trayIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, QRectF(0, 0, size, size));
    return image;
}

// The shield of resources/icons/veldmoor.svg, drawn at size x size pixels.
QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient plate(0, 12, 0, 248);
    plate.setColorAt(0.0, QColor(0x9b, 0x1c, 0x1c));
    plate.setColorAt(1.0, QColor(0x4a, 0x08, 0x08));
    QLinearGradient gold(0, 12, 0, 248);
    gold.setColorAt(0.0, QColor(0xff, 0xf1, 0xb8));
    gold.setColorAt(1.0, QColor(0xd9, 0xa4, 0x41));
    QPainterPath shield(QPointF(128, 12));
    shield.lineTo(228, 48);
    shield.lineTo(220, 150);
    shield.cubicTo(212, 200, 172, 232, 128, 248);
    shield.cubicTo(84, 232, 44, 200, 36, 150);
    shield.lineTo(28, 48);
    shield.closeSubpath();
    QPen rim(QBrush(gold), 10);
    rim.setJoinStyle(Qt::RoundJoin);
    p.setPen(rim);
    p.setBrush(plate);
    p.drawPath(shield);
    const QPolygonF letter({QPointF(72, 72), QPointF(112, 72), QPointF(128, 150), QPointF(144, 72), QPointF(184, 72),
                            QPointF(142, 196), QPointF(114, 196)});
    QLinearGradient letterGold(0, 72, 0, 196);
    letterGold.setColorAt(0.0, QColor(0xff, 0xf1, 0xb8));
    letterGold.setColorAt(1.0, QColor(0xd9, 0xa4, 0x41));
    p.setPen(Qt::NoPen);
    p.setBrush(letterGold);
    p.drawPolygon(letter);
    return image;
}

bool save(const QImage &image, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

// Sizes of the program's icon in the hicolor theme.
constexpr int kIconSizes[] = {48, 64, 128, 256};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw-game-art GAME_DIR ICON_DIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));
    bool ok = true;
    for (const int scale : {1, 2}) {
        drawScale = scale;
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
        ok = ok && save(titleGradient(), dir, QStringLiteral("titlebar") + suffix)
             && save(logo(), dir, QStringLiteral("logo") + suffix)
             && save(trayIcon(16), dir, QStringLiteral("tray16") + suffix)
             && save(trayIcon(32), dir, QStringLiteral("tray32") + suffix);
        const struct {
            State state;
            const char *suffix;
        } states[] = {{State::Normal, "normal"}, {State::Over, "over"}, {State::Down, "down"}};
        for (const char *name : {"menu", "minimise", "maximise", "restore", "close"})
            for (const auto &s : states)
                ok = ok
                     && save(button(QString::fromLatin1(name), s.state), dir,
                             QStringLiteral("%1-%2").arg(QLatin1String(name), QLatin1String(s.suffix)) + suffix);
    }
    QDir icons(QString::fromLocal8Bit(argv[2]));
    icons.mkpath(QStringLiteral("."));
    for (const int size : kIconSizes)
        ok = ok && save(programIcon(size), icons, QStringLiteral("veldmoor-%1.png").arg(size));
    return ok ? 0 : 1;
}
