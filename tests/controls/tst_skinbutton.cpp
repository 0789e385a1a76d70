/*
 * Checks a picture button in a real window: the picture it shows as the pointer enters, presses,
 * releases and leaves, and which releases count as clicks. Each test builds its own Shown, moves
 * the pointer with QTest and reads a pixel back from the screen. The button's three pictures are
 * plain colours, so that single pixel tells which one is showing: red for normal, green for over,
 * blue for down.
 */
#include "controls/MyImage.h"
#include "tests/support/testmain.h"

#include <QScreen>

namespace {

// Makes a picture of exactly the button's 40x30, so it covers the button at any sampled point.
QPixmap solid(const QColor &colour)
{
    QPixmap picture(40, 30);
    picture.fill(colour);
    return picture;
}

// A skin button in a shown window; what it shows is read back from the screen.
struct Shown {
    // Has to be declared before the button, which takes it as parent during initialisation. The
    // window also owns and deletes the button.
    QWidget window;
    TGraphicControl1 *button = new TGraphicControl1(&window);
    int clicks = 0;

    Shown()
    {
        window.setGeometry(100, 100, 200, 120);
        button->setGeometry(20, 20, 40, 30);
        button->SetSkinNormal(solid(Qt::red));
        button->SetSkinOver(solid(Qt::green));
        button->SetSkinDown(solid(Qt::blue));
        QObject::connect(button, &TGraphicControl1::OnClick, &window, [this](TGraphicControl1 *sender) {
            QCOMPARE(sender, button);
            ++clicks;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Parks the pointer off the button, which covers 20 to 59 across and 20 to 49 down, so
        // each test starts without a hover.
        QTest::mouseMove(&window, QPoint(150, 100));
    }
    // Lets pending paints through, then reads window point 30,30, which is 10,10 on the button. It
    // reads the screen because grabbing the widget would repaint it, and a repaint draws the
    // normal picture.
    QColor shown() const
    {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(window.winId(), 30, 30, 1, 1).toImage().pixelColor(0, 0);
    }
};

} // namespace

class TestSkinButton : public QObject
{
    Q_OBJECT
private slots:
    void releaseClicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("inside") << int(Qt::LeftButton) << QPoint(10, 10) << true;
        QTest::newRow("top left") << int(Qt::LeftButton) << QPoint(0, 0) << true;
        // The right and bottom limits are inclusive: for a 40x30 button 40,30 still clicks
        // although its last pixel is 39,29, while 41 or 31 is outside.
        QTest::newRow("one past right and bottom") << int(Qt::LeftButton) << QPoint(40, 30) << true;
        QTest::newRow("two past right") << int(Qt::LeftButton) << QPoint(41, 10) << false;
        QTest::newRow("two past bottom") << int(Qt::LeftButton) << QPoint(10, 31) << false;
        QTest::newRow("left of it") << int(Qt::LeftButton) << QPoint(-1, 10) << false;
        QTest::newRow("above it") << int(Qt::LeftButton) << QPoint(10, -1) << false;
        QTest::newRow("right button") << int(Qt::RightButton) << QPoint(10, 10) << false;
        QTest::newRow("middle button") << int(Qt::MiddleButton) << QPoint(10, 10) << false;
    }
    void releaseClicks()
    {
        QFETCH(int, button);
        QFETCH(QPoint, pos);
        QFETCH(bool, clicks);
        // Checks the rule as a plain function first; the rest of the test checks that the button
        // follows it.
        QCOMPARE(skinReleaseClicks(Qt::MouseButton(button), pos, QSize(40, 30)), clicks);

        // The same release on a real button pressed inside; the release goes to
        // the pressed button wherever it happens, as the press grabbed the mouse.
        Shown s;
        QTest::mouseMove(&s.window, QPoint(30, 30));
        QTRY_COMPARE(s.shown(), QColor(Qt::green));
        if (button == Qt::LeftButton) {
            QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_COMPARE(s.shown(), QColor(Qt::blue));
        } else {
            // Other buttons change nothing on press.
            QTest::mousePress(s.button, Qt::MouseButton(button), {}, QPoint(10, 10));
            // Green is already showing, so a retrying comparison would pass at once. The wait
            // gives an unwanted repaint time to appear.
            QTest::qWait(50);
            QCOMPARE(s.shown(), QColor(Qt::green));
        }
        // The position is relative to the button, so -1,10 is a release just left of it. The over
        // picture is expected afterwards in each row, click or not.
        QTest::mouseRelease(s.button, Qt::MouseButton(button), {}, pos);
        QTRY_COMPARE(s.shown(), QColor(Qt::green));
        QCOMPARE(s.clicks, clicks ? 1 : 0);
    }

    void leavingShowsNormal()
    {
        Shown s;
        QTRY_COMPARE(s.shown(), QColor(Qt::red));
        QTest::mouseMove(&s.window, QPoint(30, 30));
        QTRY_COMPARE(s.shown(), QColor(Qt::green));
        QTest::mouseMove(&s.window, QPoint(150, 100));
        QTRY_COMPARE(s.shown(), QColor(Qt::red));
        QCOMPARE(s.clicks, 0);
    }

    // Nothing records the hover: a repaint draws the normal picture under the pointer.
    void repaintShowsNormalUnderThePointer()
    {
        Shown s;
        QTest::mouseMove(&s.window, QPoint(30, 30));
        QTRY_COMPARE(s.shown(), QColor(Qt::green));
        // Asks for a paint without moving the pointer, so no enter event follows to bring the over
        // picture back.
        s.button->update();
        QTRY_COMPARE(s.shown(), QColor(Qt::red));
    }

    void onlyANewNormalPictureRepaints()
    {
        Shown s;
        QTRY_COMPARE(s.shown(), QColor(Qt::red));
        s.button->SetSkinOver(solid(Qt::yellow));
        // Waits before comparing, because the point is that nothing changes: a new over picture
        // must not cause a repaint.
        QTest::qWait(100);
        QCOMPARE(s.shown(), QColor(Qt::red));
        s.button->SetSkinNormal(solid(Qt::magenta));
        QTRY_COMPARE(s.shown(), QColor(Qt::magenta));
        // An empty picture is ignored and the magenta one stays in place.
        s.button->SetSkinNormal(QPixmap());
        QCOMPARE(s.button->SkinNormal().toImage().pixelColor(0, 0), QColor(Qt::magenta));
        QTest::mouseMove(&s.window, QPoint(30, 30));
        // The over picture set earlier without a repaint is used at the next hover.
        QTRY_COMPARE(s.shown(), QColor(Qt::yellow));
    }
};

VELDMOOR_TEST_MAIN(TestSkinButton)
#include "tst_skinbutton.moc"
