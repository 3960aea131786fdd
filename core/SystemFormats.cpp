/*
 * Reads the system locale once, on first use, into one SystemFormats value that every helper here
 * reads. setSystemFormats() overwrites it for all later calls. Dates and money go through Date and
 * Money with the stored pattern and separators. Plain numbers go through QString's C-notation
 * conversion, with the separator swapped in and out.
 */
#include "core/SystemFormats.h"

#include <QLocale>

#include <clocale>
#include <langinfo.h>

namespace core {

namespace {

SystemFormats& current()
{
    // The static is filled from the locale on the first call, even when that call comes from
    // setSystemFormats().
    static SystemFormats formats = formatsFromSystemLocale();
    return formats;
}

int localeTelephoneCountry()
{
    // The program's own process locale stays "C" for numbers; only LC_TELEPHONE is read.
    const char* previous = std::setlocale(LC_TELEPHONE, nullptr);
    // The setting is copied before the next setlocale call, which may overwrite the string it
    // points to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_TELEPHONE, "");
    const char* prefix = nl_langinfo(_NL_TELEPHONE_INT_PREFIX);
    const QString text = QString::fromLocal8Bit(prefix ? prefix : "").left(10);
    std::setlocale(LC_TELEPHONE, saved.c_str());
    bool ok = false;
    // An empty or non-numeric prefix gives 0, which no case of countryCodeFromTelephone matches.
    const int number = text.toInt(&ok);
    return ok ? number : 0;
}

// Accepts only patterns Date::parse can read: one or two d and M, two or four y, and no other
// letters. "dd.MM.yyyy" passes, "d MMM yyyy" fails.
bool isReadableDatePattern(const QString& pattern)
{
    int fields = 0;
    for (const char letter : {'d', 'M', 'y'}) {
        const int count = int(pattern.count(QLatin1Char(letter)));
        if (count == 0)
            return false;
        if ((letter != 'y' && count > 2) || (letter == 'y' && count != 2 && count != 4))
            return false;
        ++fields;
    }
    for (QChar c : pattern)
        if (c.isLetter() && c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))
            return false;
    return fields == 3;
}

}  // namespace

SystemFormats formatsFromSystemLocale()
{
    SystemFormats f;
    const QLocale locale = QLocale::system();
    f.telephoneCountryNumber = localeTelephoneCountry();
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    if (isReadableDatePattern(pattern))
        f.shortDateFormat = pattern;
    // Only the first character of each separator string is used; an empty decimal point falls back
    // to '.'.
    f.decimalSeparator = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    f.currency.decimalSeparator = f.decimalSeparator;
    const QString group = locale.groupSeparator();
    f.currency.groupSeparator = group.isEmpty() ? QChar() : group.at(0);
    // The locale's own layout of symbol and sign, with "1" standing for the number.
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // Formatting 1 with no decimals yields the locale's layout with "1" where the number goes.
    f.currency.positivePattern = locale.toCurrencyString(1.0, symbol, 0);
    f.currency.negativePattern = locale.toCurrencyString(-1.0, symbol, 0);
    // Without a "1" a pattern cannot place the number, so the plain defaults take its place.
    if (!f.currency.positivePattern.contains(QLatin1Char('1')))
        f.currency.positivePattern = QStringLiteral("1");
    if (!f.currency.negativePattern.contains(QLatin1Char('1')))
        f.currency.negativePattern = QStringLiteral("-1");
    return f;
}

const SystemFormats& systemFormats() { return current(); }

void setSystemFormats(const SystemFormats& formats) { current() = formats; }

QString formatCurrency(core::Money amount, int significantDigits)
{
    return amount.formatCurrency(current().currency, significantDigits);
}

QString formatFixed(core::Money amount, int decimals) { return amount.toFixed(decimals, current().decimalSeparator); }

std::optional<core::Money> parseMoney(const QString& text)
{
    return core::Money::parse(text, current().decimalSeparator);
}

QString formatDate(core::Date date) { return date.format(current().shortDateFormat); }

std::optional<core::Date> parseDate(const QString& text) { return core::Date::parse(text, current().shortDateFormat); }

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QChar sep = current().decimalSeparator;
    // Only the system's separator counts as a decimal point.
    if (sep != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;
        t.replace(sep, QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);  // C notation, no group separators
    if (!ok)
        return std::nullopt;
    return v;
}

QString formatNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    if (current().decimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), current().decimalSeparator);
    return s;
}

// Lists use ';' when the comma is already the decimal separator, so list items and decimals stay
// apart.
QChar listSeparator() { return current().decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(','); }

}  // namespace core
