/*
 * Checks the Flash helpers that work on plain values and small files, without opening a browser.
 * Addresses go in as text, become a QUrl and come out as a player file name or as a yes or no for
 * a run report. Base64 values are judged as shared objects by their header bytes, and the site
 * list is built in memory, written to a temporary folder and read back. The tests share no state,
 * so they can run alone or in any order.
 */
#include "browser/flash/flashfiles.h"
#include "browser/flash/flashstorage.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// Qt Test runs a slot ending in _data before the slot of the same name, then calls that slot once
// per row. QFETCH finds a column by its name, so the names in addColumn and QFETCH must match, as
// must the types.
class TestFlashFiles : public QObject
{
    Q_OBJECT
private slots:
    // Only the player's own script and WebAssembly files, by plain name.
    void fileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        // An empty name in a row means that the address must be refused.
        QTest::newRow("player") << "veldmoor-flash://ruffle/ruffle.js"
                                << "ruffle.js" << QByteArray("text/javascript");
        QTest::newRow("core") << "veldmoor-flash://ruffle/core.ruffle.c80159b526e567babaf5.js"
                              << "core.ruffle.c80159b526e567babaf5.js" << QByteArray("text/javascript");
        QTest::newRow("wasm") << "veldmoor-flash://ruffle/72a20ef1c0b8ceb37720.wasm"
                              << "72a20ef1c0b8ceb37720.wasm" << QByteArray("application/wasm");
        QTest::newRow("query ignored") << "veldmoor-flash://ruffle/ruffle.js?v=1"
                                       << "ruffle.js" << QByteArray("text/javascript");
        QTest::newRow("source map") << "veldmoor-flash://ruffle/ruffle.js.map"
                                    << "" << QByteArray();
        QTest::newRow("licence") << "veldmoor-flash://ruffle/LICENSE_MIT"
                                 << "" << QByteArray();
        QTest::newRow("folder") << "veldmoor-flash://ruffle/a/ruffle.js"
                                << "" << QByteArray();
        // QUrl keeps the dot segments when it parses the address, so the function under test gets
        // to see them.
        QTest::newRow("parent") << "veldmoor-flash://ruffle/../ruffle.js"
                                << "" << QByteArray();
        QTest::newRow("encoded parent") << "veldmoor-flash://ruffle/%2e%2e%2fx.js"
                                        << "" << QByteArray();
        QTest::newRow("encoded slash") << "veldmoor-flash://ruffle/..%2Fetc.js"
                                       << "" << QByteArray();
        QTest::newRow("hidden file") << "veldmoor-flash://ruffle/.x.js"
                                     << "" << QByteArray();
        QTest::newRow("other host") << "veldmoor-flash://other/ruffle.js"
                                    << "" << QByteArray();
        QTest::newRow("other scheme") << "http://ruffle/ruffle.js"
                                      << "" << QByteArray();
        QTest::newRow("root") << "veldmoor-flash://ruffle/"
                              << "" << QByteArray();
    }
    void fileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        QCOMPARE(flashPlayerFileName(QUrl(url)), name);
        // Refused addresses have no type to compare, so the empty type in their rows is never
        // looked at.
        if (!name.isEmpty())
            QCOMPARE(flashPlayerFileType(name), type);
    }

    void baseUrlIsOurs()
    {
        // The name is appended with nothing between, so this holds only while the base address
        // brings its own closing slash.
        QCOMPARE(flashPlayerFileName(QUrl(flashPlayerBaseUrl() + "ruffle.js")), QStringLiteral("ruffle.js"));
    }

    // A report that the player played a movie counts only with this run's
    // token, exactly, and is never taken for a player file.
    void runReport_data()
    {
        // runReport() repeats this value as the run's token; change both together, or the rows
        // expecting true fail.
        const QString token = "0123456789abcdef0123456789abcdef";
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("report");
        QTest::newRow("ours") << flashRunReportUrl(token) << true;
        QTest::newRow("query ignored") << flashRunReportUrl(token) + "?x=1" << true;
        QTest::newRow("other token") << flashRunReportUrl("00000000000000000000000000000000") << false;
        QTest::newRow("no token") << flashRunReportUrl("") << false;
        // 31 of the 32 characters; with the next row's 33, this rules out a match by prefix in
        // either direction.
        QTest::newRow("token cut short") << flashRunReportUrl(token.left(31)) << false;
        QTest::newRow("token and more") << flashRunReportUrl(token + "0") << false;
        QTest::newRow("folder below") << flashRunReportUrl(token + "/x") << false;
        // Written out by hand, path included, unlike the rows built with flashRunReportUrl. Should
        // the report path change, this row and the next must follow, or they would be refused for
        // their path and no longer test host and scheme.
        QTest::newRow("other host") << "veldmoor-flash://other/ran/" + token << false;
        QTest::newRow("other scheme") << "http://ruffle/ran/" + token << false;
        QTest::newRow("player file") << flashPlayerBaseUrl() + "ruffle.js" << false;
    }
    void runReport()
    {
        QFETCH(QString, url);
        QFETCH(bool, report);
        QCOMPARE(isFlashRunReport(QUrl(url), "0123456789abcdef0123456789abcdef"), report);
        // Without a token for the run no address counts, not even the "no token" row.
        QCOMPARE(isFlashRunReport(QUrl(url), QString()), false);
        // Only the "player file" row ends in ruffle.js; the report addresses must all give an
        // empty name.
        QCOMPARE(flashPlayerFileName(QUrl(url)), url.endsWith("ruffle.js") ? QString("ruffle.js") : QString());
    }

    void findFolder()
    {
        QTemporaryDir empty, player;
        // Opening for writing creates the file and nothing is put in it, so its presence alone has
        // to mark the folder.
        QFile file(player.filePath("ruffle.js"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(findFlashPlayerFolder({empty.path(), player.path()}), player.path());
        // An empty entry in the list is passed over and does not end the search.
        QCOMPARE(findFlashPlayerFolder({QString(), player.path(), empty.path()}), player.path());
        QCOMPARE(findFlashPlayerFolder({empty.path(), "/nonexistent"}), QString());
    }

    // What the player saves: a shared-object file, base64 in the site's storage.
    void sharedObject_data()
    {
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end. The rows below change copies by offset: 1 is in the signature, 6 to 9 hold TCSO and
        // 11 is the 4 after it.
        const QByteArray head("\x00\xbf\x00\x00\x00\x20TCSO\x00\x04\x00\x00\x00\x00", 16);
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("sharedObject");
        QTest::newRow("shared object") << QString::fromLatin1((head + "\x00\x04save\x00\x00\x00\x00").toBase64())
                                       << true;
        QTest::newRow("header only") << QString::fromLatin1(head.toBase64()) << true;
        // Twelve bytes end just after that 4, so all the tested markers are there and only the
        // length is wrong.
        QTest::newRow("short") << QString::fromLatin1(head.left(12).toBase64()) << false;
        QTest::newRow("other signature") << QString::fromLatin1(QByteArray(head).replace(1, 1, "\xbe").toBase64())
                                         << false;
        QTest::newRow("no TCSO") << QString::fromLatin1(QByteArray(head).replace(6, 4, "TCSX").toBase64()) << false;
        QTest::newRow("other AMF header")
            << QString::fromLatin1(QByteArray(head).replace(11, 1, "\x03").toBase64()) << false;
        // '!' is not a base64 character. QByteArray::fromBase64 skips such characters by default,
        // so refusing this value takes strict decoding.
        QTest::newRow("not base64") << QStringLiteral("AL8AAAAgVENTTwAEAAAAAA=!") << false;
        QTest::newRow("page data") << QStringLiteral("{\"volume\":3}") << false;
        QTest::newRow("base64 text") << QStringLiteral("aGVsbG8gd29ybGQgZnJvbSB0aGUgcGFnZQ==") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void sharedObject()
    {
        QFETCH(QString, value);
        QFETCH(bool, sharedObject);
        QCOMPARE(isFlashSharedObject(value), sharedObject);
    }

    // The sites list keeps the latest sites, each once, however many a page
    // makes run the player; a list grown long before is read back short.
    void sitesStayFew()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("flash-sites");
        QStringList sites;
        // The names repeat after 400, so the last one added is 999 % 400 = 199. With room for 300
        // the list then runs from s300 to s399 and on from s0 to s199.
        for (int i = 0; i < 1000; ++i)
            sites = withFlashSite(sites, QString("http://s%1.example").arg(i % 400));
        // s150 is already in the list: it moves to the end, the size stays the same and s300
        // remains first. The expected names depend on the limit, so they change with
        // kMostFlashSites.
        sites = withFlashSite(sites, "http://s150.example");
        QCOMPARE(sites.size(), kMostFlashSites);
        QCOMPARE(sites.first(), QString("http://s300.example"));
        QCOMPARE(sites.last(), QString("http://s150.example"));
        QCOMPARE(sites.count("http://s150.example"), 1);
        writeFlashSites(file, sites);
        QCOMPARE(readFlashSites(file), sites);

        QFile grown(file);
        // WriteOnly empties the file first, so only the 1000 lines below are read back.
        QVERIFY(grown.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1000; ++i)
            grown.write(QString("http://g%1.example\n").arg(i).toUtf8());
        // Closing flushes the buffered lines, which the read by path needs.
        grown.close();
        const QStringList read = readFlashSites(file);
        QCOMPARE(read.size(), kMostFlashSites);
        QCOMPARE(read.last(), QString("http://g999.example"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
VELDMOOR_TEST_MAIN(TestFlashFiles)
#include "tst_flashfiles.moc"
