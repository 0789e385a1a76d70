#include "platform/windowsystem.h"

#include <QtTest>

class TestWindowSystem : public QObject
{
    Q_OBJECT
private slots:
    void windowSystemFor_data()
    {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("x11Display");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("x11 session") << ""
                                     << ""
                                     << ":0"
                                     << "x11"
                                     << "";
        QTest::newRow("wayland session with xwayland") << ""
                                                       << "wayland-0"
                                                       << ":0"
                                                       << "wayland"
                                                       << "xcb";
        QTest::newRow("wayland display, no session type") << ""
                                                          << "wayland-0"
                                                          << ":1"
                                                          << ""
                                                          << "xcb";
        QTest::newRow("wayland session type, no display name") << ""
                                                               << ""
                                                               << ":1"
                                                               << "wayland"
                                                               << "xcb";
        QTest::newRow("wayland without xwayland") << ""
                                                  << "wayland-0"
                                                  << ""
                                                  << "wayland"
                                                  << "";
        QTest::newRow("user chose wayland") << "wayland"
                                            << "wayland-0"
                                            << ":0"
                                            << "wayland"
                                            << "";
        QTest::newRow("user chose xcb") << "xcb"
                                        << "wayland-0"
                                        << ":0"
                                        << "wayland"
                                        << "";
        QTest::newRow("no display at all") << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
    }
    void windowSystemFor()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, x11Display);
        QFETCH(QString, sessionType);
        QFETCH(QString, chosen);
        QCOMPARE(::windowSystemFor(qpaPlatform, waylandDisplay, x11Display, sessionType), chosen);
    }

    void windowSystemReachable_data()
    {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("x11Display");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("x11") << ""
                             << ""
                             << ":0" << true;
        QTest::newRow("wayland") << ""
                                 << "wayland-0"
                                 << "" << true;
        QTest::newRow("no display at all") << ""
                                           << ""
                                           << "" << false;
        QTest::newRow("empty platform list") << ";"
                                             << ""
                                             << "" << false;
        QTest::newRow("xcb named, x11 display") << "xcb"
                                                << ""
                                                << ":0" << true;
        QTest::newRow("xcb named, no x11 display") << "xcb"
                                                   << "wayland-0"
                                                   << "" << false;
        QTest::newRow("xcb with options, no display") << "xcb:nograb"
                                                      << ""
                                                      << "" << false;
        QTest::newRow("wayland named, default socket") << "wayland"
                                                       << ""
                                                       << "" << true;
        QTest::newRow("xcb or wayland, wayland display") << "xcb;wayland"
                                                         << "wayland-0"
                                                         << "" << true;
        QTest::newRow("offscreen, no display") << "offscreen"
                                               << ""
                                               << "" << true;
        QTest::newRow("minimal, no display") << "minimal"
                                             << ""
                                             << "" << true;
    }
    void windowSystemReachable()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, x11Display);
        QFETCH(bool, reachable);
        QCOMPARE(::windowSystemReachable(qpaPlatform, waylandDisplay, x11Display), reachable);
    }

    void x11DisplayToOpen_data()
    {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("x11Display");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Qt's default") << ""
                                      << ":0"
                                      << ":0";
        QTest::newRow("xcb named") << "xcb"
                                   << ":1"
                                   << ":1";
        QTest::newRow("xcb with options") << "xcb:nograb"
                                          << ":1"
                                          << ":1";
        QTest::newRow("xcb, then another to fall back on") << "xcb;offscreen"
                                                           << ":1"
                                                           << "";
        QTest::newRow("wayland named") << "wayland"
                                       << ":0"
                                       << "";
        QTest::newRow("offscreen named") << "offscreen"
                                         << ":0"
                                         << "";
        QTest::newRow("no X display") << ""
                                      << ""
                                      << "";
    }
    void x11DisplayToOpen()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, x11Display);
        QTEST(::x11DisplayToOpen(qpaPlatform, x11Display), "opened");
    }

    void x11DisplayOpens()
    {
        QVERIFY(::x11DisplayOpens(QString()));
        QVERIFY(!::x11DisplayOpens(QStringLiteral(":4242")));
    }

    void compositorMovesWindows_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("waylandSession");
        QTest::addColumn<bool>("compositorMoves");
        QTest::newRow("x11 session") << "xcb" << false << false;
        QTest::newRow("xwayland") << "xcb" << true << true;
        QTest::newRow("wayland") << "wayland" << true << true;
        QTest::newRow("wayland-egl") << "wayland-egl" << true << true;
        QTest::newRow("offscreen") << "offscreen" << false << false;
    }
    void compositorMovesWindows()
    {
        QFETCH(QString, platform);
        QFETCH(bool, waylandSession);
        QFETCH(bool, compositorMoves);
        QCOMPARE(::compositorMovesWindows(platform, waylandSession), compositorMoves);
    }

    void windowSystemCutsShapes_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("waylandSession");
        QTest::addColumn<bool>("cuts");
        QTest::newRow("x11 session") << "xcb" << false << true;
        QTest::newRow("xwayland") << "xcb" << true << false;
        QTest::newRow("wayland") << "wayland" << true << false;
        QTest::newRow("wayland-egl") << "wayland-egl" << true << false;
    }
    void windowSystemCutsShapes()
    {
        QFETCH(QString, platform);
        QFETCH(bool, waylandSession);
        QFETCH(bool, cuts);
        QCOMPARE(::windowSystemCutsShapes(platform, waylandSession), cuts);
    }
};

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
