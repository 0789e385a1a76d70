#pragma once

#include "browser/webbrowser.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QWebEnginePage>
#include <QtTest>

// The launcher in test mode and the game window it hands over to: the two
// windows a player's pages run in.
struct ProgramWindows {
    enum Window { Launcher, Game };

    TForm1 launcher{TestProfile(), 0};
    TForm2 game{TestProfile()};

    ProgramWindows() { launcher.setGameWindow(&game); }

    // Opens an address the way the window gets one: typed into the
    // launcher's test-mode box, or as the game address of a started game.
    void open(Window window, const QString &address)
    {
        if (window == Launcher) {
            launcher.show();
            launcher.Edit1->setText(address);
            launcher.Button1Click();
        } else {
            game.show();
            game.StartGameAtUrl(0, partnerRulesFor(0), address);
        }
    }

    WebBrowser *browserOf(Window window) { return window == Launcher ? launcher.WebBrowser1 : game.WebBrowser1; }
    // The window the player sees now.
    WebBrowser *shownBrowser() { return game.isVisible() ? game.WebBrowser1 : launcher.WebBrowser1; }
};

// The browser still loads and runs an ordinary page: its window did not hang
// or lose its page.
inline bool stillServes(WebBrowser *browser, const QString &address)
{
    browser->Navigate(address);
    return QTest::qWaitFor([&] { return browser->ReadyState() == 4 && browser->page()->title() == "alive"; }, 30000);
}
