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
// finds no server, or no answer in kNoAnswerMs, and has the control try
// again by itself: after a growing wait, at once when the network comes back,
// or on the player's click. A form its server may have read goes again on the
// player's click only. The failures, the tries and the load that ends them go
// to the log.
class PageRetry : public QObject
{
public:
    // `sendAgain` sends the failed load again as it was sent (`unanswered`:
    // it was stopped for want of an answer); `stopLoad` stops the load under way.
    PageRetry(QWidget *browser, std::function<void(const QUrl &failed, bool unanswered)> sendAgain,
              std::function<void()> stopLoad);

    bool showsFailure() const { return m_retry.showsFailure(); }
    void loadStarted();
    // The top page's document has come: its server answers, however slowly.
    void answered();
    // `post`: the load's request sent a form.
    void loadEnded(const QWebEngineLoadingInfo &info, bool post);
    // The page's process ended under a page a form brought: the form goes
    // again on the player's word only.
    void formPageEnded(const QUrl &url, int status);
    // The player asks for the failed load again.
    void playerAsks() { tryNow("the player asked", true); }
    void fitToBrowser();

private:
    void tryNow(const char *why, bool playerAsked = false);
    void giveUpWaiting();
    void listenForNetwork();
    void showFailurePage();
    QString windowName() const;

    QWidget *m_browser;
    std::function<void(const QUrl &, bool)> m_sendAgain;
    std::function<void()> m_stopLoad;
    LoadRetry m_retry;
    FailedLoadPage *m_page = nullptr;
    QTimer m_wait;
    // Runs from a load's start until its server answers or the load ends; a
    // load started in the place of one unanswered (the player's F5) does not
    // start it again.
    QTimer m_noAnswer;
    bool m_loading = false;
    bool m_stoppedUnanswered = false;
    QUrl m_address;
    QString m_sentence;
    bool m_unanswered = false;
    bool m_listening = false;
};
