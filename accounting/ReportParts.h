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
// their page, the header with the period and "Page n of N", the profit/loss figure and
// the preview.
namespace accounting {

// Upright on the default printer's paper, margins 25 mm left and 10 mm right, top and
// bottom from the printing settings; Arial 10.
void setUpReportPage(report::Report& report, const QString& title);

// The header of an accounting report, 31.8 mm with a line along its bottom: the logotype
// "Logo.bmp" of the data folder when it exists ("Logga", 50.0 × 24.9 mm at 2.6, 4.0), the
// heading centred at 4.0 mm in Arial 12 bold ("qrlbHeading"), an optional subheading
// centred at 10.0 mm ("qrlbSubheading"), the period "from - to" centred at 16.5 mm around
// the dash ("psqrlbFromDate", "qrlbDash", "psqrlbToDate"); at the right the company name
// in Arial 12 at 4.0 mm ("qrlbCompany"), "Printed:" and the print date at 11.0 mm
// ("qrlbPrinted", "qrsdDate") and "Page" n "of" N at 17.5 mm ("qrlbPage",
// "qrsdPageNumber", "qrlbOf", "psqrlbPageAmount").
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
