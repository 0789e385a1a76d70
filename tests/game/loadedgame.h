#pragma once

#include "browser/webbrowser.h"
#include "game/GameForm.h"

#include <QLabel>
#include <QWebEngineView>
#include <QtTest>

// Shows `form` and starts the game at `address`; true once its page has
// loaded, shows `title` and has the keyboard.
inline bool startLoadedGame(TForm2 &form, const QString &address, const QString &title)
{
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    form.StartGameAtUrl(3, partnerRulesFor(3), address);
    // The title comes from the page's head: its handlers are there once the page has loaded.
    return QTest::qWaitFor(
        [&] {
            return form.Label1->text() == title && form.WebBrowser1->ReadyState() == 4 && !form.WebBrowser1->Busy()
                   && form.WebBrowser1->view()->focusProxy()->hasFocus();
        },
        20000);
}
