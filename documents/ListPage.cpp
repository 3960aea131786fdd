/*
 * Lays out the page that the lists and reports share: paper taken from the default printer, the
 * margins, font and print flags of a report, and a first-page title band holding the logo, a
 * centred heading, the company name and the print date. Callers can prepare the page with
 * setUpReportPage and then add the band. addListTitleBand appends the band to the report and
 * returns it, so more elements can be placed on it.
 */
#include "documents/ListPage.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "documents/Logo.h"
#include "report/Report.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace documents {

void useDefaultPrinterPaper(report::PageSetup& page)
{
    page.orientation = report::Orientation::Portrait;
    const QPageSize paper = QPrinterInfo::defaultPrinter().defaultPageSize();
    // An invalid size, as from a missing default printer, falls back to A4 just as an explicit A4
    // paper does. Any size other than A4 or Letter is kept as a custom size in millimetres.
    if (!paper.isValid() || paper.id() == QPageSize::A4) {
        page.paper = report::Paper::A4;
    } else if (paper.id() == QPageSize::Letter) {
        page.paper = report::Paper::Letter;
    } else {
        page.paper = report::Paper::Custom;
        page.customSizeMm = paper.size(QPageSize::Millimeter);
    }
}

void setUpReportPage(report::Report& r, const QString& title)
{
    const core::StartupValues& values = core::startupValues();
    r.title = title;
    useDefaultPrinterPaper(r.page);
    // Margins in mm in the order left, top, right, bottom; only the top and bottom come from the
    // startup values.
    r.page.margins = {25, double(values.topMargin), 10, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Arial"), 10);
    r.dateFormat = core::systemFormats().shortDateFormat;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = true;
}

void addCompanyName(report::Band& band, double top)
{
    report::Label* company = band.addLabel(QStringLiteral("qrlbCompany"), core::startupValues().company.name, 0, top);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;
}

report::Band* addListTitleBand(report::Report& r, const QString& heading, double companyTopMm)
{
    // Set here as well, so a report set up without setUpReportPage, such as a register list, still
    // prints the date in the short format.
    r.dateFormat = core::systemFormats().shortDateFormat;

    report::Band* title = r.addBand(report::BandKind::Title, 31.8, QStringLiteral("TitleBand1"));
    title->frame.bottom = true;
    addLogo(*title, 2.6, 4.0, 50.0, 24.9);

    report::Label* headingLabel = title->addLabel(QStringLiteral("qrlbHeading"), heading, 0, 9.6);
    headingLabel->font = report::font(QStringLiteral("Arial"), 12, report::Bold);
    headingLabel->alignment = report::Align::Center;
    headingLabel->alignToBand = true;

    addCompanyName(*title, companyTopMm);

    report::SystemData* date = title->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, 18.5);
    date->alignment = report::Align::Right;
    date->alignToBand = true;
    return title;
}

}  // namespace documents
