/*
 * Builds the parts the fixed-assets reports share: the page setup, the page header band and the
 * left part of an asset's detail band, with every measure in millimetres. AssetIdentityPart puts
 * five caption and value pairs 5 mm apart, the description value wrapping. It keeps the rows below
 * the description with their designed tops. Before each asset prints, placeRows() lays out that
 * asset's description and pushes those rows down by its extra lines.
 */
#include "accounting/AssetReportParts.h"

#include "documents/ListPage.h"
#include "documents/ReportHead.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/Units.h"

namespace accounting {

namespace {

constexpr double BandWidth = 175;
constexpr double HeaderHeight = 31.8;
constexpr double YearTop = 10.5;

constexpr double ValueLeft = 45;
constexpr double DescriptionWidth = 55;
constexpr double RowStep = 5;

}  // namespace

void setUpAssetsReport(report::Report& r, const QString& title)
{
    documents::setUpReportPage(r, title);
    r.bandWidthMm = BandWidth;
}

AssetsPageHeader addAssetsPageHeader(report::Report& r, bool withYear)
{
    AssetsPageHeader header;
    report::Band* band = r.addBand(report::BandKind::PageHeader, HeaderHeight, QStringLiteral("PageHeaderBand1"));
    header.band = band;
    band->frame.bottom = true;

    documents::addReportHeading(*band, QStringLiteral("qrlbTitle"), QStringLiteral("Fixed assets"));
    if (withYear) {
        // The caption and the year lean against the middle from both sides.
        const double middle = r.bandWidth() / 2;
        documents::placeInBox(
            band->addLabel(QStringLiteral("qrlbValuesYear"), QStringLiteral("Values year"), 0, YearTop), 0, middle - 1,
            report::Align::Right);
        header.psqrlbYear = documents::placeInBox(band->addLabel(QStringLiteral("psqrlbYear"), QString(), 0, YearTop),
                                                  middle + 1, 20, report::Align::Left);
    }
    header.psqrlbPageAmount = documents::addCompanyDateAndPage(*band, documents::PageTotal::Written).pageAmount;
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
        // The first row, ID, gets a bold value. The second, the description, becomes the wrapping
        // value. The last three rows are kept in m_below with their tops of 10, 15 and 20 mm.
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
    // A one-line or empty description moves nothing. Example: three lines move the rows below down
    // by two line spacings, converted from layout units to millimetres.
    const int extraLines = std::max(0, int(block.lines.size()) - 1);
    const double shift = extraLines * report::unitsToMm(font.metrics.lineSpacing());
    for (const Row& row : m_below)
        row.element->top = row.top + shift;
}

}  // namespace accounting
