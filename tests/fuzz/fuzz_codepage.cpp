// Code-page conversion of any bytes and any UTF-16 text, lone surrogates
// included, in the code pages the program meets.
#include "platform/codepage.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <cstring>

namespace {

const char *const kCodePages[] = {"UTF-8", "GBK", "CP1252"};

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            return true;
    }
    return false;
}

// What survives a round trip: the same bytes, except that what the code page
// could not read comes back as '?'.
bool sameOrReplaced(std::string_view original, std::string_view back)
{
    if (original.size() != back.size())
        return false;
    for (std::size_t i = 0; i < back.size(); ++i) {
        if (back[i] != original[i] && back[i] != '?')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int page = data[0] % 3;
    const char *codePage = kCodePages[page];
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

    const QString text = fromCodePage(bytes, codePage);
    FUZZ_CHECK(std::size_t(text.size()) <= bytes.size());
    FUZZ_CHECK(!hasLoneSurrogate(text));
    const std::string back = toCodePage(text, codePage);
    if (page != 1) // GBK has characters with more than one byte form
        FUZZ_CHECK(sameOrReplaced(bytes, back));

    // The same bytes as UTF-16 code units, as a page's text may come.
    QString units(qsizetype(bytes.size() / 2), Qt::Uninitialized);
    std::memcpy(units.data(), bytes.data(), std::size_t(units.size()) * 2);
    const std::string encoded = toCodePage(units, codePage);
    if (page == 0) {
        QString expected = units;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const char16_t u = expected.at(i).unicode();
            if (QChar::isHighSurrogate(u) && i + 1 < expected.size()
                && QChar::isLowSurrogate(expected.at(i + 1).unicode()))
                ++i;
            else if (QChar::isSurrogate(u))
                expected[i] = QLatin1Char('?');
        }
        FUZZ_CHECK(fromCodePage(encoded, codePage) == expected);
    }
    return 0;
}
