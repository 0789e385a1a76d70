#include "browser/browserprofile.h"
#include "browser/engineenvironment.h"
#include "cache/CleanCache.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

namespace {

void showStartupError(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Veldmoor"), message);
}

} // namespace

int main(int, char **argv)
{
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
    // Qt's own texts, such as the exit question's buttons, in the player's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    try {
        // Declared before the windows so that it outlives them: its end flushes the cookies.
        BrowserProfile profile;
        TForm1 launcher;
        TForm3 cacheDialog;
        TForm2 gameWindow;
        launcher.setGameWindow(&gameWindow);
        launcher.show();
        app.exec();
    } catch (const std::exception &error) {
        showStartupError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showStartupError(QString());
    }
    return 0;
}
