/*
 * Builds the two ends of a report's page header. At the left are the logo and the centred heading;
 * at the right are the company, the print date and the page-of-pages texts. Each text on the right
 * sits in a fixed box measured back from the band's right edge, so the layout follows the band
 * width.
 */
#include "documents/ReportHead.h"

#include "documents/ListPage.h"
#include "documents/Logo.h"
#include "report/Band.h"

namespace documents {

namespace {

// Top offsets in mm of the rows on the right; the heading shares the company's row.
constexpr double HeadingTop = 4.0;
constexpr double CompanyTop = 4.0;
constexpr double PrintedTop = 11.0;
constexpr double PageTop = 17.5;

}  // namespace

report::Label* addReportHeading(report::Band& band, const QString& name, const QString& heading)
{
    addLogo(band, 2.6, 4.0, 50.0, 24.9);
    report::Label* label = band.addLabel(name, heading, 0, HeadingTop);
    label->font = report::font(QStringLiteral("Arial"), 12, report::Bold);
    label->alignment = report::Align::Center;
    label->alignToBand = true;
    return label;
}

PageOfPages addCompanyDateAndPage(report::Band& band, PageTotal total)
{
    addCompanyName(band, CompanyTop);
    const double width = band.width();
    // With a band 175 mm wide the boxes run as follows: "Printed:" 130–150, date 151–175, "Page"
    // 136–156, number 156.5–162.5, "of" 162.5–167.5, total 168–175.
    placeInBox(band.addLabel(QStringLiteral("qrlbPrinted"), QStringLiteral("Printed:"), 0, PrintedTop), width - 45, 20,
               report::Align::Right);
    placeInBox(band.addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, PrintedTop), width - 24,
               24, report::Align::Left);
    placeInBox(band.addLabel(QStringLiteral("qrlbPage"), QStringLiteral("Page"), 0, PageTop), width - 39, 20,
               report::Align::Right);
    placeInBox(band.addSystemData(QStringLiteral("qrsdPageNumber"), report::SystemDataKind::PageNumber, 0, PageTop),
               width - 18.5, 6, report::Align::Center);
    placeInBox(band.addLabel(QStringLiteral("qrlbOf"), QStringLiteral("of"), 0, PageTop), width - 12.5, 5,
               report::Align::Center);
    PageOfPages page;
    // Both kinds of total share this one name, and only one of the two pointers in the result is
    // ever set.
    const QString name = QStringLiteral("psqrlbPageAmount");
    if (total == PageTotal::Counted)
        page.pageCount = placeInBox(band.addSystemData(name, report::SystemDataKind::PageCount, 0, PageTop), width - 7,
                                    7, report::Align::Left);
    else
        page.pageAmount = placeInBox(band.addLabel(name, QString(), 0, PageTop), width - 7, 7, report::Align::Left);
    return page;
}

}  // namespace documents
