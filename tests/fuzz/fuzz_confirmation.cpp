// The cache dialog's confirmation word for any typed text.
#include "cache/confirmationword.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <cstring>

// Reads each input both as UTF-8 and as raw UTF-16 units, lone surrogates included, and checks
// that whatever confirms cleaning is also a confirmation word and spells "yes" in any letter case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Halving drops an odd last byte, so the copy stays inside the input.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, std::size_t(units.size()) * 2);
    for (const QString &text : {QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)), units}) {
        const bool word = isConfirmationWord(text);
        if (confirmsCleaning(text)) {
            FUZZ_CHECK(word && text.size() == 3);
            FUZZ_CHECK(text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
        }
    }
    return 0;
}
