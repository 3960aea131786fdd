/*
 * Builds the "Products - price" list. Unlike the other product lists, it sets A4 paper directly
 * instead of taking the default printer's paper.
 */
#include "registers/qrArtUtPris.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"Code", nullptr, 0, 0, "Code", 0.0, 0.0},
    {"Description", nullptr, 0, 0, "Description", 55.8, 0.0},
    {"Unit", "Unit", 4.3, 4.3, "Unit", 12.3, 4.3},
    {"Price", "Price", 33.8, 4.3, "Price", 42.1, 4.3},
};

}  // namespace

TfmqrArtUtPris::TfmqrArtUtPris()
{
    m_report.page.paper = report::Paper::A4;
    documents::setUpRegisterList(m_report, QStringLiteral("Products - price"), 10.6);
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 9.4, QStringLiteral("DetailBand1")), Entries);
}
