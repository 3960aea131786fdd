/*
 * Picks the invoice-head layout by country code. Only the US merges city, state and zip into the
 * second line and gives the third line no value.
 */
#include "core/AddressLines.h"

#include "core/Country.h"

namespace core {

InvoiceAddressLines invoiceAddressLines(const CustomerAddress& a, const QString& countryCode)
{
    const QString cityStateZip = a.city + QStringLiteral(", ") + a.state + QLatin1Char(' ') + a.zip;
    if (countryCode == country::US)
        return {a.addressLine1, cityStateZip, std::nullopt};
    if (countryCode == country::NZ)
        return {a.addressLine1, a.addressLine2, a.city};
    if (countryCode == country::AU || countryCode == country::UK)
        return {a.addressLine1, a.addressLine2, cityStateZip};
    if (countryCode == country::ZA)
        return {a.addressLine1, a.addressLine2, a.city + QLatin1Char(' ') + a.zip};
    // Every code not matched above, Other included, writes the zip before the city.
    return {a.addressLine1, a.addressLine2, a.zip + QLatin1Char(' ') + a.city};
}

}  // namespace core
