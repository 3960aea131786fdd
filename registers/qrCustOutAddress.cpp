/*
 * Builds the "Customers - addresses" list on the default printer's paper, with a 50.5 detail band
 * for the twelve entries below. The country's address rules are applied last, after the entries
 * exist.
 */
#include "registers/qrCustOutAddress.h"

#include "core/StartupValues.h"
#include "documents/ListPage.h"
#include "registers/CustListParts.h"

namespace {

// Only CustNo carries the trailing true.
constexpr documents::ListEntry Entries[] = {
    {"CustNo", "Customer no.", 0.0, 0.0, "Cust. no", 20.8, 0.0, true},
    {"CompanyName", "Company", 53.5, 0.0, "Company", 72.8, 0.0},
    {"Reference", "Reference", 4.7, 5.7, "Reference", 20.8, 5.7},
    {"AddressLine1", "Adress line 1", 53.5, 5.3, "Address line 1", 72.8, 5.3},
    {"AddressLine2", "Adress line 2", 53.5, 11.0, "Address line 2", 72.8, 11.0},
    {"City", "City", 53.5, 16.6, "City", 72.8, 16.6},
    {"Zip", "Postcode", 53.5, 22.3, "Zip", 72.8, 22.3},
    {"State", "County", 95.1, 22.3, "State", 104.9, 22.3},
    {"Phone", "Phone", 4.7, 26.8, "Phone", 20.8, 26.8},
    {"Mobile", "Mobile", 4.7, 31.6, "Mobile", 20.8, 31.6},
    {"Fax", "Fax", 4.7, 36.3, "Fax", 20.8, 36.3},
    {"Email", "E-mail", 69.9, 30.6, "E-mail", 80.3, 30.6},
};

}  // namespace

TfmqrCustOutAddress::TfmqrCustOutAddress()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Customers - addresses"), 10.6);
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 50.5, QStringLiteral("DetailBand1")), Entries);
    // Runs after addEntries, so the detail band's elements are already in the report.
    registers::applyAddressCountryRules(m_report, core::startupValues().countryCode);
}
