/*
 * Builds the "Customers - sales" list on the default printer's paper, with a 21.7 detail band for
 * the seven entries below.
 */
#include "registers/qrCustOutSales.h"

#include "documents/ListPage.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"CustNo", "Customer no.", 0.0, 0.0, "Cust. no", 23.1, 0.0, true},
    {"CompanyName", "Company", 61.8, 0.0, "Company", 81.3, 0.0},
    {"Reference", "Reference", 6.6, 4.7, "Reference", 23.1, 4.7},
    {"Registered", "Registered", 6.6, 10.4, "Registered", 23.1, 10.4},
    {"PeriodsSales", "Periods sales", 61.8, 10.4, "Periods sales", 81.3, 10.4},
    {"LastInvoice", "Last invoice", 6.6, 15.1, "Last invoice", 23.1, 15.1},
    {"TotalSales", "Total sales", 61.8, 15.1, "Total sales", 81.3, 15.1},
};

}  // namespace

TfmqrCustOutSales::TfmqrCustOutSales()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Customers - sales"), 10.6);
    // The entries' lowest position is 15.1, so the band is 21.7 high.
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 21.7, QStringLiteral("DetailBand1")), Entries);
}
