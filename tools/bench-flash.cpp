// Start-up and memory of a page without Flash content, with and without the
// Flash player's scripts every page gets (its loader and its report). Loads a
// page of a few thousand elements from a local file in turns, each time in a
// fresh renderer, and prints the medians. Runs in a throwaway home;
// tools/bench/run runs it after its other measures.
// Usage: bench-flash [runs]

#include "browser/browserprofile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <unistd.h>

namespace {

struct Sample {
    double loadMs;     // load() to loadFinished, seen by the program
    double contentMs;  // navigation start to DOMContentLoaded end, seen by the page
    double heapKb;     // the page's JavaScript heap in use
    double rendererKb; // the renderer process's resident memory
};

QString writePage(const QString &folder)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><title>bench</title></head><body>");
    for (int i = 0; i < 2000; ++i)
        html += QStringLiteral("<div class='row'><span>item %1</span><a href='#%1'>link</a><img alt=''></div>").arg(i);
    html += QStringLiteral(
        "<script>for (var i = 0; i < 500; ++i) document.body.appendChild(document.createElement('p'));"
        "</script></body></html>");
    const QString path = QDir(folder).filePath(QStringLiteral("page.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

double residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

Sample measure(QWebEngineProfile *profile, const QUrl &url)
{
    QWebEnginePage page(profile);
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    page.load(url);
    loop.exec();
    Sample s{};
    s.loadMs = timer.nsecsElapsed() / 1e6;
    // Let the page settle before reading its figures.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    page.runJavaScript(
        QStringLiteral("[performance.timing.domContentLoadedEventEnd - performance.timing.navigationStart,"
                       " performance.memory.usedJSHeapSize / 1024]"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            s.contentMs = v.toList().value(0).toDouble();
            s.heapKb = v.toList().value(1).toDouble();
            loop.quit();
        });
    loop.exec();
    s.rendererKb = residentKb(page.renderProcessPid());
    return s;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-precise-memory-info");
    // As root the engine starts no page without its sandbox off, as for the client.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    BrowserProfile browserProfile;
    QWebEngineProfile *profile = browserProfile.profile();
    const QUrl url = QUrl::fromLocalFile(writePage(home.path()));

    const QList<QWebEngineScript> scripts = profile->scripts()->find(QStringLiteral("veldmoor-flash"));
    if (scripts.isEmpty())
        qFatal("the Flash player's scripts are not installed");
    measure(profile, url); // warms the engine up

    std::vector<Sample> with, without;
    // Turns alternate which goes first, so neither gains from the other's leftovers.
    for (int run = 0; run < 2 * runs; ++run) {
        const bool withScripts = (run % 4 == 0 || run % 4 == 3);
        for (const QWebEngineScript &script : scripts)
            profile->scripts()->remove(script);
        if (withScripts)
            profile->scripts()->insert(scripts);
        (withScripts ? with : without).push_back(measure(profile, url));
    }

    QTextStream out(stdout);
    out << "page without Flash content, " << runs << " runs each, medians\n";
    out << qSetFieldWidth(18) << Qt::left << ""
        << "load (ms)"
        << "DOM ready (ms)"
        << "JS heap (KiB)"
        << "renderer (KiB)" << qSetFieldWidth(0) << "\n";
    for (const auto &[name, samples] : {std::pair{"without scripts", &without}, std::pair{"with scripts", &with}}) {
        auto column = [&](double Sample::*field) {
            std::vector<double> values;
            for (const Sample &s : *samples)
                values.push_back(s.*field);
            return median(values);
        };
        out << qSetFieldWidth(18) << name << column(&Sample::loadMs) << column(&Sample::contentMs)
            << column(&Sample::heapKb) << column(&Sample::rendererKb) << qSetFieldWidth(0) << "\n";
    }
    return 0;
}
