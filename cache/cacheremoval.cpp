#include "cache/cacheremoval.h"

#include "browser/profilecookies.h"
#include "cache/profilecacheservice.h"

#include <QDebug>
#include <QWebEngineProfile>

#include <cstddef>
#include <memory>
#include <new>

void DeleteIECache(CacheService &service)
{
    std::uint32_t bufferSize = 4096;
    std::unique_ptr<std::byte[]> buffer;
    CacheEntryInfo *entry = nullptr;
    CacheFindHandle find = NoCacheFind;
    std::uint32_t status = ErrorInsufficientBuffer;
    bool stuck = false;

    // Takes the result of a read; size holds what the service reported back.
    const auto settle = [&](bool ok, std::uint32_t reported) {
        status = ok ? ErrorSuccess : service.LastError();
        if (status != ErrorInsufficientBuffer)
            return;
        // The buffer only grows; a service asking again for no more than it
        // already got would be asked forever.
        if (reported <= bufferSize)
            stuck = true;
        else
            bufferSize = reported;
    };

    while (!stuck && (status == ErrorSuccess || status == ErrorInsufficientBuffer)) {
        std::uint32_t size = bufferSize;
        if (status == ErrorSuccess) {
            if (!(entry->CacheEntryType & CookieCacheEntry))
                service.deleteEntry(entry->lpszSourceUrlName);
            const bool ok = service.findNextEntry(find, entry, size);
            settle(ok, size);
            continue;
        }
        buffer.reset();
        buffer.reset(new std::byte[bufferSize]);
        entry = new (buffer.get()) CacheEntryInfo{bufferSize, nullptr, 0};
        if (find == NoCacheFind) {
            find = service.findFirstEntry(entry, size);
            settle(find != NoCacheFind, size);
        } else {
            const bool ok = service.findNextEntry(find, entry, size);
            settle(ok, size);
        }
    }

    buffer.reset();
    if (find != NoCacheFind)
        service.findClose(find);
}

int DeleteIECache(QWebEngineProfile *profile)
{
    ProfileCacheService service(httpCacheFolder(profile), *ProfileCookies::of(profile));
    DeleteIECache(service);
    qInfo("Veldmoor: the browser cache was cleaned (%d entries removed).", service.deletedEntries());
    return service.deletedEntries();
}
