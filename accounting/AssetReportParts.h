#pragma once

// What the two fixed-assets printouts share.

#include "report/Elements.h"
#include "report/TextLayout.h"

#include <vector>

namespace report {
class Band;
class DataSource;
class Report;
}  // namespace report

// What the two fixed-assets printouts share: their page, their page header and the left
// part of their detail band, one asset's identity and start values.
namespace accounting {

// The report page of documents::setUpReportPage with 175 mm bands.
void setUpAssetsReport(report::Report& report, const QString& title);

// The page header, 31.8 mm with a line along its bottom: the logotype and the title "Fixed
// assets" ("qrlbTitle") of documents::addReportHeading, with `withYear` "Values year" and the
// year centred under it at 10.5 mm ("qrlbValuesYear", "psqrlbYear"), and at the right the
// company, the print date and "Page n of N" of documents::addCompanyDateAndPage, N written
// by the report after counting its pages.
struct AssetsPageHeader {
    report::Band* band = nullptr;
    report::Label* psqrlbYear = nullptr;
    report::Label* psqrlbPageAmount = nullptr;
};
AssetsPageHeader addAssetsPageHeader(report::Report& report, bool withYear);

// The value columns of the right part of a detail band: boxes whose right edges stand at
// 118, 147 and 175 mm, for the year, the depreciation and the rest value.
struct ValueColumn {
    double left;
    double width;
};
inline constexpr ValueColumn YearColumn{102, 16};
inline constexpr ValueColumn DepreciationColumn{120, 27};
inline constexpr ValueColumn RestColumn{148, 27};
// The top of the values under the column headings.
inline constexpr double ValuesTop = 4.5;

// A text right-aligned in a value column.
template <class T>
T* inColumn(T* text, ValueColumn column)
{
    text->left = column.left;
    text->width = column.width;
    text->alignment = report::Align::Right;
    return text;
}

// The left part of an asset's detail band: captions in Arial 8 at the left edge, values
// 45 mm in: "ID" with the ID in bold, "Description" with the description in bold (wrapping
// at 100 mm, growing the band), "Start year", "Depreciation schedule (years)" with "Years"
// and "Start value", 5 mm apart. The rows under the description move down by the lines it
// wraps onto, so nothing prints over it; placeRows() does that for the asset about to print.
class AssetIdentityPart {
public:
    explicit AssetIdentityPart(report::Band& detail);
    void placeRows(const report::DataSource& rows);

private:
    struct Row {
        report::Element* element;
        double top;
    };
    report::DataText* m_description = nullptr;
    std::vector<Row> m_below;
    report::FontCache m_fonts;
};

}  // namespace accounting
