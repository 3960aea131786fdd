// The progress over a report's preparation for the preview: its steps, Cancel, and the
// question at the thousandth page.
#include "printing/PreparationProgress.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <gtest/gtest.h>

namespace {

class PreparationProgressTest : public ::testing::Test {
protected:
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
    platform::RecordingProgressService progress;
    platform::ScopedProgressService progressScope{progress};
};

TEST_F(PreparationProgressTest, AtTheThousandthPageItAsksOnceWhetherToGoOn)
{
    const struct {
        bool answer;
        bool goesOn;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        messages.shown.clear();
        messages.answers = {c.answer};
        printing::PreparationProgress watch(QStringLiteral("Daybook"));
        EXPECT_TRUE(watch.update(999, 40));
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(watch.update(1000, 41), c.goesOn);
        EXPECT_EQ(messages.texts(), QStringList{"The daybook has more than 1,000 pages. Prepare all of it?"});
        if (c.goesOn) {
            EXPECT_TRUE(watch.update(1500, 60));
            EXPECT_EQ(messages.shown.size(), 1);
        }
    }
}

// A report that expects more than a thousand pages is questioned before its first page;
// once answered, the thousandth page asks nothing more. An estimate below the limit may
// fall short, so the question at the thousandth page stays.
TEST_F(PreparationProgressTest, AReportExpectingMoreThanAThousandPagesIsQuestionedFirst)
{
    const struct {
        int expected;
        QList<bool> answers;
        bool begins;
        QStringList asked;  // before the first page, then by the thousandth
    } cases[] = {
        {7788, {true}, true, {"The daybook has 7,788 pages. Prepare it?"}},
        {7788, {false}, false, {"The daybook has 7,788 pages. Prepare it?"}},
        {1000, {true}, true, {"The daybook has more than 1,000 pages. Prepare all of it?"}},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        messages.answers = c.answers;
        printing::PreparationProgress watch(QStringLiteral("Daybook"));
        EXPECT_EQ(watch.begin(c.expected), c.begins) << c.expected;
        if (c.begins) {
            EXPECT_TRUE(watch.update(999, 40));
            EXPECT_TRUE(watch.update(1000, 41));
        }
        EXPECT_EQ(messages.texts(), c.asked) << c.expected;
    }
}

// Cancel in the dialog stops the report where it is: nothing is left to show.
TEST_F(PreparationProgressTest, CancelStopsTheReport)
{
    report::ListDataSource rows({QStringLiteral("Line")});
    for (int n = 0; n < 400; ++n)
        rows.addRow({QStringLiteral("Line %1").arg(n)});
    report::Report r;
    r.title = QStringLiteral("Lines");
    r.source = &rows;
    r.addBand(report::BandKind::Detail, 10)->addDataText(QStringLiteral("line"), QStringLiteral("Line"), 0, 0);

    progress.cancelAt = 50;  // percent of the rows
    printing::PreparationProgress watch(r.title);
    EXPECT_FALSE(r.prepare(&watch));
    EXPECT_EQ(r.printer().pageCount(), 0);
    EXPECT_EQ(progress.captions.first(), QStringLiteral("Preparing Lines"));
    EXPECT_EQ(progress.lastDone, 50);

    progress.cancelAt = -1;
    printing::PreparationProgress again(r.title);
    EXPECT_TRUE(r.prepare(&again));
    EXPECT_EQ(r.printer().pageCount(), 15);
    EXPECT_EQ(progress.lastDone, 100);
}

}  // namespace
