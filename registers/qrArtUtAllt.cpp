/*
 * Builds the "Products - all data" list. It takes the default printer's paper, applies the shared
 * register-list setup under this title, and adds one detail band that holds the eight entries
 * below.
 */
#include "registers/qrArtUtAllt.h"

#include "documents/ListPage.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"Code", nullptr, 0, 0, "Code", 0.0, 0.0},
    {"Description", nullptr, 0, 0, "Description", 55.8, 0.0},
    {"Unit", "Unit", 4.3, 4.3, "Unit", 12.3, 4.3},
    {"Price", "Price", 33.8, 4.3, "Price", 42.1, 4.3},
    {"TotalSales", "Total sales", 4.0, 9.4, "Total sales", 19.8, 9.4},
    {"PeriodsSales", "Periods", 47.8, 9.4, "Periods sales", 59.5, 9.4},
    {"Registered", "Registered", 92.4, 9.4, "Registered", 107.7, 9.4},
    {"LastInvoice", "Last invoice", 133.8, 9.4, "Last invoice", 150.1, 9.4},
};

}  // namespace

TfmqrArtUtAllt::TfmqrArtUtAllt()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Products - all data"), 10.6);
    // At 15.1 this detail band is taller than the 9.4 bands of the sales and price lists, because
    // its entries reach down to 9.4.
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 15.1, QStringLiteral("DetailBand1")), Entries);
}
