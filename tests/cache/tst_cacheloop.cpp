/*
 * Runs DeleteIECache against a scripted cache and compares the exact sequence of calls it makes
 * with an expected list. Each data row supplies a script, which ScriptedCache plays back one item
 * per successful read, logging reads with the size offered, deletes and closes. The array forms of
 * operator new and delete are replaced to keep a count, so the same test also sees whether the run
 * gives back its buffer. The count is taken just before the run and compared once it is over.
 */
#include "cache/cacheremoval.h"
#include "cache/cacheservice.h"

#include <QtTest>
#include <cstring>
#include <new>

// Buffers the clean allocates and does not free.
static int s_liveArrays = 0;

// Replaces the array form for the whole program, so arrays allocated by the code under test are
// counted too.
void *operator new[](std::size_t size)
{
    ++s_liveArrays;
    // malloc(0) may return null, which would look like a failure, so a zero size asks for one
    // byte.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete[](void *p) noexcept
{
    // Deleting null is legal and has no allocation to match, so it must not lower the count.
    if (p)
        --s_liveArrays;
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    // The sized form forwards to the unsized one, so the count drops once whichever form the
    // compiler calls.
    operator delete[](p);
}

namespace {

// A cache that plays a script and logs every call made on it. Script items:
// "http://..." an entry, "cookie http://..." a cookie entry, "6000 http://..."
// an entry needing a 6000-byte buffer, "error 5" a read failing with error 5,
// "ask 100" a read failing for a too-small buffer while asking for 100 bytes.
class ScriptedCache : public CacheService
{
public:
    explicit ScriptedCache(const QStringList &script) : m_script(script) {}

    QStringList calls;

    CacheFindHandle findFirstEntry(CacheEntryInfo *buffer, std::uint32_t &size) override
    {
        // Logged before read() can change the size, so a retry shows as a second "first" with the
        // larger number.
        calls << QStringLiteral("first %1").arg(size);
        return read(buffer, size) ? m_handle : NoCacheFind;
    }
    bool findNextEntry(CacheFindHandle find, CacheEntryInfo *buffer, std::uint32_t &size) override
    {
        calls << QStringLiteral("next %1").arg(size);
        // A wrong handle fails without using up a script item.
        return find == m_handle && read(buffer, size);
    }
    bool deleteEntry(const char *sourceUrl) override
    {
        calls << QStringLiteral("delete %1").arg(QLatin1String(sourceUrl));
        return true;
    }
    bool findClose(CacheFindHandle find) override
    {
        calls << (find == m_handle ? QStringLiteral("close") : QStringLiteral("close of a stranger"));
        return true;
    }
    std::uint32_t LastError() const override { return m_lastError; }

private:
    // Fills the buffer from the current script item or fails with an error. m_next moves on only
    // after a success, so an entry that did not fit is offered again on the next read, and an
    // error item keeps failing however often it is read.
    bool read(CacheEntryInfo *buffer, std::uint32_t &size)
    {
        // The caller has to set the struct size to the size it passes, on retries too. A mismatch
        // adds a line that no expected list contains.
        if (buffer->dwStructSize != size)
            calls << QStringLiteral("struct size %1").arg(buffer->dwStructSize);
        if (m_next == m_script.size())
            return fail(ErrorNoMoreItems);
        const QStringList item = m_script[m_next].split(QLatin1Char(' '));
        if (item[0] == QLatin1String("error"))
            return fail(item[1].toUInt());
        if (item[0] == QLatin1String("ask")) {
            size = item[1].toUInt();
            return fail(ErrorInsufficientBuffer);
        }
        const QByteArray url = item.last().toLatin1();
        std::uint32_t needed = sizeof(CacheEntryInfo) + url.size() + 1;
        if (item.size() == 2 && item[0] != QLatin1String("cookie"))
            needed = item[0].toUInt();
        if (needed > size) {
            size = needed;
            return fail(ErrorInsufficientBuffer);
        }
        char *text = reinterpret_cast<char *>(buffer + 1);
        std::memcpy(text, url.constData(), url.size() + 1);
        // The name points into the caller's buffer, so the next read into that buffer overwrites
        // it.
        buffer->lpszSourceUrlName = text;
        buffer->CacheEntryType = item[0] == QLatin1String("cookie") ? CookieCacheEntry : NormalCacheEntry;
        ++m_next;
        m_lastError = ErrorSuccess;
        return true;
    }
    bool fail(std::uint32_t error)
    {
        m_lastError = error;
        return false;
    }

    QStringList m_script;
    qsizetype m_next = 0;
    std::uint32_t m_lastError = 0;
    const CacheFindHandle m_handle = 42;
};

} // namespace

class TestCacheLoop : public QObject
{
    Q_OBJECT
private slots:
    void calls_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("empty cache, nothing to close") << QStringList{} << QStringList{"first 4096"};
        QTest::newRow("failing first read, nothing to close") << QStringList{"error 5"} << QStringList{"first 4096"};
        QTest::newRow("every entry deleted")
            << QStringList{"http://a/", "http://b/"}
            << QStringList{"first 4096", "delete http://a/", "next 4096", "delete http://b/", "next 4096", "close"};
        QTest::newRow("cookies kept") << QStringList{"cookie Cookie:u@a/", "http://a/", "cookie Cookie:v@b/"}
                                      << QStringList{"first 4096", "next 4096", "delete http://a/",
                                                     "next 4096",  "next 4096", "close"};
        QTest::newRow("large first entry read again once")
            << QStringList{"6000 http://big/", "http://a/"}
            << QStringList{"first 4096", "first 6000", "delete http://big/", "next 6000", "delete http://a/",
                           "next 6000",  "close"};
        // The 5000-byte entry fits the 6000 bytes already held, so it takes a single read; only
        // the 8000-byte one makes the buffer grow again.
        QTest::newRow("large entry in the middle, buffer never shrinks")
            << QStringList{"http://a/", "6000 http://big/", "5000 http://mid/", "8000 http://huge/", "http://b/"}
            << QStringList{"first 4096", "delete http://a/",   "next 4096", "next 6000", "delete http://big/",
                           "next 6000",  "delete http://mid/", "next 6000", "next 8000", "delete http://huge/",
                           "next 8000",  "delete http://b/",   "next 8000", "close"};
        QTest::newRow("error in the middle ends the run")
            << QStringList{"http://a/", "error 5", "http://b/"}
            << QStringList{"first 4096", "delete http://a/", "next 4096", "close"};
        QTest::newRow("error after a large entry ends the run")
            << QStringList{"6000 http://big/", "error 1117", "http://b/"}
            << QStringList{"first 4096", "first 6000", "delete http://big/", "next 6000", "close"};
        // A cache that keeps asking for no more than it was given would be read forever.
        QTest::newRow("too-small buffer without a larger size ends the run")
            << QStringList{"http://a/", "ask 100", "http://b/"}
            << QStringList{"first 4096", "delete http://a/", "next 4096", "close"};
        // A retry needs a strictly larger size, and 4096 is not larger than 4096. The first read
        // gave no handle, so there is no close either.
        QTest::newRow("too-small buffer asking the same size ends the run")
            << QStringList{"ask 4096"} << QStringList{"first 4096"};
    }
    void calls()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, calls);
        ScriptedCache cache(script);
        const int liveBefore = s_liveArrays;
        DeleteIECache(cache);
        QCOMPARE(cache.calls.join(", "), calls.join(", "));
        QCOMPARE(s_liveArrays, liveBefore); // the buffer is freed on every path
    }
};

QTEST_APPLESS_MAIN(TestCacheLoop)
#include "tst_cacheloop.moc"
