#include "browser/announcednavigations.h"

#include <QtTest>

namespace {

// "none", "go" or "cancel": what the engine's question finds.
QString answer(const std::optional<bool> &found)
{
    return !found ? QStringLiteral("none") : *found ? QStringLiteral("go") : QStringLiteral("cancel");
}

} // namespace

// Matching the frame script's announcements to the engine's navigations.
class TestAnnouncedNavigations : public QObject
{
    Q_OBJECT
private slots:
    void take_data()
    {
        // announced: "AT_MS go|cancel URL" each, in order, by the top page or
        // with " frame" after it by a frame; the engine asks for `asked` (of
        // the top page, or of a frame where `askedFrame`) at `now`, twice.
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("askedFrame");
        QTest::addColumn<int>("now");
        QTest::addColumn<QStringList>("answers");

        const QString page = "http://game.example/play?server=1";
        QTest::newRow("nothing announced") << QStringList{} << page << false << 0 << QStringList{"none", "none"};
        QTest::newRow("announced, let go")
            << QStringList{"0 go " + page} << page << false << 10 << QStringList{"go", "none"};
        QTest::newRow("announced, cancelled")
            << QStringList{"0 cancel " + page} << page << false << 10 << QStringList{"cancel", "none"};
        QTest::newRow("the fragment does not count")
            << QStringList{"0 go " + page + "#top"} << page << false << 10 << QStringList{"go", "none"};
        QTest::newRow("another address") << QStringList{"0 go http://game.example/other"} << page << false << 10
                                         << QStringList{"none", "none"};
        QTest::newRow("another query") << QStringList{"0 go http://game.example/play?server=2"} << page << false << 10
                                       << QStringList{"none", "none"};
        QTest::newRow("at the end of its lifetime")
            << QStringList{"0 go " + page} << page << false << 5000 << QStringList{"go", "none"};
        QTest::newRow("expired") << QStringList{"0 go " + page} << page << false << 5001 << QStringList{"none", "none"};
        QTest::newRow("expired one passed over for a later one")
            << QStringList{"0 cancel " + page, "4000 go " + page} << page << false << 6000 << QStringList{"go", "none"};
        QTest::newRow("the same address twice, oldest first")
            << QStringList{"0 cancel " + page, "5 go " + page} << page << false << 10 << QStringList{"cancel", "go"};
        QTest::newRow("an empty address is not kept")
            << QStringList{"0 cancel "} << QString() << false << 10 << QStringList{"none", "none"};
        // A stranger's frame announces the address it then sends the top page to.
        QTest::newRow("a frame's announcement does not answer for the top page")
            << QStringList{"0 go " + page + " frame"} << page << false << 10 << QStringList{"none", "none"};
        QTest::newRow("a frame's announcement answers for a frame")
            << QStringList{"0 go " + page + " frame"} << page << true << 10 << QStringList{"go", "none"};
        QTest::newRow("the top page's does not answer for a frame")
            << QStringList{"0 cancel " + page} << page << true << 10 << QStringList{"none", "none"};
    }
    void take()
    {
        QFETCH(QStringList, announced);
        QFETCH(QString, asked);
        QFETCH(bool, askedFrame);
        QFETCH(int, now);
        QFETCH(QStringList, answers);

        AnnouncedNavigations navigations;
        for (const QString &line : announced) {
            const QStringList parts = line.split(' ');
            navigations.announce(QUrl(parts.value(2)), parts.value(3) != "frame", parts.value(1) == "cancel",
                                 parts.value(0).toLongLong());
        }
        QStringList got;
        for (int i = 0; i < answers.size(); ++i)
            got << answer(navigations.take(QUrl(asked), !askedFrame, now));
        QCOMPARE(got, answers);
    }
};

QTEST_GUILESS_MAIN(TestAnnouncedNavigations)
#include "tst_announcednavigations.moc"
