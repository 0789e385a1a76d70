#include "browser/browserprofile.h"
#include "browser/engineenvironment.h"
#include "cache/CleanCache.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "platform/freedmemory.h"
#include "platform/graphicsdevice.h"
#include "platform/programlog.h"
#include "platform/qttranslations.h"
#include "platform/sessionsignals.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QQuickWindow>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <exception>

namespace {

void showStartupError(const QString &message)
{
    qCritical().noquote() << QStringLiteral("Veldmoor: could not start: %1").arg(message);
    QMessageBox::critical(nullptr, QStringLiteral("Veldmoor"), message);
}

// What support asks first: which program, on which system, draws how.
void logStart()
{
    qInfo().noquote() << QStringLiteral("Veldmoor %1, channel %2, Qt %3, engine %4 (Chromium %5), window system %6, "
                                        "drawing %7")
                             .arg(QStringLiteral(VELDMOOR_VERSION))
                             .arg(CHANNEL_ID)
                             .arg(QLatin1String(qVersion()), QLatin1String(qWebEngineVersion()),
                                  QLatin1String(qWebEngineChromiumVersion()), QGuiApplication::platformName(),
                                  DrawingPath(QQuickWindow::graphicsApi() == QSGRendererInterface::Software,
                                              HasGraphicsDevice()));
}

} // namespace

int main(int, char **argv)
{
    ReturnFreedBlocksPromptly();
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    InstallProgramLog(ProgramLogFolder());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SecureEngineEnvironment();
    ChooseRendering();
    ChooseWindowSystem();
    BrowserProfile::registerSchemes();
    // The program takes nothing from its command line: neither Qt nor the
    // engine gets to read options from it.
    int argc = 1;
    QApplication app(argc, argv);
    InstallQtTranslations();
    logStart();
    // A steady text caret: a blinking one has the engine redraw the page twice
    // a second, which was all a launcher left open on its login page cost.
    // The engine takes the setting when it makes a page, so it is set first.
    QApplication::setCursorFlashTime(0);
    try {
        // Declared before the windows so that it outlives them: its end flushes the cookies.
        BrowserProfile profile;
        TForm1 launcher(profile);
        TForm3 cacheDialog(profile.profile());
        TForm2 gameWindow(profile);
        launcher.setGameWindow(&gameWindow);
        // Made once the engine runs, which sets its own signal dispositions as it starts.
        SessionSignals sessionEnd;
        // The session's end is the tray's "退出": no question, even one already open.
        QObject::connect(&sessionEnd, &SessionSignals::ended, &app, [&] {
            launcher.close();
            gameWindow.ExitGame();
        });
        launcher.show();
        app.exec();
    } catch (const std::exception &error) {
        // The program's own messages are UTF-8.
        showStartupError(QString::fromUtf8(error.what()));
    } catch (...) {
        showStartupError(QString());
    }
    return 0;
}
