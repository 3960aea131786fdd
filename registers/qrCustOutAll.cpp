/*
 * Builds the "Customers - all data" list on the default printer's paper, with a 61.2 detail band
 * for the eighteen entries below. It then restyles two of the generated data texts, which are
 * looked up by name, and applies the country's address rules last.
 */
#include "registers/qrCustOutAll.h"

#include "core/StartupValues.h"
#include "documents/ListPage.h"
#include "registers/CustListParts.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"CustNo", "Customer no.", 0.0, 0.0, "Cust. no", 21.2, 0.0, true},
    {"CompanyName", "Company", 57.1, 0.0, "Company", 76.5, 0.0},
    {"Reference", "Reference", 2.8, 4.7, "Reference", 21.2, 4.7},
    {"AddressLine1", "Adress line 1", 57.1, 4.7, "Address line 1", 76.5, 4.7},
    {"AddressLine2", "Adress line 2", 57.1, 10.0, "Address line 2", 76.5, 10.0},
    {"City", "City", 57.1, 14.7, "City", 76.5, 15.5},
    {"Zip", "Postcode", 57.1, 20.4, "Zip", 76.5, 20.4},
    {"State", "County", 112.1, 20.4, "State", 121.9, 20.4},
    {"Phone", "Phone", 2.8, 24.9, "Phone", 21.2, 24.9},
    {"Mobile", "Mobile", 2.8, 29.7, "Mobile", 21.2, 29.7},
    {"Fax", "Fax", 2.8, 34.4, "Fax", 21.2, 34.4},
    {"Email", "E-mail", 70.9, 29.7, "E-mail", 81.6, 29.7},
    {"EInvoice", "E-mail invoices", 70.9, 34.8, "E-invoice", 93.5, 34.8},
    {"Registered", "Registered", 2.8, 42.5, "Registered", 21.2, 42.5},
    {"LastInvoice", "Last invoice", 2.8, 47.2, "Last invoice", 21.2, 47.2},
    {"TotalSales", "Total sales", 57.1, 42.5, "Total sales", 76.5, 42.5},
    {"PeriodsSales", "Periods sales", 57.1, 47.2, "Periods sales", 76.5, 47.2},
    {"Note", "Note", 2.8, 52.9, "Note", 21.0, 52.9},
};

}  // namespace

TfmqrCustOutAll::TfmqrCustOutAll()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Customers - all data"), 25.3);
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 61.2, QStringLiteral("DetailBand1")), Entries);
    // The company name prints in bold Arial 10, while the other entries keep the report's font.
    m_report.find<report::DataText>(QStringLiteral("qrdbCompanyName"))->font =
        report::font(QStringLiteral("Arial"), 10, report::Bold);
    // Set for each customer as its band prints.
    m_report.find<report::DataText>(QStringLiteral("qrdbEInvoice"))->format = [](const QVariant& eInvoice) {
        // A value that converts to true prints YES; false, or a null value, prints NO.
        return eInvoice.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    };
    // Applied after the restyling, over the finished band.
    registers::applyAddressCountryRules(m_report, core::startupValues().countryCode);
}
