#pragma once

// What the accounting reports share: page, header with period and page count, result.

#include "accounting/NoteSums.h"
#include "report/Band.h"

#include <QString>

namespace report {
class Label;
class Memo;
class Report;
class SystemData;
}  // namespace report

// What the accounting reports (accounting report, custom report, daybook, ledger) share:
// the header with the period and "Page n of N", the profit/loss figure and the preview.
// Their page is documents::setUpReportPage.
namespace accounting {

// The header of an accounting report, 31.8 mm with a line along its bottom: the logotype
// and the heading ("qrlbHeading") of documents::addReportHeading, an optional subheading
// centred at 10.0 mm ("qrlbSubheading"), the period "from - to" centred at 16.5 mm around
// the dash ("psqrlbFromDate", "qrlbDash", "psqrlbToDate"), and at the right the company,
// the print date and "Page n of N" of documents::addCompanyDateAndPage, N counted.
struct PeriodHeader {
    report::Band* band = nullptr;
    report::Label* psqrlbFromDate = nullptr;
    report::Label* psqrlbToDate = nullptr;
    report::SystemData* psqrlbPageAmount = nullptr;  // the page count, filled in after preparation

    // Writes the period's dates in the short date format.
    void setPeriod(Period period);
};
PeriodHeader addPeriodHeader(report::Report& report, report::BandKind kind, const QString& heading,
                             const QString& subheading = QString());

// The two lines in Arial 8 that remind the reader that this is not double-entry
// bookkeeping ("qrmmDisclaimer"), for a page footer.
report::Memo* addDisclaimer(report::Band& band, double left, double top, double width);

// The text a profit or loss shows on screen and on paper: the currency format with twelve
// significant digits; red below zero, else black.
QString profitLossText(core::Money amount);
void showProfitLoss(report::Label& label, core::Money amount);

// Lays the report out once (the header's page count is filled in on every page after the
// last has been laid out), then shows it in the preview until the user closes it.
void previewWithPageCount(report::Report& report, PeriodHeader& header);

}  // namespace accounting
