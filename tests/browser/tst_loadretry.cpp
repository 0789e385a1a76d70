#include "browser/loadretry.h"

#include <QtTest>

Q_DECLARE_METATYPE(LoadRetry::State)
Q_DECLARE_METATYPE(LoadRetry::Outcome)

// Which failures are tried again, how long the waits are, and the course of
// a page from its first failure to its load.
class TestLoadRetry : public QObject
{
    Q_OBJECT
private slots:
    void whichFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("noServer");
        QTest::addColumn<QString>("sentence");
        const QString reach = "无法连接到服务器 h。", name = "找不到服务器 h。",
                      secure = "无法与服务器 h 建立安全连接。", slow = "服务器 h 没有响应。",
                      offline = "网络未连接，无法打开 h。";
        QTest::newRow("refused") << -102 << true << reach;
        QTest::newRow("reset") << -101 << true << reach;
        QTest::newRow("closed") << -100 << true << reach;
        QTest::newRow("proxy refused") << -130 << true << reach;
        QTest::newRow("empty answer") << -324 << true << reach;
        QTest::newRow("name not resolved") << -105 << true << name;
        QTest::newRow("resolver failed") << -137 << true << name;
        QTest::newRow("resolver's own") << -802 << true << name;
        QTest::newRow("timed out") << -7 << true << slow;
        QTest::newRow("connection timed out") << -118 << true << slow;
        QTest::newRow("no network") << -106 << true << offline;
        QTest::newRow("network changed") << -21 << true << offline;
        QTest::newRow("TLS handshake") << -107 << true << secure;
        QTest::newRow("certificate") << -202 << true << secure;
        QTest::newRow("cancelled") << -3 << false << reach;
        QTest::newRow("blocked by the program") << -20 << false << reach;
        QTest::newRow("unknown scheme") << -302 << false << reach;
        QTest::newRow("page cut short") << -354 << false << reach;
        QTest::newRow("HTTP 502") << 502 << false << QString("服务器 h 出错了（HTTP 502），没有返回页面。");
        QTest::newRow("HTTP 500") << 500 << false << QString("服务器 h 出错了（HTTP 500），没有返回页面。");
        QTest::newRow("HTTP 404") << 404 << false << QString("服务器 h 上没有这个页面（HTTP 404）。");
        QTest::newRow("HTTP 403") << 403 << false << QString("服务器 h 拒绝了这个请求（HTTP 403）。");
    }
    void whichFailures()
    {
        QFETCH(int, code);
        QTEST(reachedNoServer(code), "noServer");
        QTEST(failureSentence(code, "h"), "sentence");
    }

    // Whether a form that failed so may go again unasked: only when no
    // connection was made, so no server can have read it. Plain loads go
    // again after any failure that found no server.
    void whichFormsGoAgain_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<LoadRetry::Outcome>("form");
        QTest::addColumn<LoadRetry::Outcome>("plain");
        using O = LoadRetry::Outcome;
        QTest::newRow("refused") << -102 << O::NoServer << O::NoServer;
        QTest::newRow("connection failed") << -104 << O::NoServer << O::NoServer;
        QTest::newRow("name not resolved") << -105 << O::NoServer << O::NoServer;
        QTest::newRow("resolver failed") << -137 << O::NoServer << O::NoServer;
        QTest::newRow("resolver's own") << -802 << O::NoServer << O::NoServer;
        QTest::newRow("no network") << -106 << O::NoServer << O::NoServer;
        QTest::newRow("address unreachable") << -109 << O::NoServer << O::NoServer;
        QTest::newRow("connecting timed out") << -118 << O::NoServer << O::NoServer;
        QTest::newRow("proxy refused") << -130 << O::NoServer << O::NoServer;
        QTest::newRow("reset") << -101 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("closed") << -100 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("empty answer") << -324 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("no answer in time") << kNoAnswerErrorCode << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("network changed") << -21 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("TLS handshake") << -107 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("certificate") << -202 << O::FormMayHaveArrived << O::NoServer;
        QTest::newRow("page cut short") << -354 << O::OtherFailure << O::OtherFailure;
        QTest::newRow("cancelled") << -3 << O::OtherFailure << O::OtherFailure;
    }
    void whichFormsGoAgain()
    {
        QFETCH(int, code);
        QTEST(LoadRetry::failed(code, true), "form");
        QTEST(LoadRetry::failed(code, false), "plain");
        QCOMPARE(connectionNeverMade(code), LoadRetry::failed(code, true) == LoadRetry::Outcome::NoServer);
    }

    void noAnswerIsSaid() { QCOMPARE(failureSentence(kNoAnswerErrorCode, "h"), QStringLiteral("服务器 h 没有响应。")); }

    void waitsGrow()
    {
        QList<int> waits;
        for (int failures = 1; failures <= 7; ++failures)
            waits << retryDelayMs(failures);
        QCOMPARE(waits, (QList<int>{3000, 6000, 12000, 24000, 30000, 30000, 30000}));
    }

    // Events, one letter each: f a load found no server, p a form's load
    // found no answer from a server that may have read it, s a load starts,
    // t a try is due by itself (the wait, the network), a the player asks,
    // l a load succeeds, o a load fails otherwise, x a load is stopped.
    void course_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<LoadRetry::State>("state");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("recovered"); // what the last event reported
        using S = LoadRetry::State;
        QTest::newRow("fails") << "f" << S::Waiting << 1 << 0;
        QTest::newRow("fails, tries, fails") << "ftsf" << S::Waiting << 2 << 0;
        QTest::newRow("tried and loaded") << "ftsfts" << S::Trying << 2 << 0;
        QTest::newRow("loads after two failures") << "ftsftsl" << S::Clear << 0 << 2;
        QTest::newRow("the player's reload in the wait") << "fsl" << S::Clear << 0 << 1;
        QTest::newRow("a try cut short waits again") << "ftsx" << S::Waiting << 1 << 0;
        QTest::newRow("a stop with nothing shown") << "x" << S::Clear << 0 << 0;
        QTest::newRow("the server's own error clears") << "ftso" << S::Clear << 0 << 1;
        QTest::newRow("no try while one is under way") << "ftst" << S::Trying << 1 << 0;
        QTest::newRow("loads with no failure") << "sl" << S::Clear << 0 << 0;
        QTest::newRow("the player tries in the wait") << "fas" << S::Trying << 1 << 0;
        QTest::newRow("a form waits for the player") << "pt" << S::Asking << 1 << 0;
        QTest::newRow("a form goes on the player's word") << "pas" << S::Trying << 1 << 0;
        QTest::newRow("a form's try cut short asks again") << "pasx" << S::Asking << 1 << 0;
        QTest::newRow("a form failing again asks again") << "pasptt" << S::Asking << 2 << 0;
        QTest::newRow("a form that then found no server") << "pasft" << S::Trying << 2 << 0;
        QTest::newRow("a form that goes through") << "pasl" << S::Clear << 0 << 1;
    }
    void course()
    {
        QFETCH(QString, events);
        LoadRetry retry;
        int recovered = 0;
        for (const QChar event : events) {
            recovered = 0;
            switch (event.toLatin1()) {
            case 'f':
                recovered = retry.loadEnded(LoadRetry::Outcome::NoServer);
                break;
            case 's':
                retry.loadStarted();
                break;
            case 'p':
                recovered = retry.loadEnded(LoadRetry::Outcome::FormMayHaveArrived);
                break;
            case 't':
                retry.tryNow(false);
                break;
            case 'a':
                retry.tryNow(true);
                break;
            case 'l':
                recovered = retry.loadEnded(LoadRetry::Outcome::Loaded);
                break;
            case 'o':
                recovered = retry.loadEnded(LoadRetry::Outcome::OtherFailure);
                break;
            case 'x':
                recovered = retry.loadEnded(LoadRetry::Outcome::Stopped);
                break;
            }
        }
        QTEST(retry.state(), "state");
        QTEST(retry.failures(), "failures");
        QTEST(recovered, "recovered");
        QCOMPARE(retry.showsFailure(), retry.state() != LoadRetry::State::Clear);
    }
};

QTEST_APPLESS_MAIN(TestLoadRetry)
#include "tst_loadretry.moc"
