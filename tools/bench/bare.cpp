// The bare engine, the floor the client is measured against: one window with
// one web view on a named persistent profile (storage and HTTP cache under
// the user's data and cache folders, cookies kept), loading the address it is
// given. It switches to the game window's size when it reaches the game page.
// Usage: bench-bare URL

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("bench-bare"));
    QApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: bench-bare URL");

    QWebEngineProfile profile(QStringLiteral("bare"));
    profile.setPersistentStoragePath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("profile")));
    profile.setCachePath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("profile")));
    profile.setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(681, 366); // the launcher's page area
    QObject::connect(&view, &QWebEngineView::urlChanged, &view, [&view](const QUrl &url) {
        // The game window's default: 0.8 of the work area.
        if (url.path() == QLatin1String("/game"))
            view.resize(view.screen()->availableGeometry().size() * 0.8);
    });
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
