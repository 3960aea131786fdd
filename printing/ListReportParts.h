#pragma once

// The title band and paper that the program's list reports share.

#include <QString>

namespace report {
class Band;
class Report;
struct PageSetup;
}  // namespace report

namespace printing {

// Pieces the program's list reports share.

// The paper of the system's default printer, upright; A4 when there is no default printer
// or it names no paper.
void useDefaultPrinterPaper(report::PageSetup& page);

// The title band of a list on its first page: 31.8 mm with a line along its bottom, the
// logotype "Logo.bmp" of the data folder when it exists (stretched into 50.0 × 24.9 mm at
// 2.6 mm from the left, 4.0 mm from the top: "Logga"), the heading centred at 9.6 mm in
// Arial 12 bold ("qrlbHeading"), the company name against the right edge in Arial 12 at
// `companyTopMm` ("qrlbCompany") and the print date in the short date format against the
// right edge at 18.5 mm ("qrsdDate").
report::Band* addListTitleBand(report::Report& report, const QString& heading, double companyTopMm);

}  // namespace printing
