#include "app/programstart.h"

#include "browser/browserprofile.h"
#include "browser/engineenvironment.h"
#include "browser/pagelanguage.h"
#include "platform/freedmemory.h"
#include "platform/graphicsdevice.h"
#include "platform/programlog.h"
#include "platform/qttranslations.h"
#include "platform/windowsystem.h"

#include <QNetworkProxyFactory>
#include <QQuickWindow>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <cstdlib>

namespace {

// What support asks first: which program, on which system, draws how.
void logStart(std::int32_t channel)
{
    qInfo().noquote() << QStringLiteral("Veldmoor %1, channel %2, Qt %3, engine %4 (Chromium %5), window system %6, "
                                        "drawing %7")
                             .arg(QStringLiteral(VELDMOOR_VERSION))
                             .arg(channel)
                             .arg(QLatin1String(qVersion()), QLatin1String(qWebEngineVersion()),
                                  QLatin1String(qWebEngineChromiumVersion()), QGuiApplication::platformName(),
                                  drawingPath(QQuickWindow::graphicsApi() == QSGRendererInterface::Software,
                                              hasGraphicsDevice()));
}

} // namespace

std::unique_ptr<QApplication> startProgram(char **argv, std::int32_t channel)
{
    returnFreedBlocksPromptly();
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    installProgramLog(programLogFolder());
    // Said in a line of its own, and in the log, rather than by Qt's abort.
    if (!windowSystemReachable()) {
        qCritical("Veldmoor: could not start: it needs a graphical session, and neither DISPLAY nor "
                  "WAYLAND_DISPLAY names one");
        std::exit(1);
    }
    chooseWindowSystem();
    if (const QString display
        = x11DisplayToOpen(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"));
        !x11DisplayOpens(display)) {
        qCritical().noquote() << QStringLiteral("Veldmoor: could not start: it needs a graphical session, and the "
                                                "display DISPLAY names (%1) cannot be opened")
                                     .arg(display);
        std::exit(1);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    secureEngineEnvironment();
    chooseRendering();
    chooseEngineLanguage();
    // Pages reach their servers as the desktop's browsers do: through the
    // proxy its settings or http_proxy and the like name.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    BrowserProfile::registerSchemes();
    // The application object keeps a reference to its argument count.
    static int argc = 1;
    auto app = std::make_unique<QApplication>(argc, argv);
    installQtTranslations();
    logStart(channel);
    // A steady text caret: a blinking one has the engine redraw the page twice
    // a second, which was all a launcher left open on its login page cost.
    // The engine takes the setting when it makes a page, so it is set first.
    QApplication::setCursorFlashTime(0);
    return app;
}
