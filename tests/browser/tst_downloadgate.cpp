// Which downloads go ahead, fed as the frames' reports and the engine's requests come.
#include "browser/downloadgate.h"

#include <QtTest>

namespace {

QString claimName(DownloadGate::Claim claim)
{
    switch (claim) {
    case DownloadGate::Claim::NotOurs:
        return "not ours";
    case DownloadGate::Claim::Clicked:
        return "clicked";
    case DownloadGate::Claim::NoClick:
        return "no click";
    }
    return "?";
}

} // namespace

class TestDownloadGate : public QObject
{
    Q_OBJECT
private slots:
    // Events: "click URL" and "go URL" (a frame's navigation with and without
    // the player's click), "doc URL" (a document came from it), "asks URL"
    // (the program asks again); "claim URL" and "program URL" answer.
    void gate_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("answers");
        const QString a = "http://partner.test/file.zip";
        const QString b = "http://partner.test/other.exe";
        QTest::newRow("a click") << QStringList{"click " + a, "claim " + a} << QStringList{"clicked"};
        QTest::newRow("no click") << QStringList{"go " + a, "claim " + a} << QStringList{"no click"};
        QTest::newRow("never went there") << QStringList{"click " + a, "claim " + b} << QStringList{"not ours"};
        QTest::newRow("counts once") << QStringList{"click " + a, "claim " + a, "claim " + a}
                                     << QStringList{"clicked", "not ours"};
        QTest::newRow("the click counts, once for both")
            << QStringList{"go " + a, "click " + a, "claim " + a, "claim " + a} << QStringList{"clicked", "not ours"};
        QTest::newRow("a document came instead")
            << QStringList{"click " + a, "doc " + a, "claim " + a} << QStringList{"not ours"};
        QTest::newRow("another address's document")
            << QStringList{"click " + a, "doc " + b, "claim " + a} << QStringList{"clicked"};
        QTest::newRow("the program's request, once")
            << QStringList{"asks " + a, "program " + a, "program " + a} << QStringList{"yes", "no"};
        QTest::newRow("not the program's") << QStringList{"asks " + a, "program " + b} << QStringList{"no"};
        QTest::newRow("the program asks: no frame went there")
            << QStringList{"asks " + a, "claim " + a} << QStringList{"not ours"};
    }
    void gate()
    {
        QFETCH(QStringList, events);
        DownloadGate gate;
        QStringList answers;
        for (const QString &event : events) {
            const QString kind = event.section(' ', 0, 0);
            const QUrl url(event.section(' ', 1));
            if (kind == "click" || kind == "go")
                gate.navigates(url, kind == "click");
            else if (kind == "doc")
                gate.documentArrived(url);
            else if (kind == "asks")
                gate.programAsks(url);
            else if (kind == "claim")
                answers << claimName(gate.claim(url));
            else if (kind == "program")
                answers << (gate.takeProgramRequest(url) ? "yes" : "no");
        }
        QTEST(answers, "answers");
    }

    // A page asking over and over holds only the last few.
    void keepsTheLastFew()
    {
        DownloadGate gate;
        ProgramDownloads downloads;
        const auto url = [](int i) { return QUrl(QStringLiteral("http://partner.test/%1.zip").arg(i)); };
        for (int i = 0; i <= DownloadGate::Remembered; ++i) {
            gate.navigates(url(i), true);
            downloads.expect(url(i), QStringLiteral("/home/player/Downloads/%1.zip").arg(i));
        }
        QCOMPARE(gate.claim(url(0)), DownloadGate::Claim::NotOurs);
        QCOMPARE(gate.claim(url(1)), DownloadGate::Claim::Clicked);
        QCOMPARE(downloads.take(url(0)), std::nullopt);
        QCOMPARE(downloads.take(url(1)), std::optional<QString>("/home/player/Downloads/1.zip"));
    }

    // Where the player chose to save a download the program asks for again: once.
    void programDownloads()
    {
        ProgramDownloads downloads;
        downloads.expect(QUrl("http://partner.test/a.zip"), "/tmp/a.zip");
        downloads.expect(QUrl("http://partner.test/b.zip"), "/tmp/b.zip");
        QCOMPARE(downloads.take(QUrl("http://partner.test/c.zip")), std::nullopt);
        QCOMPARE(downloads.take(QUrl("http://partner.test/b.zip")), std::optional<QString>("/tmp/b.zip"));
        QCOMPARE(downloads.take(QUrl("http://partner.test/b.zip")), std::nullopt);
        QCOMPARE(downloads.take(QUrl("http://partner.test/a.zip")), std::optional<QString>("/tmp/a.zip"));
    }
};

QTEST_APPLESS_MAIN(TestDownloadGate)
#include "tst_downloadgate.moc"
