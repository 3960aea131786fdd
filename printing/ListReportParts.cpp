/*
 * Builds the pieces the list reports share: paper taken from the default printer, and a title band
 * with an optional logo, a centred heading, the company name and the print date. The title band
 * also sets the report's date format, so it must be added before the report prints its dates.
 */
#include "printing/ListReportParts.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "report/Report.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrinterInfo>

namespace printing {

void useDefaultPrinterPaper(report::PageSetup& page)
{
    page.orientation = report::Orientation::Portrait;
    const QPageSize paper = QPrinterInfo::defaultPrinter().defaultPageSize();
    // An invalid page size, as when there is no default printer, is treated like A4.
    if (!paper.isValid() || paper.id() == QPageSize::A4) {
        page.paper = report::Paper::A4;
    } else if (paper.id() == QPageSize::Letter) {
        page.paper = report::Paper::Letter;
    } else {
        page.paper = report::Paper::Custom;
        // Any other paper is kept by its size in millimetres.
        page.customSizeMm = paper.size(QPageSize::Millimeter);
    }
}

report::Band* addListTitleBand(report::Report& r, const QString& heading, double companyTopMm)
{
    const core::StartupValues& values = core::startupValues();
    // The report's date format becomes the system short date, which the qrsdDate field uses when
    // it prints.
    r.dateFormat = core::systemFormats().shortDateFormat;

    report::Band* title = r.addBand(report::BandKind::Title, 31.8, QStringLiteral("TitleBand1"));
    title->frame.bottom = true;
    const QString logo = values.dataFolder + QStringLiteral("/Logo.bmp");
    // The picture is added only when the file exists; otherwise the band has no logo.
    if (QFileInfo::exists(logo))
        title->addPicture(QStringLiteral("Logga"), 2.6, 4.0, 50.0, 24.9)->load(logo);

    report::Label* headingLabel = title->addLabel(QStringLiteral("qrlbHeading"), heading, 0, 9.6);
    headingLabel->font = report::font(QStringLiteral("Arial"), 12, report::Bold);
    headingLabel->alignment = report::Align::Center;
    headingLabel->alignToBand = true;

    // The caller picks the company line's height through companyTopMm.
    report::Label* company = title->addLabel(QStringLiteral("qrlbCompany"), values.company.name, 0, companyTopMm);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;

    report::SystemData* date = title->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, 18.5);
    date->alignment = report::Align::Right;
    date->alignToBand = true;
    // Returned so that the caller can add more items to the band.
    return title;
}

}  // namespace printing
