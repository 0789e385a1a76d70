#include "platform/freedmemory.h"

#include <QTest>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Keeps the compiler from leaving out a block that is freed unread.
void *volatile keep;

void *allocateTouched(size_t size)
{
    keep = std::malloc(size);
    std::memset(keep, 1, size);
    return keep;
}

} // namespace

class TestFreedMemory : public QObject
{
    Q_OBJECT
private slots:
    // After a large block is freed, a smaller block freed later goes back to
    // the system too, instead of staying with the process.
    void smallerBlocksFreedLaterGoBack()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("only the C library's own allocator of glibc raises its thresholds");
#else
        returnFreedBlocksPromptly();
        std::free(allocateTouched(3 << 20));
        const auto held = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.arena + info.hblkhd;
        };
        const size_t before = held();
        std::free(allocateTouched(1 << 20));
        QVERIFY2(held() <= before + (64 << 10), qPrintable(QString::number(held() - before)));
#endif
    }
};

QTEST_APPLESS_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
