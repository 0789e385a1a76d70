// The game window as the program runs it, for the tests of the ending: the
// windows live inside the loop and go before the engine profile. Usage:
// gameprogram CHANNEL ADDRESS, or gameprogram launcher ADDRESS [QUICKLINK]
// for the test-mode launcher opening ADDRESS and, once its page is there,
// QUICKLINK in a window as a quick link of the script kind does. Reports on standard output where the
// test can click: "close X Y" once the page is shown, "tray X Y" while the
// tray icon is; and "muted 1" or "muted 0" as the game page is silenced or not.
#include "app/programstart.h"
#include "browser/webbrowser.h"
#include "controls/MyImage.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWebEnginePage>
#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    prepareTestHome(scratch);
    if (argc != 3 && !(argc == 4 && QByteArray(argv[1]) == "launcher"))
        return 2;
    const bool inLauncher = QByteArray(argv[1]) == "launcher";
    const auto app = startProgram(argv, inLauncher ? 0 : QByteArray(argv[1]).toInt());
    int code;
    {
        BrowserProfile profile;
        TForm2 form(profile);
        // Made only when asked for: the launcher filters the program's input until the hand-over.
        std::optional<TForm1> launcher;
        if (inLauncher) {
            launcher.emplace(profile, 0);
            launcher->setGameWindow(&form);
            launcher->show();
            launcher->Edit1->setText(QString::fromLocal8Bit(argv[2]));
            launcher->Button1Click();
            if (argc == 4) {
                const QString quickLink = QString::fromLocal8Bit(argv[3]);
                auto *opener = new QTimer(&form);
                QObject::connect(opener, &QTimer::timeout, &form, [&launcher, opener, quickLink] {
                    if (launcher->WebBrowser1->ReadyState() != 4
                        || launcher->WebBrowser1->LocationURL() == "about:blank")
                        return;
                    opener->stop();
                    launcher->WebBrowser1->openProgramWindow(QUrl(quickLink),
                                                             QStringLiteral("window.open('%1')").arg(quickLink));
                });
                opener->start(100);
            }
        } else {
            form.show();
            const std::int32_t channel = QByteArray(argv[1]).toInt();
            form.StartGameAtUrl(channel, partnerRulesFor(channel), QString::fromLocal8Bit(argv[2]));
        }
        const auto sayMuted = [](bool muted) {
            std::printf("muted %d\n", int(muted));
            std::fflush(stdout);
        };
        sayMuted(form.WebBrowser1->page()->isAudioMuted());
        QObject::connect(form.WebBrowser1->page(), &QWebEnginePage::audioMutedChanged, &form, sayMuted);
        const auto centre = [](QWidget *button) { return button->mapToGlobal(QPoint(15, 15)); };
        QString said, seen;
        int steady = 0;
        QTimer report;
        QObject::connect(&report, &QTimer::timeout, &form, [&] {
            QString line;
            QPoint at;
            if (form.TrayIcon1->isVisible() && form.TrayIcon1->geometry().topLeft() != QPoint(0, 0))
                line = QStringLiteral("tray"), at = form.TrayIcon1->geometry().center();
            else if (form.isVisible() && form.Label1->text().trimmed().size())
                line = QStringLiteral("close"), at = centre(form.GraphicControl11);
            else if (launcher && launcher->isVisible() && launcher->WebBrowser1->ReadyState() == 4)
                line = QStringLiteral("close"), at = centre(launcher->GraphicControl11);
            if (!line.isEmpty())
                line += QStringLiteral(" %1 %2").arg(at.x()).arg(at.y());
            // Told once it has held still for a few reports: the tray lays out
            // its icons again as they arrive, moving ours.
            steady = line == seen ? steady + 1 : 0;
            seen = line;
            if (steady >= 2 && line != said && !line.isEmpty()) {
                said = line;
                std::printf("%s\n", qPrintable(line));
                std::fflush(stdout);
            }
        });
        report.start(200);
        code = app->exec();
    }
    return code;
}
