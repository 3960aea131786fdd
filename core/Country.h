#pragma once

// The country codes (US, ZA, UK, AU, NZ, Other) and how the locale's telephone country number gives one.

#include <QString>

namespace core {

// The country codes the program knows. "US" selects the letter layouts; every other code
// the metric A4 layouts. The code also decides which address fields forms show.
namespace country {
inline const QString US = QStringLiteral("US");
inline const QString ZA = QStringLiteral("ZA");
inline const QString UK = QStringLiteral("UK");
inline const QString AU = QStringLiteral("AU");
inline const QString NZ = QStringLiteral("NZ");
inline const QString Other = QStringLiteral("Other");
}  // namespace country

// Maps the international telephone country number of the user's locale to a country code.
QString countryCodeFromTelephone(int countryNumber);

}  // namespace core
