#pragma once

// What the customer address list and all-data list share.

#include <QString>

namespace report {
class Report;
}

// What the address list and the all-data list of customers share.
namespace registers {

// The address fields by country: no second address line for US; the postcode captioned
// "Zip" for US and NZ, else "Postcode", and left out for NZ; the state captioned "County"
// for UK, else "State", and shown for US, AU and UK only. A caption or value left out
// leaves its place empty.
void applyAddressCountryRules(report::Report& report, const QString& countryCode);

}  // namespace registers
