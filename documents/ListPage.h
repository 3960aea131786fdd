#pragma once

#include <QString>

namespace report {
class Band;
class Report;
struct PageSetup;
}  // namespace report

// What the program's lists and reports share on their page.
namespace documents {

// The paper of the system's default printer, upright; A4 when there is no default printer
// or it names no paper.
void useDefaultPrinterPaper(report::PageSetup& page);

// The page of a report: upright on the default printer's paper, margins 25 mm left and
// 10 mm right, top and bottom from the printing settings; Arial 10; dates in the short
// date format; the page header also on the first page and the footer also on the last;
// printed also when there is nothing to list.
void setUpReportPage(report::Report& report, const QString& title);

// The title band of a list on its first page: 31.8 mm with a line along its bottom, the
// logotype of the data folder when it exists (stretched into 50.0 × 24.9 mm at 2.6 mm from
// the left, 4.0 mm from the top: "Logga"), the heading centred at 9.6 mm in Arial 12 bold
// ("qrlbHeading"), the company name against the right edge in Arial 12 at `companyTopMm`
// ("qrlbCompany") and the print date in the short date format against the right edge at
// 18.5 mm ("qrsdDate").
report::Band* addListTitleBand(report::Report& report, const QString& heading, double companyTopMm);

// The company's name in Arial 12 against the band's right edge ("qrlbCompany").
void addCompanyName(report::Band& band, double top);

}  // namespace documents
