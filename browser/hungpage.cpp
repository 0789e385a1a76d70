// A new load for a page that may be stuck in a script of its own.
#include "browser/hungpage.h"

#include "platform/processkill.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>
#include <utility>

namespace {

// How long a page may take to answer before it counts as stuck in its script.
constexpr int kHungPagePatience = 3000;

} // namespace

void loadOrRevive(QWebEnginePage *page, const std::function<void()> &load)
{
    // The engine cannot stop a page's script or replace its process; the
    // process's end is what brings such a page back.
    const auto settled = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [settled, load](const QVariant &) {
        if (!std::exchange(*settled, true))
            load();
    });
    QTimer::singleShot(kHungPagePatience, page, [page, settled, load] {
        if (std::exchange(*settled, true))
            return;
        if (const qint64 renderer = page->renderProcessPid(); renderer > 0)
            killProcess(renderer);
        else
            load();
    });
}
