#pragma once

#include <cstdint>

// The calls the cache clean makes on a URL cache: enumerate its entries one at
// a time into a caller's buffer, delete an entry by its source address, close
// the enumeration. Errors are told the Windows way, through LastError().

constexpr std::uint32_t ErrorSuccess = 0;
constexpr std::uint32_t ErrorFileNotFound = 2;
constexpr std::uint32_t ErrorInsufficientBuffer = 122;
constexpr std::uint32_t ErrorNoMoreItems = 259;

// Entry type flags.
constexpr std::uint32_t NormalCacheEntry = 0x00000001;
constexpr std::uint32_t CookieCacheEntry = 0x00100000;

// One entry as the service writes it into the caller's buffer: this record,
// followed by the strings it points to.
struct CacheEntryInfo {
    std::uint32_t dwStructSize; // the buffer's size, set by the caller
    const char *lpszSourceUrlName;
    std::uint32_t CacheEntryType;
};

using CacheFindHandle = std::uintptr_t;
constexpr CacheFindHandle NoCacheFind = 0;

class CacheService
{
public:
    virtual ~CacheService() = default;

    // Reads the first entry into buffer, size bytes long. Returns the
    // enumeration's handle, or NoCacheFind on failure. When the entry does not
    // fit, fails with ErrorInsufficientBuffer and sets size to what it needs;
    // the next call reads the same entry.
    virtual CacheFindHandle findFirstEntry(CacheEntryInfo *buffer, std::uint32_t &size) = 0;
    // Reads the next entry, as above; ErrorNoMoreItems after the last one.
    virtual bool findNextEntry(CacheFindHandle find, CacheEntryInfo *buffer, std::uint32_t &size) = 0;
    virtual bool deleteEntry(const char *sourceUrl) = 0;
    virtual bool findClose(CacheFindHandle find) = 0;
    // The error of the failed call just made.
    virtual std::uint32_t LastError() const = 0;
};
