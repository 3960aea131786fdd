// Date parsing in a short date pattern. The input is "pattern\ntext", or a bare text read in
// each of the patterns systems use. A date read in one of those patterns, written in it and
// read again, is the same date.

#include "Check.h"

#include "core/Date.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    if (newline >= 0) {
        // A pattern of the fuzzer's own: reading and writing must not fail, nothing more.
        const QString pattern = input.left(newline);
        if (const auto date = core::Date::parse(input.mid(newline + 1), pattern))
            (void)date->format(pattern);
        return 0;
    }
    static const QStringList systemPatterns{QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"),
                                            QStringLiteral("M/d/yyyy"),   QStringLiteral("d/MM/yy"),
                                            QStringLiteral("yyyy/M/d"),   QStringLiteral("dd-MM-yy")};
    for (const QString& pattern : systemPatterns) {
        const auto date = core::Date::parse(input, pattern);
        if (!date)
            continue;
        FUZZ_CHECK(date->toQDate().isValid());
        FUZZ_CHECK(core::Date::parse(date->format(pattern), pattern) == date);
    }
    return 0;
}
