#pragma once

// The code lists of electronic invoices: countries, currencies and units of measure.

#include <QString>

#include <optional>

namespace einvoice {

// The code lists an electronic invoice is checked against: countries (ISO 3166-1 alpha-2),
// currencies (ISO 4217 alpha-3) and units of measure (UN/ECE Recommendation 20).
bool isCountryCode(const QString& code);
bool isCurrencyCode(const QString& code);
// The currency a business in the country invoices in; empty when the list does not know it.
QString defaultCurrency(const QString& countryCode);

// The unit code for a unit as users type it on an invoice row ("pcs", "h", "kg", "tim", a
// code like "KGM" itself). Anything unknown is counted in pieces ("C62", "one").
QString unitCode(const QString& unit);

// The VAT categories a tax rate belongs to.
enum class VatCategory { Standard, ZeroRated, Exempt, ReverseCharge, OutsideScope };
QString categoryCode(VatCategory category);  // "S", "Z", "E", "AE", "O"
std::optional<VatCategory> categoryFromCode(const QString& code);
// What a rate without a chosen category is: standard above 0 %, zero rated at 0 %.
VatCategory defaultCategory(double percent);
// The reason printed for an exempt, reverse-charged or out-of-scope rate whose tax has none.
QString defaultExemptionReason(VatCategory category);
// Whether the category needs an exemption reason (E, AE, O) and whether it must be 0 %.
bool needsExemptionReason(VatCategory category);

}  // namespace einvoice
