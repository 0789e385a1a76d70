#include "browser/browserprofile.h"
#include "browser/engineenvironment.h"
#include "cache/CleanCache.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "platform/freedmemory.h"
#include "platform/qttranslations.h"
#include "platform/sessionsignals.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {

void showStartupError(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Veldmoor"), message);
}

} // namespace

int main(int, char **argv)
{
    ReturnFreedBlocksPromptly();
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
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
        showStartupError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showStartupError(QString());
    }
    return 0;
}
