#pragma once

// The locale's formats: country number, short date, decimal separator and currency.

#include "core/Date.h"
#include "core/Money.h"

#include <QString>

#include <optional>

namespace core {

// What the system's locale says about numbers, dates and money, read once and held for
// the process. Tests set their own values.
struct SystemFormats {
    int telephoneCountryNumber = 0;  // international dialling code of the locale's country
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd");
    QChar decimalSeparator = QLatin1Char('.');
    core::CurrencyFormat currency;
};

// Reads the user's locale: LC_TELEPHONE for the country number, Qt's system locale for
// the formats. A date pattern the program cannot read back falls back to "yyyy-MM-dd".
SystemFormats formatsFromSystemLocale();

const SystemFormats& systemFormats();
void setSystemFormats(const SystemFormats& formats);

// Conveniences in the current formats.
QString formatCurrency(core::Money amount, int significantDigits = 15);
QString formatFixed(core::Money amount, int decimals = 2);
std::optional<core::Money> parseMoney(const QString& text);
QString formatDate(core::Date date);
std::optional<core::Date> parseDate(const QString& text);
// A decimal number in the system's number format ("12.5" or "12,5" by locale).
std::optional<double> parseNumber(const QString& text);
QString formatNumber(double value);
// The separator offered for CSV files: a semicolon where the decimal separator is a comma (as
// the spreadsheets of such locales expect), else a comma.
QChar listSeparator();

}  // namespace core
