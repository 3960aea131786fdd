// Money parsing. The first byte picks the decimal separator, the rest is the typed text. An
// amount read, written with four decimals and read again is the same amount; a text refused
// as too large is never also read as an amount.

#include "Check.h"

#include "core/Money.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QChar separator = data[0] % 2 ? QLatin1Char(',') : QLatin1Char('.');
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto amount = core::Money::parse(text, separator);
    const bool tooLarge = core::Money::isTooLarge(text, separator);
    FUZZ_CHECK(!(amount && tooLarge));
    if (!amount)
        return 0;
    FUZZ_CHECK(core::Money::parse(amount->toFixed(4, separator), separator) == amount);
    core::CurrencyFormat format;
    format.decimalSeparator = separator;
    format.groupSeparator = separator == QLatin1Char(',') ? QLatin1Char(' ') : QLatin1Char(',');
    format.negativePattern = QStringLiteral("(1 kr)");
    FUZZ_CHECK(!amount->formatCurrency(format).isEmpty());
    FUZZ_CHECK(!amount->formatCurrency(format, 12).isEmpty());
    return 0;
}
