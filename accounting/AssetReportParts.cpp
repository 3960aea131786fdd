#include "accounting/AssetReportParts.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "printing/ListReportParts.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/Units.h"

#include <QFileInfo>

namespace accounting {

namespace {

constexpr double BandWidth = 175;
constexpr double HeaderHeight = 31.8;
constexpr double TitleTop = 4.0;
constexpr double YearTop = 10.5;
constexpr double CompanyTop = 4.0;
constexpr double PrintedTop = 11.0;
constexpr double PageTop = 17.5;

constexpr double ValueLeft = 45;
constexpr double DescriptionWidth = 55;
constexpr double RowStep = 5;

template <class T>
T* boxed(T* element, double left, double width, report::Align alignment)
{
    element->left = left;
    element->width = width;
    element->alignment = alignment;
    return element;
}

}  // namespace

void setUpAssetsReport(report::Report& r, const QString& title)
{
    const core::StartupValues& values = core::startupValues();
    r.title = title;
    printing::useDefaultPrinterPaper(r.page);
    r.page.margins = {25, double(values.topMargin), 10, double(values.bottomMargin)};
    r.bandWidthMm = BandWidth;
    r.font = report::font(QStringLiteral("Arial"), 10);
    r.dateFormat = core::systemFormats().shortDateFormat;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = true;
}

AssetsPageHeader addAssetsPageHeader(report::Report& r, bool withYear)
{
    const core::StartupValues& values = core::startupValues();
    AssetsPageHeader header;
    report::Band* band = r.addBand(report::BandKind::PageHeader, HeaderHeight, QStringLiteral("PageHeaderBand1"));
    header.band = band;
    band->frame.bottom = true;
    const double width = r.bandWidth();

    const QString logo = values.dataFolder + QStringLiteral("/Logo.bmp");
    if (QFileInfo::exists(logo))
        band->addPicture(QStringLiteral("Logga"), 2.6, 4.0, 50.0, 24.9)->load(logo);

    report::Label* title = band->addLabel(QStringLiteral("qrlbTitle"), QStringLiteral("Fixed assets"), 0, TitleTop);
    title->font = report::font(QStringLiteral("Arial"), 12, report::Bold);
    title->alignment = report::Align::Center;
    title->alignToBand = true;
    if (withYear) {
        // The caption and the year lean against the middle from both sides.
        const double middle = width / 2;
        boxed(band->addLabel(QStringLiteral("qrlbValuesYear"), QStringLiteral("Values year"), 0, YearTop), 0,
              middle - 1, report::Align::Right);
        header.psqrlbYear = boxed(band->addLabel(QStringLiteral("psqrlbYear"), QString(), 0, YearTop), middle + 1, 20,
                                  report::Align::Left);
    }

    report::Label* company = band->addLabel(QStringLiteral("qrlbCompany"), values.company.name, 0, CompanyTop);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;

    // Fixed boxes at the right edge, wide enough for any short date and page count.
    boxed(band->addLabel(QStringLiteral("qrlbPrinted"), QStringLiteral("Printed:"), 0, PrintedTop), width - 45, 20,
          report::Align::Right);
    boxed(band->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, PrintedTop), width - 24, 24,
          report::Align::Left);
    boxed(band->addLabel(QStringLiteral("qrlbPage"), QStringLiteral("Page"), 0, PageTop), width - 39, 20,
          report::Align::Right);
    boxed(band->addSystemData(QStringLiteral("qrsdPageNumber"), report::SystemDataKind::PageNumber, 0, PageTop),
          width - 18.5, 6, report::Align::Center);
    boxed(band->addLabel(QStringLiteral("qrlbOf"), QStringLiteral("of"), 0, PageTop), width - 12.5, 5,
          report::Align::Center);
    header.psqrlbPageAmount = boxed(band->addLabel(QStringLiteral("psqrlbPageAmount"), QString(), 0, PageTop),
                                    width - 7, 7, report::Align::Left);
    return header;
}

AssetIdentityPart::AssetIdentityPart(report::Band& detail)
{
    const QFont caption = report::font(QStringLiteral("Arial"), 8);
    const QFont bold = report::font(QStringLiteral("Arial"), 10, report::Bold);
    const struct {
        const char* name;
        const char* caption;
        const char* field;
    } rows[] = {{"ID", "ID", "ID"},
                {"Description", "Description", "Description"},
                {"StartYear", "Start year", "Start year"},
                {"Years", "Depreciation schedule (years)", "Years"},
                {"StartValue", "Start value", "Start value"}};
    double top = 0;
    for (const auto& row : rows) {
        report::Label* label =
            detail.addLabel(QStringLiteral("qrlb%1").arg(QLatin1String(row.name)), QLatin1String(row.caption), 0, top);
        label->font = caption;
        report::DataText* value = detail.addDataText(QStringLiteral("qrdb%1").arg(QLatin1String(row.name)),
                                                     QLatin1String(row.field), ValueLeft, top);
        if (top == 0) {
            value->font = bold;
        } else if (!m_description) {
            value->font = bold;
            value->width = DescriptionWidth;
            value->wordWrap = true;
            value->autoStretch = true;
            m_description = value;
        } else {
            m_below.push_back({label, top});
            m_below.push_back({value, top});
        }
        top += RowStep;
    }
}

void AssetIdentityPart::placeRows(const report::DataSource& rows)
{
    const report::FontCache::Entry& font = m_fonts.get(*m_description->font);
    const report::TextBlock block =
        report::layoutText(rows.text(m_description->field), font, report::mmToUnits(m_description->width));
    const int extraLines = std::max(0, int(block.lines.size()) - 1);
    const double shift = extraLines * report::unitsToMm(font.metrics.lineSpacing());
    for (const Row& row : m_below)
        row.element->top = row.top + shift;
}

}  // namespace accounting
