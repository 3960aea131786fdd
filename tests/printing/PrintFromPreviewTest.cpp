// Printing from the preview through the printer dialog to the "PDF file" entry: the whole
// report runs again and raises after-print; a page range prints the stored pages.
#include "PrintingFixtures.h"
#include "platform/Messages.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printingtest;

namespace {

// The printer-list entry that writes a PDF file. The same text names the printer in the failure
// message.
const QString kPdfFile = QStringLiteral("PDF file");

// Points the temporary folder of the process at a folder of its own while it lives.
class ScopedTempFolder {
public:
    // m_dir is declared first, so it is created under the old temporary folder. m_old is read in
    // the initializer list, before TMPDIR is repointed.
    ScopedTempFolder() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~ScopedTempFolder()
    {
        // isNull tells an unset variable from an empty one, so an unset TMPDIR is unset again
        // rather than left empty.
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    // An empty list means the print left nothing behind in the temporary folder.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST(PrintFromPreview, WholeReportToAPdfFileCountsAsPrinting)
{
    PagedReport paged(3);
    QTemporaryDir out;
    const QString chosen = out.filePath(QStringLiteral("invoice"));  // the suffix is added
    // The 1 means the file name was asked for exactly once.
    EXPECT_EQ(printThroughPreview(paged.report, allPages(kPdfFile), chosen), 1);

    // The printing code adds the .pdf suffix to the chosen name.
    const QString pdf = chosen + QStringLiteral(".pdf");
    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("Page %1").arg(n))) << pages[n - 1].toStdString();
    EXPECT_EQ(paged.beforePrintRuns, 2);  // the preview, then the print
    EXPECT_EQ(paged.afterPrintRuns, 1);
    // The printer picked in the dialog is stored in the report printer, not only used for this
    // job.
    EXPECT_EQ(paged.report.printer().printerName(), kPdfFile);  // the report printer keeps the choice
}

TEST(PrintFromPreview, PagesTwoToThreeTimesTwoPrintCollatedInOneJobAndLeaveNoTemporaryFiles)
{
    PagedReport paged(5);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("range.pdf"));
    // Any temporary file the range print writes lands in this folder, where entries() can see it.
    ScopedTempFolder temp;
    printThroughPreview(paged.report, pageRange(kPdfFile, QStringLiteral("2"), QStringLiteral("3"), 2), pdf);

    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 4);
    // Collated output runs 2, 3, 2, 3, not 2, 2, 3, 3.
    const int expected[] = {2, 3, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Record %1").arg(expected[i]))) << pages[i].toStdString();
    EXPECT_EQ(paged.beforePrintRuns, 1);  // stored pages: the report did not run again
    EXPECT_EQ(paged.afterPrintRuns, 0);
    EXPECT_EQ(temp.entries(), QStringList());
}

TEST(PrintFromPreview, CopiesOnADriverOfSinglePrintoutsRunTheReportOncePerCopy)
{
    PagedReport paged(2);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("copies.pdf"));
    EXPECT_EQ(printThroughPreview(paged.report, allPages(kPdfFile, 3), pdf), 1);
    EXPECT_EQ(paged.afterPrintRuns, 3);
    // Four runs: one for the preview and three for the prints, one per copy, with after-print
    // raised each time.
    EXPECT_EQ(paged.beforePrintRuns, 4);
    // Each job writes the file anew: it holds one copy.
    EXPECT_EQ(testsupport::pdfInfo(pdf)->pages, 2);
}

TEST(PrintFromPreview, AbortACancelledFileNameOrAnEmptyRangePrintNothing)
{
    struct Case {
        const char* what;
        PrintChoice choice;
        std::optional<QString> answer;
        int asked;
    };
    platform::RecordingMessageService messages;  // the empty range says so
    platform::ScopedMessageService scoped(messages);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("never.pdf"));
    // Abort never reaches the file question, so it is asked 0 times. A nullopt answer cancels
    // after one question. The range 4 to 2 selects nothing and is not asked about.
    const Case cases[] = {
        {"abort", aborted(kPdfFile), pdf, 0},
        {"no file name", allPages(kPdfFile), std::nullopt, 1},
        {"to below from", pageRange(kPdfFile, QStringLiteral("4"), QStringLiteral("2")), pdf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagedReport paged(5);
        EXPECT_EQ(printThroughPreview(paged.report, c.choice, c.answer), c.asked);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(paged.afterPrintRuns, 0);
        // In every case the single before-print run is the preview's.
        EXPECT_EQ(paged.beforePrintRuns, 1);
    }
    // Abort leaves the report printer's choice as it was.
    PagedReport paged(1);
    paged.report.printer().setPrinterName(QStringLiteral("Somewhere"));
    printThroughPreview(paged.report, aborted(kPdfFile), pdf);
    EXPECT_EQ(paged.report.printer().printerName(), QStringLiteral("Somewhere"));
}

TEST(PrintFromPreview, ARangeThatSelectsNoPageSaysSo)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    // The first range runs backwards; the second lies wholly beyond the three pages.
    const std::pair<const char*, const char*> ranges[] = {{"3", "1"}, {"4", "9"}};
    for (const auto& [from, to] : ranges) {
        // Clearing the messages for each range makes the count below cover only this range's
        // warning.
        messages.clear();
        PagedReport paged(3);
        printThroughPreview(paged.report, pageRange(kPdfFile, QLatin1String(from), QLatin1String(to)), {});
        ASSERT_EQ(messages.shown.size(), 1) << from << " to " << to;
        EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Pages %1 to %2 select no page of this report (it has 3). "
                                 "Nothing was printed.")
                      .arg(QLatin1String(from), QLatin1String(to)));
    }
}

TEST(PrintFromPreview, AFailedPrintIsReportedAndRaisesNoAfterPrint)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    PagedReport paged(2);
    // The folder does not exist, so writing the file fails.
    printThroughPreview(paged.report, allPages(kPdfFile), QStringLiteral("/nonexistent-folder/x.pdf"));
    EXPECT_EQ(paged.afterPrintRuns, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    // The message names the printer entry, not the file path.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The report could not be printed on PDF file."));
}

}  // namespace
