/*
 * Builds the "Products - sales" list. It takes the default printer's paper, applies the shared
 * register-list setup, and adds a 9.4 detail band with the six entries below.
 */
#include "registers/qrArtUtForsalj.h"

#include "documents/ListPage.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"Code", nullptr, 0, 0, "Code", 0.0, 0.0},
    {"Description", nullptr, 0, 0, "Description", 55.8, 0.0},
    {"TotalSales", "Total sales", 4.0, 3.8, "Total sales", 19.8, 3.8},
    {"PeriodsSales", "Periods", 47.8, 3.8, "Periods sales", 58.6, 3.8},
    {"Registered", "Registered", 87.7, 3.8, "Registered", 103.0, 3.8},
    {"LastInvoice", "Last invoice", 130.0, 3.8, "Last invoice", 147.2, 3.8},
};

}  // namespace

TfmqrArtUtForsalj::TfmqrArtUtForsalj()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Products - sales"), 10.6);
    // The entries' lowest position is 3.8, so a 9.4 band fits them.
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 9.4, QStringLiteral("DetailBand1")), Entries);
}
