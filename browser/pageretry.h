// A window's page that found no server: shown as such and tried again.
#pragma once

#include "browser/loadretry.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>

class FailedLoadPage;
class QWebEngineLoadingInfo;

// Puts the program's failure page over the browser control while its page
// finds no server, and has the control try again by itself: after a growing
// wait, at once when the network comes back, or on the player's click. The
// failures, the tries and the load that ends them go to the log.
class PageRetry : public QObject
{
public:
    // `tryAgain` loads the failed page again.
    PageRetry(QWidget *browser, std::function<void()> tryAgain);

    bool showsFailure() const { return m_retry.showsFailure(); }
    void loadStarted();
    void loadEnded(const QWebEngineLoadingInfo &info);
    void fitToBrowser();

private:
    void tryNow(const char *why);
    void listenForNetwork();
    QString windowName() const;

    QWidget *m_browser;
    std::function<void()> m_tryAgain;
    LoadRetry m_retry;
    FailedLoadPage *m_page = nullptr;
    QTimer m_wait;
    QUrl m_address;
    int m_errorCode = 0;
    bool m_listening = false;
};
