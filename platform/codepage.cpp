#include "platform/codepage.h"

#include <QStringView>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace {

bool isUtf8(const char *codePage)
{
    return strcasecmp(codePage, "UTF-8") == 0 || strcasecmp(codePage, "UTF8") == 0;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Stands for a lone surrogate: outside Unicode, so no real character (U+FFFF
// included) is taken for one.
constexpr char32_t kLoneSurrogate = 0x110000;

// Walks the UTF-16 text by code point; lone surrogates come out as
// kLoneSurrogate, which turns into the replacement character.
template<typename F> void forEachCodePoint(const QString &text, F &&f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            f(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            f(kLoneSurrogate);
        } else {
            f(char32_t(u));
        }
    }
}

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts one complete unit; false when the target lacks it or the input is invalid.
    bool convert(const char *in, size_t inLen, std::string &out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[64];
        char *src = const_cast<char *>(in);
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(m_cd, &src, &inLen, &dst, &dstLeft) == size_t(-1) || inLen != 0)
            return false;
        // Flush any shift state the encoding keeps.
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, sizeof buf - dstLeft);
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace

const char *systemCodePage()
{
    const char *codeset = nl_langinfo(CODESET);
    return codeset && *codeset ? codeset : "UTF-8";
}

std::string toCodePage(const QString &text, const char *codePage)
{
    std::string out;
    out.reserve(size_t(text.size()));
    if (isUtf8(codePage)) {
        forEachCodePoint(text, [&](char32_t c) {
            if (c == kLoneSurrogate)
                out += '?';
            else
                appendUtf8(out, c);
        });
        return out;
    }
    Iconv cd(codePage, "UTF-32LE");
    forEachCodePoint(text, [&](char32_t c) {
        if (c < 0x80) {
            // The code pages we meet are ASCII-compatible; keep the common case cheap.
            out += char(c);
            return;
        }
        const unsigned char le[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                     static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
        if (c == kLoneSurrogate || !cd.ok() || !cd.convert(reinterpret_cast<const char *>(le), 4, out))
            out += '?';
    });
    return out;
}

QString fromCodePage(std::string_view bytes, const char *codePage)
{
    if (isUtf8(codePage)) {
        // Decode strictly: each byte of an invalid sequence becomes '?'.
        QString out;
        out.reserve(qsizetype(bytes.size()));
        size_t i = 0;
        while (i < bytes.size()) {
            const auto b0 = static_cast<unsigned char>(bytes[i]);
            int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
            char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
            bool valid = len > 0 && i + size_t(len) <= bytes.size();
            for (int k = 1; valid && k < len; ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + size_t(k)]);
                valid = (b & 0xC0) == 0x80;
                c = (c << 6) | (b & 0x3F);
            }
            static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = valid && c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
            if (!valid) {
                out += QLatin1Char('?');
                ++i;
                continue;
            }
            // Appended as code units: QString::fromUcs4 would take U+FEFF and
            // U+FFFE for byte-order marks and drop them or swap the bytes.
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
            i += size_t(len);
        }
        return out;
    }
    Iconv cd("UTF-8", codePage);
    std::string utf8;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            utf8 += char(b);
            ++i;
            continue;
        }
        // Legacy code pages use at most 4 bytes per character: try the shortest that converts.
        bool done = false;
        for (size_t len = 1; !done && len <= 4 && i + len <= bytes.size(); ++len) {
            if (cd.ok() && cd.convert(bytes.data() + i, len, utf8)) {
                i += len;
                done = true;
            }
        }
        if (!done) {
            utf8 += '?';
            ++i;
        }
    }
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
