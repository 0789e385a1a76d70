#include "app/commandline.h"
#include "app/programstart.h"
#include "browser/browserprofile.h"
#include "cache/CleanCache.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "platform/sessionsignals.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdint>
#include <exception>

#ifndef CHANNEL_ID
#error "CHANNEL_ID: the build's partner channel number must be defined"
#endif

namespace {

// The build's partner channel: read here only, and handed to what needs it.
constexpr std::int32_t kBuildChannel = CHANNEL_ID;

void showStartupError(const QString &message)
{
    qCritical().noquote() << QStringLiteral("Veldmoor: could not start: %1").arg(message);
    QMessageBox::critical(nullptr, QStringLiteral("Veldmoor"), message);
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto status = answerCommandLine(argc, argv, kBuildChannel))
        return *status;
    const auto app = startProgram(argv, kBuildChannel);
    try {
        // Declared before the windows so that it outlives them: its end flushes the cookies.
        BrowserProfile profile;
        TForm1 launcher(profile, kBuildChannel);
        TForm3 cacheDialog(profile.profile());
        TForm2 gameWindow(profile);
        launcher.setGameWindow(&gameWindow);
        // Made once the engine runs, which sets its own signal dispositions as it starts.
        SessionSignals sessionEnd;
        // The session's end is the tray's "退出": no question, even one already open.
        QObject::connect(&sessionEnd, &SessionSignals::ended, app.get(), [&] {
            launcher.close();
            gameWindow.ExitGame();
        });
        launcher.show();
        app->exec();
    } catch (const std::exception &error) {
        // The program's own messages are UTF-8.
        showStartupError(QString::fromUtf8(error.what()));
    } catch (...) {
        showStartupError(QString());
    }
    return 0;
}
