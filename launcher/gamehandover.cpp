// The hand-over from the login page to the game window.
#include "launcher/gamehandover.h"

#include "browser/webbrowser.h"
#include "game/GameForm.h"
#include "launcher/handover.h"

#include <QTimer>
#include <utility>

namespace {

// How long the launcher stays up for a game page whose request has not gone out.
constexpr int kGameWindowWaitMs = 100;

} // namespace

GameHandOver::GameHandOver(QWidget *launcher, WebBrowser *loginPage, PartnerRules rules)
    : QObject(launcher), m_launcher(launcher), m_loginPage(loginPage), m_rules(rules)
{
}

void GameHandOver::prepareGamePage()
{
    if (m_gameWindow)
        m_gameWindow->prepareGamePage();
}

void GameHandOver::Run(const HandOverRequest &request, NavigationRequest *navigation)
{
    // A second hand-over (a page that asked twice before it left) would start the game again.
    if (std::exchange(m_ran, true)) {
        if (navigation)
            navigation->Cancel = true;
        return;
    }
    if (request.claim == ClaimStep::BeforeLeaving)
        claim(navigation);
    leaveLoginPage();
    if (request.claim == ClaimStep::AfterLeaving)
        claim(navigation);
    swapWindows(startGame(request.start));
}

std::unique_ptr<RequestWatch> GameHandOver::startGame(const GameStartRequest &start)
{
    if (start.kind == StartKind::WithRequest)
        return m_gameWindow->StartGameWithRequest(start.channel, m_rules, start.address, start.flags, start.postData,
                                                  start.headers);
    return m_gameWindow->StartGameAtUrl(start.channel, m_rules, start.address);
}

void GameHandOver::claim(NavigationRequest *navigation)
{
    navigation->Cancel = true;
    m_gameStarted = true;
}

void GameHandOver::leaveLoginPage()
{
    m_loginPage->Navigate(QStringLiteral("about:blank"));
    m_loginPage->Stop();
}

// The game window's first paint holds the user-interface thread for tens of
// milliseconds (more on software rendering), and the engine sends the game
// page's request from that thread some milliseconds after the load begins:
// the windows change places once the request is out, or after a short wait
// for a page that needs none. Shown while the server answers, the game window
// is ready to draw the page as soon as it arrives; a window shown only once
// the page had loaded drew its first picture some 60 ms after the load.
void GameHandOver::swapWindows(std::unique_ptr<RequestWatch> gameRequest)
{
    if (m_swapPending)
        return;
    m_swapPending = true;
    const auto swap = [this] {
        if (!m_swapPending)
            return;
        m_swapPending = false;
        // Heard or not, the game page's requests need not come by the program
        // any more; the watch may be what calls here.
        if (m_gameRequest)
            m_gameRequest->deleteLater();
        m_launcher->hide();
        m_gameWindow->show();
        // The launcher stays hidden for the rest of the run.
        m_loginPage->discard();
        emit launcherLeft();
    };
    m_gameRequest = gameRequest.release();
    m_gameRequest->setParent(this);
    connect(m_gameRequest, &RequestWatch::sent, this, swap);
    QTimer::singleShot(kGameWindowWaitMs, this, swap);
}
