#pragma once

// What the company data still lacks for an electronic invoice.

#include "core/StartupValues.h"

#include <QStringList>

namespace einvoice {

// What the company data lacks before an electronic invoice can be written, each item in
// words ("the VAT number", "a valid IBAN"); empty when nothing is missing.
QStringList missingCompanyData(const core::CompanyData& company);
// The list above as one sentence for the user, e.g. "The company data lacks the VAT number
// and the country."; empty when nothing is missing.
QString missingCompanyDataText(const core::CompanyData& company);

// The invoice currency: the one given, else the country's own.
QString invoiceCurrency(const core::CompanyData& company);

}  // namespace einvoice
