#pragma once

// The hand-over from the login page to the game window, as one sequence:
// claim the navigation where asked, leave the login page, swap the windows,
// start the game.

#include "channels/partnerrules.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;
class RequestWatch;
class TForm2;
class WebBrowser;
struct HandOverRequest;
struct GameStartRequest;
struct NavigationRequest;

class GameHandOver : public QObject
{
    Q_OBJECT
public:
    // The launcher window, its browser control and its channel's partner
    // rules, which the game window gets with the game; the hand-over lives as
    // long as the launcher.
    GameHandOver(QWidget *launcher, WebBrowser *loginPage, PartnerRules rules);

    void setGameWindow(TForm2 *gameWindow) { m_gameWindow = gameWindow; }

    // The login page is up: the game page's process can start now rather than
    // at the hand-over, where it would hold up the game's first request.
    void prepareGamePage();

    // navigation: the login page's navigation that the request claims, if it
    // claims one.
    void Run(const HandOverRequest &request, NavigationRequest *navigation = nullptr);

    // The login page has handed over to the game window: set when a hand-over
    // claims the login page's navigation; never cleared in a run.
    bool GameStarted() const { return m_gameStarted; }
    // A hand-over has run: the login page is on its way out.
    bool ran() const { return m_ran; }

signals:
    // The game window has replaced the launcher, which is not shown again.
    void launcherLeft();

private:
    void claim(NavigationRequest *navigation);
    void leaveLoginPage();
    std::unique_ptr<RequestWatch> startGame(const GameStartRequest &start);
    void swapWindows(std::unique_ptr<RequestWatch> gameRequest);

    QWidget *m_launcher;
    WebBrowser *m_loginPage;
    PartnerRules m_rules;
    TForm2 *m_gameWindow = nullptr;
    bool m_gameStarted = false;
    bool m_ran = false;
    bool m_swapPending = false;
    QPointer<RequestWatch> m_gameRequest;
};
