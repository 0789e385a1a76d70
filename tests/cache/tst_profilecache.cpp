/*
 * Tests the cache service over a real web engine profile: how addresses are taken out of cache
 * entry files, and how listing, deleting and a whole clean act on entries and cookies. A local
 * server offers a page with three resources and records the requests, so a load that adds no
 * request for a resource got it from the engine's cache. The parsing tests work on plain strings
 * and bytes; the others load pages through the shared profile or write entry files by hand. Since
 * profile and server are shared, tests clear the request record before counting afresh and use
 * cookies of different names.
 */
#include "browser/profilecookies.h"
#include "browser/webbrowser.h"
#include "cache/cacheremoval.h"
#include "cache/profilecacheservice.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QDirIterator>
#include <QWebEngineProfile>
#include <httplib.h>

namespace {

QWebEngineProfile *engineProfile()
{
    return TestProfile().profile();
}

// A shown browser that loads pages to the end.
struct Browser {
    QWidget window;
    // The window is the Qt parent and deletes the browser, so no delete is needed here. The window
    // has to be declared first, because its address is used to build this member.
    WebBrowser *browser = new WebBrowser(TestProfile(), &window);
    int documents = 0;

    Browser()
    {
        window.resize(400, 300);
        browser->resize(400, 300);
        window.show();
        // The flag adds 0 or 1, so only top-level documents are counted and frames are not.
        QObject::connect(browser, &WebBrowser::DocumentComplete, &window,
                         [this](bool topLevel, const QString &) { documents += topLevel; });
    }
    void load(const std::string &url)
    {
        // Taken before navigating, so a document from an earlier load cannot satisfy the wait
        // below.
        const int before = documents;
        browser->Navigate(QString::fromStdString(url));
        QTRY_VERIFY_WITH_TIMEOUT(documents > before && !browser->Busy(), 20000);
    }
};

// Every file under a folder, except those in one sub-folder.
QSet<QString> filesOutside(const QString &root, const QString &excluded)
{
    QSet<QString> files;
    // Hidden has to be asked for, or files in dot-folders under the home folder would be left out.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The added slash keeps a sibling folder whose name merely begins like the excluded one
        // from being skipped too.
        if (!it.filePath().startsWith(excluded + QLatin1Char('/')))
            files.insert(it.filePath());
    }
    return files;
}

// A file that looks like a cache entry of the given address.
QByteArray writeEntryLikeFile(const QString &path, const std::string &url)
{
    const std::string key = "1/0/" + url;
    QByteArray bytes = QByteArray::fromHex("305c72a71b6dfbfc05000000");
    const auto length = std::uint32_t(key.size());
    // Writes the key length as four bytes, lowest first. The 6021-character key of the long
    // address test is 0x1785 and becomes 85 17 00 00.
    for (int i = 0; i < 4; ++i)
        bytes += char(length >> (8 * i) & 0xff);
    // Eight zeros complete the 24-byte header. The filler after the key means a reader has to stop
    // at the stored length and not at the end of the file.
    bytes += QByteArray(8, '\0') + QByteArray::fromStdString(key) + QByteArray(64, 'x');
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return bytes;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which cannot equal the bytes written to a
    // decoy.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The addresses the engine's HTTP cache holds entries for.
QStringList cachedUrls()
{
    QStringList urls;
    QDir folder(httpCacheFolder(engineProfile()));
    for (const QString &name : folder.entryList({QStringLiteral("*_0")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The key is handled as a view, so bytes has to stay alive until the address is copied
        // into a string. Files without a recognisable header are left out.
        if (const auto key = cacheEntryKey(std::string_view(bytes.constData(), bytes.size())))
            urls << QString::fromStdString(std::string(::sourceUrlOfKey(*key)));
    }
    return urls;
}

bool hasCookie(const QString &name)
{
    const auto &cookies = ProfileCookies::of(engineProfile())->cookies();
    return std::any_of(cookies.begin(), cookies.end(), [&](const QNetworkCookie &c) { return c.name() == name; });
}

} // namespace

class TestProfileCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As at start-up: the cookie list follows the profile from the beginning.
        ProfileCookies::of(engineProfile());
        // The query names the cookie, so each test can set one of its own; "/page?cookie=login"
        // sets login=kept.
        server.handle("/page", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Set-Cookie", req.get_param_value("cookie") + "=kept; Path=/");
            res.set_content("<link rel=stylesheet href='/a.css'><script src='/b.js'></script><img src='/c.png'>",
                            "text/html");
        });
        // An hour of max-age lets the engine reuse these three without asking the server, which is
        // what makes a later request a sign that the cache was emptied.
        server.handle("/(a\\.css|b\\.js|c\\.png)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "max-age=3600");
            res.set_content("/* " + req.path + " */", req.path.ends_with(".png") ? "image/png" : "text/plain");
        });
    }

    void sourceUrlOfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain key") << "1/0/http://127.0.0.1:8080/a.css"
                                   << "http://127.0.0.1:8080/a.css";
        // This key holds three addresses parted by spaces, and the last is the resource. The
        // slashes and digits in its query must survive.
        QTest::newRow("split by site") << "1/0/_dk_http://a.example http://a.example https://b.example/x.js?v=1/2"
                                       << "https://b.example/x.js?v=1/2";
        QTest::newRow("no prefix") << "http://c.example/"
                                   << "http://c.example/";
        // Only the two leading numbers are dropped; the "/1/2" that ends the address belongs to
        // it.
        QTest::newRow("longer numbers") << "12/345/http://c.example/1/2"
                                        << "http://c.example/1/2";
    }
    void sourceUrlOfKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, url);
        // The leading :: is needed because this slot has the same name as the function it tests.
        // The result is copied within the same expression, while the temporary string it was given
        // still exists.
        QCOMPARE(QString::fromStdString(std::string(::sourceUrlOfKey(key.toStdString()))), url);
    }

    void entryKeyOfHeader_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("key");
        // A 24-byte header whose second 05000000 is the key length, 5. From "1/0/hrest" the key is
        // therefore "1/0/h", and with only "1/0/" behind the header one character is missing and
        // no key is found.
        const QByteArray head = QByteArray::fromHex("305c72a71b6dfbfc0500000005000000aaaaaaaa00000000");
        QTest::newRow("entry") << head + "1/0/hrest" << QByteArray("1/0/h");
        QTest::newRow("cut short") << head + "1/0/" << QByteArray();
        QTest::newRow("other magic") << QByteArray(head).replace(0, 1, "1") + "1/0/h" << QByteArray();
        // 20 of the 24 header bytes.
        QTest::newRow("too short for a header") << head.left(20) << QByteArray();
    }
    void entryKeyOfHeader()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, key);
        const auto found = cacheEntryKey(std::string_view(header.constData(), header.size()));
        // An empty expected key stands for "no key found".
        QCOMPARE(found.has_value(), !key.isEmpty());
        if (found)
            QCOMPARE(QByteArray(found->data(), found->size()), key);
    }

    // Resources the engine serves from its disk cache are fetched again after
    // the clean, while the site's cookie survives it and nothing outside the
    // cache folder changes.
    void cleanMakesTheEngineFetchAgain()
    {
        const std::string page = server.url("/page?cookie=login");
        Browser game; // stays open, as the game window does
        game.load(page);
        QCOMPARE(server.requestsTo("/a.css").size(), size_t(1));
        {
            // A second browser on the same profile loads the same page; the counts staying at 1
            // prove that the cache was in use before the clean. Without that, the fetches at the
            // end would show nothing.
            Browser fresh;
            fresh.load(page);
        }
        QCOMPARE(server.requestsTo("/a.css").size(), size_t(1));
        QCOMPARE(server.requestsTo("/b.js").size(), size_t(1));
        // The cookie list and the cache files may lag behind the page load, so both are polled.
        QTRY_VERIFY(hasCookie(QStringLiteral("login")));
        QTRY_VERIFY(cachedUrls().contains(QString::fromStdString(server.url("/a.css"))));

        const QString cacheFolder = httpCacheFolder(engineProfile());
        const QString home = QDir::homePath();
        // The engine itself keeps writing elsewhere (shader caches, cookies), so
        // what is checked is that no file outside the cache folder goes away,
        // and that files which look like entries of the same pages stay intact.
        const QString decoys[]
            = {QDir(cacheFolder).filePath("../0123456789abcdef_0"),
               engineProfile()->persistentStoragePath() + "/0123456789abcdef_0", home + "/fedcba9876543210_0"};
        QByteArray decoyBytes[3];
        // The decoys carry addresses the engine really has cached and names ending in _0 like real
        // entries, but lie just above the cache folder, in the profile's storage and in the home
        // folder. A clean that matched by name or content outside its folder would hit them.
        for (int i = 0; i < 3; ++i)
            decoyBytes[i] = writeEntryLikeFile(decoys[i], server.url(i == 1 ? "/b.js" : "/a.css"));
        // Taken after the decoys are written, so they are in the set as well.
        const auto outsideBefore = filesOutside(home, cacheFolder);

        DeleteIECache(TestProfile().profile());

        const auto outsideAfter = filesOutside(home, cacheFolder);
        for (const QString &file : outsideBefore)
            QVERIFY2(outsideAfter.contains(file), qPrintable(file));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(contentOf(decoys[i]), decoyBytes[i]);
        // Checked before another page is loaded, since that fills the cache again.
        QCOMPARE(cachedUrls(), QStringList());
        QVERIFY(hasCookie(QStringLiteral("login")));

        server.clearRequests();
        Browser fresh;
        fresh.load(page);
        for (const char *path : {"/a.css", "/b.js", "/c.png"}) {
            QCOMPARE(server.requestsTo(path).size(), size_t(1));
            // The exact match holds only while login is the one cookie sent to this server. Qt
            // Test runs the slots in the order they are declared, so a test that leaves other
            // cookies behind, as cookieEntryDeletesTheCookie does, has to come later.
            QCOMPARE(QString::fromStdString(server.requestsTo(path)[0].header("Cookie")), QString("login=kept"));
        }
    }

    // An address longer than the first read of a header is read whole, and
    // deleting by it removes that entry alone.
    void longAddressIsReadWhole()
    {
        QTemporaryDir folder;
        const std::string longUrl = "http://c.example/" + std::string(6000, 'p');
        writeEntryLikeFile(folder.filePath("00000000000000a1_0"), longUrl);
        writeEntryLikeFile(folder.filePath("00000000000000a2_0"), "http://c.example/short");
        // Works on the temporary folder, so the engine's own entries are not involved. The
        // profile's cookies are still passed in, which is why the loop below filters out cookie
        // entries.
        ProfileCacheService service(folder.path(), *ProfileCookies::of(engineProfile()));
        QStringList urls;
        // Room for the struct, the 6017-character address and its final zero.
        std::vector<std::byte> storage(8192);
        auto *entry = new (storage.data()) CacheEntryInfo{std::uint32_t(storage.size()), nullptr, 0};
        std::uint32_t size = std::uint32_t(storage.size());
        const CacheFindHandle find = service.findFirstEntry(entry, size);
        QVERIFY(find != NoCacheFind);
        do {
            if (!(entry->CacheEntryType & CookieCacheEntry))
                urls << QString::fromLatin1(entry->lpszSourceUrlName);
            // The size is passed by reference and may come back changed, so it is set to the full
            // buffer again before each read.
            size = std::uint32_t(storage.size());
        } while (service.findNextEntry(find, entry, size));
        QVERIFY(service.findClose(find));
        // The order in which entries are listed is not part of the test.
        urls.sort();
        QCOMPARE(urls, (QStringList{QString::fromStdString(longUrl), "http://c.example/short"}));
        QVERIFY(service.deleteEntry(longUrl.c_str()));
        QVERIFY(!QFile::exists(folder.filePath("00000000000000a1_0")));
        QVERIFY(QFile::exists(folder.filePath("00000000000000a2_0")));
    }

    // The service lists cookies as cookie entries and deleting one deletes the
    // cookie, so keeping them is the clean's doing.
    void cookieEntryDeletesTheCookie()
    {
        Browser browser;
        browser.load(server.url("/page?cookie=doomed"));
        QTRY_VERIFY(hasCookie(QStringLiteral("doomed")));

        ProfileCacheService service(httpCacheFolder(engineProfile()), *ProfileCookies::of(engineProfile()));
        QStringList cookieEntries;
        // A plain byte array need not be aligned for the struct that is placed at its start.
        alignas(CacheEntryInfo) std::byte buffer[4096];
        auto *entry = new (buffer) CacheEntryInfo{sizeof buffer, nullptr, 0};
        std::uint32_t size = sizeof buffer;
        const CacheFindHandle find = service.findFirstEntry(entry, size);
        QVERIFY(find != NoCacheFind);
        do {
            if (entry->CacheEntryType & CookieCacheEntry)
                cookieEntries << QString::fromLatin1(entry->lpszSourceUrlName);
            size = sizeof buffer;
        } while (service.findNextEntry(find, entry, size));
        // Shows that the loop ended because the entries ran out and not because a read failed. It
        // is asked before findClose() and deleteEntry(), which might change the last error.
        QCOMPARE(service.LastError(), ErrorNoMoreItems);
        QVERIFY(service.findClose(find));
        // The entry name is "Cookie:", the cookie's name, "@", then the host and the path.
        QVERIFY(cookieEntries.contains("Cookie:doomed@127.0.0.1/"));

        QVERIFY(service.deleteEntry("Cookie:doomed@127.0.0.1/"));
        QTRY_VERIFY(!hasCookie(QStringLiteral("doomed")));
        server.clearRequests();
        // Asks for a different cookie name, as the first address would make the server set doomed
        // again. The request header shows what the engine itself still holds, independent of the
        // cookie list.
        browser.load(server.url("/page?cookie=other"));
        // Cookies from other tests may be sent along, so only the absence of this one is checked.
        QVERIFY(!QString::fromStdString(server.requestsTo("/page")[0].header("Cookie")).contains("doomed"));
    }

private:
    FixtureServer server;
};

VELDMOOR_TEST_MAIN(TestProfileCache)
#include "tst_profilecache.moc"
