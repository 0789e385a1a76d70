// The launcher and the game window as the program runs them, choosing their
// window system as the program does, for the tests in a Wayland session.
// Usage: sessionprogram LOGIN_ADDRESS. Reports on standard output, each time
// one changes: "platform NAME", "launcher shown" once it is, "game X Y" (a
// point of the title bar's picture, in the game window) once the game page
// is up, "pointer X Y" where the pointer moved over the game window (in the
// window: a Wayland client does not know where its window is), and "state
// shown|minimised|hidden|tray".
#include "app/programstart.h"
#include "browser/webbrowser.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    prepareTestHome(scratch);
    const auto app = startProgram(argv, 0);
    if (argc != 2)
        return 2;
    int code;
    {
        BrowserProfile profile;
        TForm1 launcher(profile, 0);
        TForm2 game(profile);
        launcher.setGameWindow(&game);
        launcher.show();
        launcher.WebBrowser1->Navigate(QString::fromLocal8Bit(argv[1]));
        QMap<QString, QString> said;
        const auto report = [&](const QString &what, const QString &value) {
            if (said.value(what) == value)
                return;
            said[what] = value;
            std::printf("%s %s\n", qPrintable(what), qPrintable(value));
            std::fflush(stdout);
        };
        report(QStringLiteral("platform"), QGuiApplication::platformName());
        // Sees the pointer's moves over the game window before its widgets do;
        // the program's own hook comes after it and is left alone.
        struct PointerWatch : QObject {
            QWindow *window = nullptr;
            std::function<void(QPoint)> moved;
            bool eventFilter(QObject *target, QEvent *event) override
            {
                if (target == window && event->type() == QEvent::MouseMove)
                    moved(static_cast<QMouseEvent *>(event)->position().toPoint());
                return false;
            }
        } pointer;
        pointer.moved
            = [&](QPoint at) { report(QStringLiteral("pointer"), QStringLiteral("%1 %2").arg(at.x()).arg(at.y())); };
        game.winId();
        pointer.window = game.windowHandle();
        app->installEventFilter(&pointer);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &game, [&] {
            if (launcher.isVisible() && launcher.windowHandle()->isExposed())
                report(QStringLiteral("launcher"), QStringLiteral("shown"));
            if (game.isVisible() && game.Label1->text().trimmed().size() && game.windowHandle()->isExposed()) {
                // The picture left of the buttons, which lie over its right end.
                const QPoint bar = game.Image3->mapTo(&game, QPoint(game.Panel3->x() - 60, 15));
                report(QStringLiteral("game"), QStringLiteral("%1 %2").arg(bar.x()).arg(bar.y()));
            }
            if (said.contains("game"))
                report(QStringLiteral("state"), game.TrayIcon1->isVisible() ? QStringLiteral("tray")
                                                : game.isMinimized()        ? QStringLiteral("minimised")
                                                : !game.isVisible()         ? QStringLiteral("hidden")
                                                                            : QStringLiteral("shown"));
        });
        poll.start(100);
        code = app->exec();
    }
    return code;
}
