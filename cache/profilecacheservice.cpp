#include "cache/profilecacheservice.h"

#include "browser/profilecookies.h"

#include <QDir>
#include <QWebEngineProfile>
#include <cstring>

namespace {

constexpr std::uint64_t EntryMagic = 0xfcfb6d1ba7725c30;
constexpr qsizetype HeaderSize = 24;
const QString EntryFileSuffixes[] = {QStringLiteral("_0"), QStringLiteral("_1"), QStringLiteral("_s")};

std::uint32_t readLittleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// The key length a header announces, or nothing when it is not a header.
std::optional<std::uint32_t> keyLength(std::string_view header)
{
    if (header.size() < std::size_t(HeaderSize))
        return {};
    const std::uint64_t magic = std::uint64_t(readLittleEndian32(header, 4)) << 32 | readLittleEndian32(header, 0);
    if (magic != EntryMagic)
        return {};
    return readLittleEndian32(header, 12);
}

bool isEntryStem(const QString &name)
{
    if (name.size() != 16)
        return false;
    for (QChar c : name)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    return true;
}

} // namespace

QString httpCacheFolder(const QWebEngineProfile *profile)
{
    return QDir(profile->cachePath()).filePath(QStringLiteral("Cache/Cache_Data"));
}

std::optional<std::string_view> cacheEntryKey(std::string_view header)
{
    const auto length = keyLength(header);
    if (!length || header.size() - HeaderSize < *length)
        return {};
    return header.substr(HeaderSize, *length);
}

std::string_view sourceUrlOfKey(std::string_view key)
{
    if (const auto space = key.rfind(' '); space != std::string_view::npos)
        key.remove_prefix(space + 1);
    for (;;) {
        const auto slash = key.find('/');
        if (slash == 0 || slash == std::string_view::npos
            || key.substr(0, slash).find_first_not_of("0123456789") != std::string_view::npos)
            return key;
        key.remove_prefix(slash + 1);
    }
}

std::string cookieEntryUrl(const QNetworkCookie &cookie)
{
    return "Cookie:" + cookie.name().toStdString() + '@' + cookie.domain().toStdString() + cookie.path().toStdString();
}

ProfileCacheService::ProfileCacheService(const QString &cacheFolder, ProfileCookies &cookies)
    : m_folder(cacheFolder), m_cookies(cookies)
{
}

CacheFindHandle ProfileCacheService::findFirstEntry(CacheEntryInfo *buffer, std::uint32_t &size)
{
    Enumeration find;
    find.stems = entryStems();
    find.cookies = m_cookies.cookies();
    if (!read(find, buffer, size))
        return NoCacheFind;
    m_finds.emplace(++m_lastHandle, std::move(find));
    return m_lastHandle;
}

bool ProfileCacheService::findNextEntry(CacheFindHandle find, CacheEntryInfo *buffer, std::uint32_t &size)
{
    const auto it = m_finds.find(find);
    if (it == m_finds.end())
        return fail(ErrorFileNotFound);
    return read(it->second, buffer, size);
}

bool ProfileCacheService::read(Enumeration &find, CacheEntryInfo *buffer, std::uint32_t &size)
{
    while (!find.current) {
        const qsizetype files = find.stems.size();
        if (find.next < files) {
            const QString &stem = find.stems[find.next++];
            // An entry the engine dropped since the folder was listed is no entry.
            if (auto url = readSourceUrl(stem))
                find.current = Entry{std::move(*url), stem};
        } else if (find.next < files + find.cookies.size()) {
            find.current = Entry{cookieEntryUrl(find.cookies[find.next++ - files]), QString()};
        } else {
            return fail(ErrorNoMoreItems);
        }
    }
    const Entry &entry = *find.current;
    const std::uint32_t needed = sizeof(CacheEntryInfo) + entry.url.size() + 1;
    if (needed > size) {
        size = needed;
        return fail(ErrorInsufficientBuffer);
    }
    char *text = reinterpret_cast<char *>(buffer + 1);
    std::memcpy(text, entry.url.c_str(), entry.url.size() + 1);
    buffer->lpszSourceUrlName = text;
    buffer->CacheEntryType = entry.stem.isEmpty() ? CookieCacheEntry : NormalCacheEntry;
    if (!entry.stem.isEmpty())
        m_seen[entry.url] << entry.stem;
    find.current.reset();
    m_lastError = ErrorSuccess;
    return true;
}

std::optional<std::string> ProfileCacheService::readSourceUrl(const QString &stem) const
{
    const QString name = stem + EntryFileSuffixes[0];
    // One read holds the header and any usual key; the clean reads every entry.
    constexpr qsizetype FirstRead = 4096;
    std::optional<QByteArray> header = files().readStart(name, FirstRead);
    if (!header)
        return {};
    const auto length = keyLength(std::string_view(header->constData(), header->size()));
    if (!length)
        return {};
    // A longer key is read whole, where the file goes on past the first read.
    if (HeaderSize + *length > header->size() && header->size() == FirstRead)
        header = files().readStart(name, HeaderSize + *length);
    if (!header)
        return {};
    const auto key = cacheEntryKey(std::string_view(header->constData(), header->size()));
    if (!key)
        return {};
    return std::string(sourceUrlOfKey(*key));
}

QStringList ProfileCacheService::stemsOf(const std::string &url) const
{
    if (const auto it = m_seen.find(url); it != m_seen.end())
        return it->second;
    QStringList stems = entryStems();
    stems.removeIf([&](const QString &stem) { return readSourceUrl(stem) != url; });
    return stems;
}

FolderFiles &ProfileCacheService::files() const
{
    if (!m_files)
        m_files = std::make_unique<FolderFiles>(m_folder);
    return *m_files;
}

QStringList ProfileCacheService::entryStems() const
{
    QStringList stems;
    m_sideFiles.clear();
    // A fresh look at the folder, which the engine may have made since.
    m_files = std::make_unique<FolderFiles>(m_folder);
    for (const QString &name : m_files->fileNames()) {
        if (name.size() != 18 || name[16] != QLatin1Char('_') || !isEntryStem(name.left(16)))
            continue;
        if (name.endsWith(EntryFileSuffixes[0]))
            stems << name.chopped(2);
        else
            m_sideFiles.insert(name);
    }
    return stems;
}

bool ProfileCacheService::deleteEntry(const char *sourceUrl)
{
    const std::string url(sourceUrl);
    for (const QNetworkCookie &cookie : m_cookies.cookies())
        if (cookieEntryUrl(cookie) == url) {
            m_cookies.remove(cookie);
            m_lastError = ErrorSuccess;
            return true;
        }
    bool removed = false;
    for (const QString &stem : stemsOf(url)) {
        removed |= files().remove(stem + EntryFileSuffixes[0]);
        // Most entries have no side files: asking to remove absent ones costs
        // as much as the removal itself in a large folder.
        for (const QString &suffix : {EntryFileSuffixes[1], EntryFileSuffixes[2]})
            if (m_sideFiles.remove(stem + suffix))
                removed |= files().remove(stem + suffix);
    }
    m_seen.erase(url);
    if (!removed)
        return fail(ErrorFileNotFound);
    ++m_deletedEntries;
    m_lastError = ErrorSuccess;
    return true;
}

bool ProfileCacheService::findClose(CacheFindHandle find)
{
    if (!m_finds.erase(find))
        return fail(ErrorFileNotFound);
    m_lastError = ErrorSuccess;
    return true;
}

bool ProfileCacheService::fail(std::uint32_t error)
{
    m_lastError = error;
    return false;
}
