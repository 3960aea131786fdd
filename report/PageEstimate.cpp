#include "report/PageEstimate.h"

#include "report/Report.h"

#include <algorithm>

namespace report {

namespace {

double heightOf(const Band* band) { return band && band->enabled ? band->height : 0; }

}  // namespace

int estimatedPages(const Report& report, int detailRows, int groupHeaders)
{
    const double detail = heightOf(report.band(BandKind::Detail));
    const double group = heightOf(report.band(BandKind::GroupHeader));
    const double top = report.page.margins.top + heightOf(report.band(BandKind::PageHeader))
        + heightOf(report.band(BandKind::ColumnHeader));
    const double bottom =
        report.page.sizeMm().height() - report.page.margins.bottom - heightOf(report.band(BandKind::PageFooter));
    // The bands are stacked as a run stacks them, the groups spread evenly over the rows: a
    // band that does not fit goes to the next page, unless the page holds no other yet. Only
    // additions, so a million rows take a millisecond or two.
    int pages = 1;
    double y = top + heightOf(report.band(BandKind::Title));
    bool bodyPrinted = false;
    auto place = [&](double height) {
        if (height <= 0)
            return;
        if (bodyPrinted && y + height > bottom + 1e-6) {
            ++pages;
            y = top;
        }
        y += height;
        bodyPrinted = true;
    };
    const qint64 rows = std::max(0, detailRows);
    const qint64 groups = std::min<qint64>(std::max(0, groupHeaders), std::max<qint64>(rows, 1));
    qint64 groupsPlaced = 0;
    for (qint64 row = 0; row < std::max<qint64>(rows, groups); ++row) {
        if (groupsPlaced < groups && (rows == 0 || row * groups / rows >= groupsPlaced)) {
            place(group);
            ++groupsPlaced;
        }
        if (row < rows)
            place(detail);
    }
    place(heightOf(report.band(BandKind::Summary)));
    return pages;
}

}  // namespace report
