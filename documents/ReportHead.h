#pragma once

#include "report/Elements.h"

#include <QString>

namespace report {
class Band;
}  // namespace report

// The two ends of a report's page header (the accounting reports, the fixed-assets lists):
// at the left the logotype and the centred heading, at the right the company, the print date
// and "Page n of N". The middle (a period, a year) is the report's own.
namespace documents {

// A text in a box of its own at `left`, aligned in it.
template <class T>
T* placeInBox(T* text, double left, double width, report::Align alignment)
{
    text->left = left;
    text->width = width;
    text->alignment = alignment;
    return text;
}

// The logotype of the data folder when it exists ("Logga", 50.0 × 24.9 mm at 2.6, 4.0) and
// the heading centred at 4.0 mm in Arial 12 bold, named `name`.
report::Label* addReportHeading(report::Band& band, const QString& name, const QString& heading);

// At the right: the company name in Arial 12 at 4.0 mm ("qrlbCompany"), "Printed:" and the
// print date at 11.0 mm ("qrlbPrinted", "qrsdDate") and "Page" n "of" N at 17.5 mm
// ("qrlbPage", "qrsdPageNumber", "qrlbOf", "psqrlbPageAmount"), in fixed boxes wide enough
// for any short date and page count. N is counted while the pages are laid out
// (`pageCount`), or is a label the report writes after counting its pages (`pageAmount`).
struct PageOfPages {
    report::SystemData* pageCount = nullptr;
    report::Label* pageAmount = nullptr;
};
enum class PageTotal { Counted, Written };
PageOfPages addCompanyDateAndPage(report::Band& band, PageTotal total);

}  // namespace documents
