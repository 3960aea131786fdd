#include "accounting/ReportParts.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "printing/ListReportParts.h"
#include "report/Report.h"

#include <QFileInfo>

namespace accounting {

namespace {

constexpr double HeaderHeight = 31.8;
constexpr double HeadingTop = 4.0;
constexpr double SubheadingTop = 10.0;
constexpr double PeriodTop = 16.5;
constexpr double CompanyTop = 4.0;
constexpr double PrintedTop = 11.0;
constexpr double PageTop = 17.5;

report::Label* centred(report::Band& band, const QString& name, const QString& caption, double top)
{
    report::Label* label = band.addLabel(name, caption, 0, top);
    label->alignment = report::Align::Center;
    label->alignToBand = true;
    return label;
}

// A text in a box of its own, aligned in it.
template <class T>
T* boxed(T* element, double width, report::Align alignment)
{
    element->width = width;
    element->alignment = alignment;
    return element;
}

}  // namespace

void setUpReportPage(report::Report& r, const QString& title)
{
    const core::StartupValues& values = core::startupValues();
    r.title = title;
    printing::useDefaultPrinterPaper(r.page);
    r.page.margins = {25, double(values.topMargin), 10, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Arial"), 10);
    r.dateFormat = core::systemFormats().shortDateFormat;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = true;
}

PeriodHeader addPeriodHeader(report::Report& r, report::BandKind kind, const QString& heading,
                             const QString& subheading)
{
    const core::StartupValues& values = core::startupValues();
    PeriodHeader header;
    report::Band* band =
        r.addBand(kind, HeaderHeight,
                  kind == report::BandKind::Title ? QStringLiteral("TitleBand1") : QStringLiteral("PageHeaderBand1"));
    header.band = band;
    band->frame.bottom = true;
    const double width = r.bandWidth();

    const QString logo = values.dataFolder + QStringLiteral("/Logo.bmp");
    if (QFileInfo::exists(logo))
        band->addPicture(QStringLiteral("Logga"), 2.6, 4.0, 50.0, 24.9)->load(logo);

    centred(*band, QStringLiteral("qrlbHeading"), heading, HeadingTop)->font =
        report::font(QStringLiteral("Arial"), 12, report::Bold);
    if (!subheading.isEmpty())
        centred(*band, QStringLiteral("qrlbSubheading"), subheading, SubheadingTop);

    // The dash stands in the middle; the dates lean against it.
    const double middle = width / 2;
    header.psqrlbFromDate = boxed(band->addLabel(QStringLiteral("psqrlbFromDate"), QString(), 0, PeriodTop), middle - 3,
                                  report::Align::Right);
    boxed(band->addLabel(QStringLiteral("qrlbDash"), QStringLiteral("-"), middle - 3, PeriodTop), 6,
          report::Align::Center);
    header.psqrlbToDate = band->addLabel(QStringLiteral("psqrlbToDate"), QString(), middle + 3, PeriodTop);

    report::Label* company = band->addLabel(QStringLiteral("qrlbCompany"), values.company.name, 0, CompanyTop);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;

    // Fixed boxes at the right edge, wide enough for any short date and page number.
    boxed(band->addLabel(QStringLiteral("qrlbPrinted"), QStringLiteral("Printed:"), width - 45, PrintedTop), 20,
          report::Align::Right);
    boxed(band->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, width - 24, PrintedTop), 24,
          report::Align::Left);
    boxed(band->addLabel(QStringLiteral("qrlbPage"), QStringLiteral("Page"), width - 39, PageTop), 20,
          report::Align::Right);
    boxed(band->addSystemData(QStringLiteral("qrsdPageNumber"), report::SystemDataKind::PageNumber, width - 18.5,
                              PageTop),
          6, report::Align::Center);
    boxed(band->addLabel(QStringLiteral("qrlbOf"), QStringLiteral("of"), width - 12.5, PageTop), 5,
          report::Align::Center);
    header.psqrlbPageAmount = boxed(
        band->addSystemData(QStringLiteral("psqrlbPageAmount"), report::SystemDataKind::PageCount, width - 7, PageTop),
        7, report::Align::Left);
    return header;
}

void PeriodHeader::setPeriod(Period period)
{
    psqrlbFromDate->caption = core::formatDate(period.from);
    psqrlbToDate->caption = core::formatDate(period.to);
}

report::Memo* addDisclaimer(report::Band& band, double left, double top, double width)
{
    report::Memo* memo = band.addMemo(QStringLiteral("qrmmDisclaimer"), left, top, width, 0);
    memo->lines = {QStringLiteral("Please keep in mind that this is not double-entry bookkeeping and the "),
                   QStringLiteral("balance sheet might not be reconciled with the balance of profits and gains.")};
    memo->font = report::font(QStringLiteral("Arial"), 8);
    return memo;
}

QString profitLossText(core::Money amount) { return core::formatCurrency(amount, 12); }

void showProfitLoss(report::Label& label, core::Money amount)
{
    label.caption = profitLossText(amount);
    label.color = amount < core::Money() ? QColor(Qt::red) : QColor(Qt::black);
}

void previewWithPageCount(report::Report& r, PeriodHeader&) { r.previewModal(); }

}  // namespace accounting
