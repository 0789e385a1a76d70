#pragma once

#include "cache/cacheservice.h"
#include "platform/folderfiles.h"

#include <QList>
#include <QNetworkCookie>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class ProfileCookies;
class QWebEngineProfile;

// The engine's HTTP disk cache keeps one entry per group of files named
// <16 hex digits>_0, _1, _s. The _0 file starts with a header: a 64-bit magic
// number, 32-bit version, 32-bit key length, 32-bit key hash, 4 bytes of
// padding, then the key. The key ends with the resource's address, after a
// prefix such as "1/0/" (and, with split caching, the sites that loaded it).

// The HTTP cache folder inside the profile's cache folder.
QString httpCacheFolder(const QWebEngineProfile *profile);

// The key of a cache entry file's header, or nothing when the bytes are not one.
std::optional<std::string_view> cacheEntryKey(std::string_view header);
// The resource address a cache key stands for.
std::string_view sourceUrlOfKey(std::string_view key);
// How a cookie is named as a cache entry: "Cookie:name@domain/path".
std::string cookieEntryUrl(const QNetworkCookie &cookie);

// The URL-cache service over an engine profile: its HTTP cache entries, and
// its cookies as cookie entries. Deleting an entry removes its files; deleting
// a cookie entry deletes the cookie. Nothing outside the cache folder is read
// or written.
class ProfileCacheService : public CacheService
{
public:
    ProfileCacheService(const QString &cacheFolder, ProfileCookies &cookies);

    CacheFindHandle findFirstEntry(CacheEntryInfo *buffer, std::uint32_t &size) override;
    bool findNextEntry(CacheFindHandle find, CacheEntryInfo *buffer, std::uint32_t &size) override;
    bool deleteEntry(const char *sourceUrl) override;
    bool findClose(CacheFindHandle find) override;
    std::uint32_t LastError() const override { return m_lastError; }

    // The cache entries (not cookies) deleted so far.
    int deletedEntries() const { return m_deletedEntries; }

private:
    struct Entry {
        std::string url;
        QString stem; // empty for a cookie
    };
    struct Enumeration {
        QStringList stems;
        QList<QNetworkCookie> cookies;
        qsizetype next = 0;
        std::optional<Entry> current; // read, not yet handed out
    };

    bool read(Enumeration &find, CacheEntryInfo *buffer, std::uint32_t &size);
    QStringList entryStems() const;
    std::optional<std::string> readSourceUrl(const QString &stem) const;
    QStringList stemsOf(const std::string &url) const;
    FolderFiles &files() const;
    bool fail(std::uint32_t error);

    QString m_folder;
    ProfileCookies &m_cookies;
    std::map<CacheFindHandle, Enumeration> m_finds;
    CacheFindHandle m_lastHandle = NoCacheFind;
    // Entry files by address, for each entry an enumeration handed out.
    std::unordered_map<std::string, QStringList> m_seen;
    // The _1 and _s files of the last folder listing.
    mutable QSet<QString> m_sideFiles;
    mutable std::unique_ptr<FolderFiles> m_files;
    std::uint32_t m_lastError = ErrorSuccess;
    int m_deletedEntries = 0;
};
