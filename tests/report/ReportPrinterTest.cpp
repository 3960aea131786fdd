// Preparing pages, the page-count pass, PDF export and printing the whole report again.
#include "report/ReportPrinter.h"
#include "report/DataSource.h"
#include "report/PreviewInterface.h"
#include "report/Report.h"
#include "support/PdfTools.h"

#include <QPrinter>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A list of numbered lines, 10 mm each: with the default margins 27 fit on an A4 page.
struct NumberedReport {
    // One column; 60 lines give three pages (27 + 27 + 6), and 30 lines give two (27 + 3).
    ListDataSource rows{{QStringLiteral("Line")}};
    Report report;
    int beforePrintRuns = 0;
    int afterPrintRuns = 0;

    explicit NumberedReport(int lines)
    {
        for (int n = 1; n <= lines; ++n)
            rows.addRow({QStringLiteral("Line %1").arg(n)});
        report.source = &rows;
        report.title = QStringLiteral("Numbered lines");
        report.addBand(BandKind::Detail, 10)->addDataText(QStringLiteral("line"), QStringLiteral("Line"), 0, 0);
        report.addBand(BandKind::PageFooter, 7)
            ->addSystemData(QStringLiteral("page"), SystemDataKind::PageNumber, 0, 0)
            ->prefix = QStringLiteral("Page ");
        // Both events capture this, so the counters belong to this object, which must stay in
        // place while the report runs.
        report.beforePrint = [this](Report&, bool&) { ++beforePrintRuns; };
        report.afterPrint = [this](Report&) { ++afterPrintRuns; };
    }
};

// A printer that writes a PDF file, as the "PDF file" entry of the printer list does.
struct PdfPrinter : QPrinter {
    // Writes to the given path as a PDF at high resolution.
    explicit PdfPrinter(const QString& path) : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(path);
    }
};

// Status is Idle before, Busy while bands print, and Finished after. There is one pageAvailable
// per page, the last one carrying 3, and progress ends at 100.
TEST(ReportPrinter, PreparingReportsBusyThenFinishedWithEveryPageAndFullProgress)
{
    NumberedReport numbered(60);
    ReportPrinter& pages = numbered.report.printer();
    EXPECT_EQ(pages.status(), ReportPrinter::Status::Idle);
    QSignalSpy status(&pages, &ReportPrinter::statusChanged);
    QSignalSpy available(&pages, &ReportPrinter::pageAvailable);
    QSignalSpy progress(&pages, &ReportPrinter::progressChanged);
    ReportPrinter::Status statusDuringRun = ReportPrinter::Status::Idle;
    // A band event is the only point here where the status can be read in the middle of a run.
    numbered.report.band(BandKind::Detail)->beforePrint = [&](Band&, bool&) { statusDuringRun = pages.status(); };

    ASSERT_TRUE(numbered.report.prepare());
    EXPECT_EQ(statusDuringRun, ReportPrinter::Status::Busy);
    EXPECT_EQ(pages.status(), ReportPrinter::Status::Finished);
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.title(), QStringLiteral("Numbered lines"));
    ASSERT_EQ(available.size(), 3);
    EXPECT_EQ(available.last().at(0).toInt(), 3);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    // Exactly two changes: to Busy, then to Finished.
    EXPECT_EQ(status.size(), 2);
    EXPECT_EQ(numbered.afterPrintRuns, 0);  // preparing is no printing
}

TEST(ReportPrinter, PageCountPassGivesTheCountForPageNOfN)
{
    NumberedReport numbered(60);
    Label* of = numbered.report.band(BandKind::PageFooter)->addLabel(QStringLiteral("of"), QString(), 30, 0);

    // countPages runs a full layout without keeping pages, leaving the count at 0 and the status
    // at Idle, so the caption can be filled before the real preparation.
    const int count = numbered.report.countPages();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(numbered.report.printer().pageCount(), 0);
    EXPECT_EQ(numbered.report.printer().status(), ReportPrinter::Status::Idle);

    of->caption = QStringLiteral("of %1").arg(count);
    ASSERT_TRUE(numbered.report.prepare());
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(numbered.report.printer().placement(page, QStringLiteral("page"))->text,
                  QStringLiteral("Page %1").arg(page));
        EXPECT_EQ(numbered.report.printer().placement(page, QStringLiteral("of"))->text, QStringLiteral("of 3"));
    }
}

// "of N" as the report's own page count: laid out once, filled in on every page (picture
// and placement) after the last page, and known when the report is printed again.
TEST(ReportPrinter, APageCountTextIsFilledInOnEveryPageOfOnePreparation)
{
    NumberedReport numbered(60);
    SystemData* of = numbered.report.band(BandKind::PageFooter)
                         ->addSystemData(QStringLiteral("of"), SystemDataKind::PageCount, 30, 0);
    of->prefix = QStringLiteral("of ");
    ASSERT_TRUE(numbered.report.prepare());
    EXPECT_EQ(numbered.beforePrintRuns, 1);
    ReportPrinter& pages = numbered.report.printer();
    ASSERT_EQ(pages.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const auto placed = pages.placement(page, QStringLiteral("of"));
        ASSERT_TRUE(placed) << page;
        EXPECT_EQ(placed->text, QStringLiteral("of 3"));
        EXPECT_NEAR(placed->rectMm.left(), numbered.report.page.margins.left + 30, 0.01);
        // The text was given room, although the count became known only after the last page.
        EXPECT_GT(placed->rectMm.width(), 1);
    }

    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    ASSERT_TRUE(pages.exportPdf(exported));
    const QStringList exportedTexts = testsupport::pdfPageTexts(exported);
    ASSERT_EQ(exportedTexts.size(), 3);
    for (const QString& text : exportedTexts)
        EXPECT_TRUE(text.contains(QStringLiteral("of 3"))) << text.toStdString();
    // The count is shared, but each page keeps its own number.
    EXPECT_TRUE(exportedTexts[1].contains(QStringLiteral("Page 2")));

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    PdfPrinter printer(printed);
    ASSERT_TRUE(numbered.report.print(printer));
    // value(2) is the third page; a missing page yields an empty string, so the check fails
    // instead of indexing out of range.
    EXPECT_TRUE(testsupport::pdfPageTexts(printed).value(2).contains(QStringLiteral("of 3")));
}

// A watch over the preparation sees each page and may stop it: no pages are then kept.
TEST(ReportPrinter, AWatchStopsAPreparation)
{
    // update returns false once two pages have been seen, which stops the preparation.
    struct StopAt : PreparationWatch {
        int pagesSeen = 0;
        bool update(int pages, int) override
        {
            pagesSeen = pages;
            return pages < 2;
        }
    } watch;
    NumberedReport numbered(200);
    EXPECT_FALSE(numbered.report.prepare(&watch));
    EXPECT_EQ(watch.pagesSeen, 2);
    EXPECT_EQ(numbered.report.printer().pageCount(), 0);
    // A stopped preparation keeps no pages and goes back to Idle.
    EXPECT_EQ(numbered.report.printer().status(), ReportPrinter::Status::Idle);
}

TEST(ReportPrinter, PdfExportHoldsTheSamePagesAndReadsBack)
{
    NumberedReport numbered(60);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
    ASSERT_TRUE(numbered.report.exportPdf(pdf));

    const auto info = testsupport::pdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 3);
    // A4 in points: 210 / 25.4 × 72 ≈ 595.3 and 297 / 25.4 × 72 ≈ 841.9.
    EXPECT_NEAR(info->pageSizePt.width(), 595.3, 0.5);  // A4
    EXPECT_NEAR(info->pageSizePt.height(), 841.9, 0.5);
    const QStringList pageTexts = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pageTexts.size(), 3);
    EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Line 1\n")));
    EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(pageTexts[2].contains(QStringLiteral("Line 60")));
    EXPECT_TRUE(pageTexts[2].contains(QStringLiteral("Page 3")));
    EXPECT_EQ(numbered.afterPrintRuns, 0);  // an export is no printing
    // Exporting prepares the report once, so the report's own event runs once.
    EXPECT_EQ(numbered.beforePrintRuns, 1);
}

TEST(ReportPrinter, LetterLandscapePagesKeepTheirPaper)
{
    NumberedReport numbered(3);
    numbered.report.page.paper = Paper::Letter;
    numbered.report.page.orientation = Orientation::Landscape;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
    ASSERT_TRUE(numbered.report.exportPdf(pdf));
    const auto info = testsupport::pdfInfo(pdf);
    ASSERT_TRUE(info);
    // Letter is 8.5 × 11 inches, so landscape gives 792 × 612 pt.
    EXPECT_NEAR(info->pageSizePt.width(), 792, 0.5);
    EXPECT_NEAR(info->pageSizePt.height(), 612, 0.5);
}

TEST(ReportPrinter, AfterPrintFiresOnlyWhenTheWholeReportIsPrinted)
{
    NumberedReport numbered(60);
    ASSERT_TRUE(numbered.report.prepare());
    QTemporaryDir dir;

    // Stored pages: printed as they are, no event.
    PdfPrinter range(dir.filePath(QStringLiteral("range.pdf")));
    // Printing a stored range sends pages 2 and 3 as they are and runs no report event.
    ASSERT_TRUE(numbered.report.printer().printPages(range, 2, 3));
    EXPECT_EQ(testsupport::pdfInfo(dir.filePath(QStringLiteral("range.pdf")))->pages, 2);
    EXPECT_EQ(numbered.beforePrintRuns, 1);
    EXPECT_EQ(numbered.afterPrintRuns, 0);

    // The whole report: run again, events and all, then after-print.
    PdfPrinter whole(dir.filePath(QStringLiteral("whole.pdf")));
    // printReport runs the report again, raising beforePrint a second time and afterPrint once,
    // while the stored pages remain unchanged.
    ASSERT_TRUE(numbered.report.printer().printReport(whole));
    EXPECT_EQ(numbered.beforePrintRuns, 2);
    EXPECT_EQ(numbered.afterPrintRuns, 1);
    const QStringList pageTexts = testsupport::pdfPageTexts(dir.filePath(QStringLiteral("whole.pdf")));
    ASSERT_EQ(pageTexts.size(), 3);
    EXPECT_TRUE(pageTexts[1].contains(QStringLiteral("Page 2")));
    EXPECT_EQ(numbered.report.printer().pageCount(), 3);  // the preview's pages stay as they were
}

TEST(ReportPrinter, PrintedPagesLookLikeThePreparedOnes)
{
    // Printing draws straight onto the printer; the preview and exports play the pictures.
    NumberedReport numbered(30);
    Band* detail = numbered.report.band(BandKind::Detail);
    DataText* right = detail->addDataText(QStringLiteral("right"), QStringLiteral("Line"), 0, 2);
    right->alignToBand = true;
    right->alignment = Align::Right;
    right->font = font(QStringLiteral("Times New Roman"), 14, Bold | Italic);
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(numbered.report.exportPdf(exported));
    PdfPrinter printer(printed);
    ASSERT_TRUE(numbered.report.print(printer));

    const QList<testsupport::PdfWord> expected = testsupport::pdfWords(exported);
    const QList<testsupport::PdfWord> actual = testsupport::pdfWords(printed);
    // Thirty lines, each printed twice, plus the footers, give well over 100 words, so an empty
    // extraction cannot pass the per-word checks.
    ASSERT_GT(expected.size(), 100);
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].page, expected[i].page);
        EXPECT_EQ(actual[i].text, expected[i].text);
        // Each word of the printed PDF must sit within 0.05 pt of the same word in the exported
        // one.
        EXPECT_NEAR(actual[i].boxPt.left(), expected[i].boxPt.left(), 0.05);
        EXPECT_NEAR(actual[i].boxPt.top(), expected[i].boxPt.top(), 0.05);
        EXPECT_NEAR(actual[i].boxPt.right(), expected[i].boxPt.right(), 0.05);
    }
    // And where the layout put them: the right-aligned text ends at the band's right edge.
    const auto lastRight = std::find_if(expected.rbegin(), expected.rend(),
                                        [](const testsupport::PdfWord& w) { return w.text == QStringLiteral("30"); });
    ASSERT_NE(lastRight, expected.rend());
    // The band's right edge is 210 − 10 = 200 mm, which is 200 / 25.4 × 72 ≈ 566.9 pt.
    EXPECT_NEAR(lastRight->boxPt.right(), 200 / 25.4 * 72, 0.5);
}

TEST(ReportPrinter, FailedPrintingRaisesNoAfterPrint)
{
    NumberedReport numbered(5);
    // The output folder does not exist, so printing fails, and afterPrint must not run.
    PdfPrinter unwritable(QStringLiteral("/nonexistent-folder/x.pdf"));
    EXPECT_FALSE(numbered.report.print(unwritable));
    EXPECT_EQ(numbered.afterPrintRuns, 0);

    // A report that cancels itself in beforePrint also prints nothing, and likewise raises no
    // afterPrint.
    numbered.report.beforePrint = [](Report&, bool& print) { print = false; };
    QTemporaryDir dir;
    PdfPrinter cancelled(dir.filePath(QStringLiteral("c.pdf")));
    EXPECT_FALSE(numbered.report.print(cancelled));
    EXPECT_EQ(numbered.afterPrintRuns, 0);
}

TEST(ReportPrinter, PagesOutliveTheirReportAndThenPrintAsStored)
{
    std::shared_ptr<ReportPrinter> pages;
    {
        NumberedReport numbered(30);
        ASSERT_TRUE(numbered.report.prepare());
        // The shared pointer keeps the pages alive after the report and its fixture are destroyed
        // at the end of the block.
        pages = numbered.report.sharedPrinter();
    }
    EXPECT_EQ(pages->report(), nullptr);
    QTemporaryDir dir;
    PdfPrinter printer(dir.filePath(QStringLiteral("kept.pdf")));
    // With no report left, printReport prints the stored pages: two for 30 lines.
    ASSERT_TRUE(pages->printReport(printer));
    EXPECT_EQ(testsupport::pdfInfo(dir.filePath(QStringLiteral("kept.pdf")))->pages, 2);
}

}  // namespace
