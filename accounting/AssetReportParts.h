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

// Upright on the default printer's paper (A4 when it names none), 175 mm bands between
// margins of 25 mm left and 10 mm right, top and bottom from the printing settings; Arial
// 10; the header on every page; printed also without assets.
void setUpAssetsReport(report::Report& report, const QString& title);

// The page header, 31.8 mm with a line along its bottom: the logotype "Logo.bmp" of the
// data folder when it exists ("Logga", 50.0 × 24.9 mm at 2.6, 4.0), the title "Fixed assets"
// centred at 4.0 mm in Arial 12 bold ("qrlbTitle"), with `withYear` "Values year" and the
// year centred under it at 10.5 mm ("qrlbValuesYear", "psqrlbYear"); at the right the
// company name in Arial 12 at 4.0 mm ("qrlbCompany"), "Printed:" and the print date at
// 11.0 mm ("qrlbPrinted", "qrsdDate") and "Page" n "of" N at 17.5 mm ("qrlbPage",
// "qrsdPageNumber", "qrlbOf", "psqrlbPageAmount").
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
