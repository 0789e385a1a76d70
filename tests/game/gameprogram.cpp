// The game window as the program runs it, for the tests of the ending: the
// windows live inside the loop and go before the engine profile. Usage:
// gameprogram CHANNEL ADDRESS. Reports on standard output where the test can
// click: "close X Y" once the page is shown, "tray X Y" while the tray icon is.
#include "controls/MyImage.h"
#include "game/GameForm.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    prepareTestHome(scratch);
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    int code;
    {
        BrowserProfile profile;
        TForm2 form;
        form.show();
        form.StartGameAtUrl(QByteArray(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]));
        QString said;
        QTimer report;
        QObject::connect(&report, &QTimer::timeout, &form, [&] {
            QString line;
            if (form.TrayIcon1->isVisible() && form.TrayIcon1->geometry().topLeft() != QPoint(0, 0))
                line = QStringLiteral("tray %1 %2").arg(form.TrayIcon1->geometry().center().x()).arg(form.TrayIcon1->geometry().center().y());
            else if (form.isVisible() && form.Label1->text().trimmed().size())
                line = QStringLiteral("close %1 %2").arg(form.GraphicControl11->mapToGlobal(QPoint(15, 15)).x()).arg(form.GraphicControl11->mapToGlobal(QPoint(15, 15)).y());
            if (line != said && !line.isEmpty()) {
                said = line;
                std::printf("%s\n", qPrintable(line));
                std::fflush(stdout);
            }
        });
        report.start(200);
        code = app.exec();
    }
    return code;
}
