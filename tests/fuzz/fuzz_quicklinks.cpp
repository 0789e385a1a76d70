// The launcher's window.open script for any address: the address must stay
// one string literal that gives it back, whatever it holds.
#include "launcher/quicklinks.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The single-quoted literal at the start of source, read as JavaScript does;
// rest is what follows its closing quote.
QString readLiteral(QStringView source, QStringView &rest)
{
    QString value;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char16_t c = source.at(i).unicode();
        FUZZ_CHECK(c != '\n' && c != '\r' && c != 0x2028 && c != 0x2029);
        if (c == '\'') {
            rest = source.mid(i + 1);
            return value;
        }
        if (c != '\\') {
            value += QChar(c);
            continue;
        }
        FUZZ_CHECK(i + 1 < source.size());
        const char16_t e = source.at(++i).unicode();
        if (e == 'n') {
            value += QLatin1Char('\n');
        } else if (e == 'r') {
            value += QLatin1Char('\r');
        } else if (e == 'u') {
            FUZZ_CHECK(i + 4 < source.size());
            bool ok = false;
            value += QChar(char16_t(source.mid(i + 1, 4).toUShort(&ok, 16)));
            FUZZ_CHECK(ok);
            i += 4;
        } else {
            FUZZ_CHECK(e == '\\' || e == '\'');
            value += QChar(e);
        }
    }
    FUZZ_CHECK(false);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::int32_t channel = in.ConsumeIntegral<std::int32_t>();
    const auto column = static_cast<LinkColumn>(in.ConsumeIntegralInRange(0, 3));
    const std::string address = in.ConsumeRemainingBytesAsString();

    quickLinkActionFor(channel, column);

    const QString script = windowOpenScript(address);
    const QLatin1String opening("window.open('");
    FUZZ_CHECK(script.startsWith(opening));
    QStringView rest;
    const QString literal = readLiteral(QStringView(script).mid(opening.size()), rest);
    FUZZ_CHECK(literal == QString::fromUtf8(address.data(), qsizetype(address.size())));
    FUZZ_CHECK(
        rest
        == QLatin1String(",'_blank','channelmode=1,resizable=yes,toolbar=no,menubar=no,titlebar=no,scrollbars=yes');"));
    return 0;
}
