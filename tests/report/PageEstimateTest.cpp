// The pages a report expects from its row counts, against the pages it then fills.
#include "report/PageEstimate.h"
#include "report/DataSource.h"
#include "report/PreviewInterface.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace report;

namespace {

// A daybook's layout: a page header, a heading for each day and a line for each row.
struct DaysReport {
    // Two columns: a day number, and the text of the line.
    ListDataSource rows{{QStringLiteral("Day"), QStringLiteral("Line")}};
    Report report;

    // Row n gets day n × days / lines with integer division, spreading rows evenly over days 0 to
    // days − 1. For example, 3000 lines over 1000 days put three rows on each day. With days 1,
    // every row falls on day 0, so each of those cases has a single group.
    DaysReport(int lines, int days)
    {
        for (int n = 0; n < lines; ++n)
            rows.addRow({n * days / std::max(1, lines), QStringLiteral("Line %1").arg(n)});
        report.source = &rows;
        report.title = QStringLiteral("Days");
        report.page.margins = {25, 15, 10, 15};
        report.addBand(BandKind::PageHeader, 36);
        Band* day = report.addBand(BandKind::GroupHeader, 7.4);
        // The group header is keyed to the Day column whose numbers the constructor lays out.
        day->expressionField = QStringLiteral("Day");
        day->addDataText(QStringLiteral("day"), QStringLiteral("Day"), 0, 2);
        report.addBand(BandKind::Detail, 5.3)->addDataText(QStringLiteral("line"), QStringLiteral("Line"), 0, 0.5);
        report.addBand(BandKind::PageFooter, 8);
    }
};

// The cases range from an empty source through one long day to one day per line, so both detail
// lines and group headings drive the page count.
TEST(PageEstimate, TheRowAndGroupCountsGiveThePagesTheReportFills)
{
    const struct {
        int lines;
        int days;
    } cases[] = {{0, 0}, {10, 1}, {40, 1}, {2000, 1}, {2000, 50}, {3000, 1000}, {5000, 5000}};
    for (const auto& c : cases) {
        DaysReport r(c.lines, c.days);
        const int expected = estimatedPages(r.report, c.lines, c.days);
        ASSERT_TRUE(r.report.prepare());
        const int filled = r.report.printer().pageCount();
        // Allows a 2 % difference, never less than one page. For example, 150 filled pages allow
        // an error of 3, and 10 filled pages allow 1.
        EXPECT_LE(std::abs(expected - filled), std::max(1, filled / 50))
            << c.lines << " lines, " << c.days << " days: " << expected << " expected, " << filled << " filled";
    }
}

// The preview's watch hears the estimate before the first page, and can refuse the report.
TEST(PageEstimate, TheWatchHearsTheExpectedPagesFirstAndMayRefuse)
{
    // Writes the announced page count into the caller's int and answers begin with accepts; update
    // never stops the run.
    struct Watch : PreparationWatch {
        Watch(bool accepts, int& heard) : accepts(accepts), heard(heard) { }
        bool begin(int expected) override
        {
            heard = expected;
            return accepts;
        }
        bool update(int, int) override { return true; }
        bool accepts;
        int& heard;
    };
    // The watch it hands out refers to this preview's heard field, so the preview must outlive the
    // watch. Show only records the page count.
    struct Preview : PreviewInterface {
        void Show(std::shared_ptr<ReportPrinter> printer) override { shownPages = printer->pageCount(); }
        void ShowModal(std::shared_ptr<ReportPrinter> printer) override { Show(std::move(printer)); }
        std::unique_ptr<PreparationWatch> watchPreparation(const QString&) override
        {
            return std::make_unique<Watch>(accepts, heard);
        }
        bool accepts = true;
        int heard = -1;
        int shownPages = -1;
    };
    for (const bool accepts : {true, false}) {
        DaysReport r(400, 10);
        // The estimate given to expectedPages is the one the watch is expected to hear, as the
        // check below it compares.
        r.report.expectedPages = [&r] { return estimatedPages(r.report, 400, 10); };
        auto preview = std::make_shared<Preview>();
        preview->accepts = accepts;
        // preview() in this iteration is expected to go through the preview installed here.
        ScopedPreviewInterface scope(preview);
        EXPECT_EQ(r.report.preview(), accepts);
        EXPECT_EQ(preview->heard, estimatedPages(r.report, 400, 10));
        // A refused report is never shown, so shownPages keeps its starting -1, and the printer
        // ends with no pages.
        EXPECT_EQ(preview->shownPages, accepts ? r.report.printer().pageCount() : -1);
        EXPECT_EQ(r.report.printer().pageCount() > 0, accepts);
    }
}

}  // namespace
