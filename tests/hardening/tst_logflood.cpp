// A stranger's frame in the login page that, once clicked, has the running
// program refuse its navigations as fast as the engine lets it: the log
// keeps the run's first line and short lines, and one address sent again
// and again takes a line and a count, also when the program ends at once.
#include "platform/programlog.h"
#include "tests/game/gameprocess.h"
#include "tests/support/fixtureserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestLogFlood : public QObject
{
    Q_OBJECT
private slots:
    void logKeepsItsHistory_data()
    {
        QTest::addColumn<QString>("target"); // a script's expression, of the number `sent`
        QTest::addColumn<bool>("waitForTheCount");
        QTest::addColumn<bool>("folded");
        const QString same = "'http://127.0.0.1:1/fake/login'";
        QTest::newRow("one address, the program left running") << same << true << true;
        QTest::newRow("one address, the program closed at once") << same << false << true;
        // Two hundred of these lines would fill the two files many times.
        QTest::newRow("a new long address each time")
            << "'http://127.0.0.1:1/fake/' + sent + '/" + QString(60000, 'p') + "'" << false << false;
    }
    void logKeepsItsHistory()
    {
        QFETCH(QString, target);
        QFETCH(bool, waitForTheCount);
        QFETCH(bool, folded);
        FixtureServer server;
        // localhost is another site than 127.0.0.1.
        const std::string frame = "http://localhost:" + std::to_string(server.port()) + "/flood";
        server.page("/login", "<title>login</title><style>html,body,iframe{margin:0;border:0;width:100%;height:100%;"
                              "display:block}</style><iframe src='"
                                  + frame + "'></iframe>");
        // More than the engine lets a frame send in ten seconds.
        server.page("/flood", QString("<script>let sent = 0; function flood() { const t = setInterval(() => {"
                                      "for (let k = 0; k < 50 && sent < 300; ++k, ++sent) top.location.href = %1;"
                                      "if (sent === 300) { clearInterval(t); fetch('/flooded'); } }, 0); }</script>"
                                      "<style>html,body{margin:0;height:100%}a{display:block;height:100%}</style>"
                                      "<a href='#' onmousedown=\"fetch('/clicked')\" onclick='flood();return false'>"
                                      "go</a>")
                                  .arg(target)
                                  .toStdString());
        server.page("/clicked", "");
        server.page("/flooded", "");
        QTemporaryDir home;
        const QString folder = home.filePath("state/veldmoor");
        const auto logged = [&folder] {
            QString all;
            for (const char *file : {"/veldmoor.log.1", "/veldmoor.log"}) {
                QFile log(folder + file);
                if (log.open(QIODevice::ReadOnly))
                    all += QString::fromUtf8(log.readAll());
            }
            return all;
        };

        Game game(home.path(), "launcher", server.url("/login"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        // A frame of another process takes input a little after the page's first picture.
        const QPoint page = close + QPoint(-400, 250);
        QVERIFY(QTest::qWaitFor(
            [&] {
                xdo(click(page));
                return QTest::qWaitFor([&] { return !server.requestsTo("/clicked").empty(); }, 1000);
            },
            30000));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo("/flooded").empty(), 30000);
        if (waitForTheCount)
            QTRY_VERIFY_WITH_TIMEOUT(logged().contains(" more in "), 15000);
        xdo(click(close));
        QVERIFY(game.endsWithCode0());

        const QString all = logged();
        const QRegularExpression runStart(QStringLiteral("^\\S+ info Veldmoor .*, channel 0, Qt "),
                                          QRegularExpression::MultilineOption);
        QVERIFY2(all.contains(runStart), "the run's first line is gone");
        QVERIFY(all.contains("the login page stays: a navigation to http://127.0.0.1:1/fake/"));
        QCOMPARE(all.contains(QRegularExpression(" warning … \\d+ more in ")), folded);
        for (const QString &line : all.split('\n'))
            QVERIFY2(line.toUtf8().size() < kMostLogLineBytes + 64, qPrintable(line.left(200)));
    }
};

QTEST_MAIN(TestLogFlood)
#include "tst_logflood.moc"
