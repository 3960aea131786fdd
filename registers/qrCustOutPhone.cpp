/*
 * Builds the "Customers - phone list" on the default printer's paper, with a 26.5 detail band for
 * the six contact entries below.
 */
#include "registers/qrCustOutPhone.h"

#include "documents/ListPage.h"

namespace {

constexpr documents::ListEntry Entries[] = {
    {"CustNo", "Customer no.", 0.0, 0.0, "Cust. no", 21.2, 0.0, true},
    {"CompanyName", "Company", 74.1, 0.0, "Company", 87.9, 0.0},
    {"Reference", "Reference", 3.8, 4.7, "Reference", 21.4, 4.7},
    {"Phone", "Phone", 3.8, 10.8, "Phone", 21.4, 10.8},
    {"Mobile", "Mobile", 3.8, 15.5, "Mobile", 21.4, 15.5},
    {"Fax", "Fax", 3.8, 20.2, "Fax", 21.4, 20.2},
};

}  // namespace

TfmqrCustOutPhone::TfmqrCustOutPhone()
{
    documents::useDefaultPrinterPaper(m_report.page);
    documents::setUpRegisterList(m_report, QStringLiteral("Customers - phone list"), 10.6);
    // The lowest entry sits at 20.2, which leaves room inside the 26.5 band.
    documents::addEntries(*m_report.addBand(report::BandKind::Detail, 26.5, QStringLiteral("DetailBand1")), Entries);
}
