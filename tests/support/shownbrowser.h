#pragma once
// A browser control shown in a window of its own, for tests that drive a page.

#include "browser/webbrowser.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QList>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>

// Held as the program's windows hold theirs, on the tests' profile; it keeps
// every before-navigation event the control raised.
struct ShownBrowser {
    QWidget window;
    WebBrowser *browser = new WebBrowser(TestProfile(), &window);
    QList<NavigationRequest> before;

    ShownBrowser()
    {
        window.resize(400, 300);
        browser->resize(400, 300);
        window.show();
        QObject::connect(browser, &WebBrowser::BeforeNavigate2, &window,
                         [this](NavigationRequest &request) { before << request; });
    }
    // Navigates and waits until the document at that address is complete.
    void load(const QString &url)
    {
        browser->Navigate(url);
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->LocationURL() == url, 20000);
    }
    // The player clicks in the page.
    void click() { QTest::mouseClick(browser->view()->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50)); }
    // Runs a script where the page's own scripts run.
    QVariant eval(const QString &script) { return ScriptResult(browser, script, QWebEngineScript::MainWorld); }
};
