#include "browser/linkscheme.h"

#include <QtTest>

// The text of a load-game link, from the address Qt makes of what the engine
// gives it.
class TestLinkScheme : public QObject
{
    Q_OBJECT
private slots:
    void linkAddressText_data()
    {
        // engine: the address as the engine hands it to Qt; text: as the page wrote it.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        QTest::newRow("game address with a port and query")
            << "client://loadgame|http://127.0.0.1:18703/game?server=1&token=a%2Bb"
            << "client://loadgame|http://127.0.0.1:18703/game?server=1&token=a%2Bb";
        QTest::newRow("https, a path and a fragment") << "client://loadgame|https://s1.game.example/a/b#top"
                                                      << "client://loadgame|https://s1.game.example/a/b#top";
        QTest::newRow("only the marker") << "client://loadgame|"
                                         << "client://loadgame|";
        QTest::newRow("a relative game address") << "client://loadgame|game.html"
                                                 << "client://loadgame|game.html";
        QTest::newRow("Qt names the whole address") << "client://loadgame%7Chttp://a.example/x"
                                                    << "client://loadgame%7Chttp://a.example/x";
        QTest::newRow("an address Qt can parse") << "client://other/x?y=1"
                                                 << "client://other/x?y=1";
    }
    void linkAddressText()
    {
        QFETCH(QString, engine);
        QTEST(::linkAddressText(QUrl(engine)), "text");
    }

    // Without its error text, nothing is made up.
    void noTextWithoutItsSource() { QCOMPARE(::linkAddressText(QUrl()), QString()); }
};

QTEST_GUILESS_MAIN(TestLinkScheme)
#include "tst_linkscheme.moc"
