// Real jobs through the CUPS queue ZoviduTestPrinter (scripts/setup-test-printer), whose
// device is a file: each job replaces /var/spool/zovidu-test/job.out with its PDF. The
// steps share that file, so they run in one test, under a lock against other test
// programs that print.
#include "PrintingFixtures.h"
#include "printing/PrintJob.h"
#include "support/PdfTools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLockFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace printingtest;

namespace {

const QString kQueue = QStringLiteral("ZoviduTestPrinter");
const QString kJobFile = QStringLiteral("/var/spool/zovidu-test/job.out");

QString pendingJobs()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

// Waits until the queue has finished every job and the job file is there.
::testing::AssertionResult jobArrived()
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (pendingJobs().isEmpty() && QFile::exists(kJobFile))
            return ::testing::AssertionSuccess();
        QThread::msleep(100);
    }
    return ::testing::AssertionFailure() << "no job arrived in " << kJobFile.toStdString()
                                         << "; pending: " << pendingJobs().toStdString();
}

::testing::AssertionResult noOldJob()
{
    if (QFile::exists(kJobFile) && !QFile::remove(kJobFile))
        return ::testing::AssertionFailure() << "cannot remove the last job file " << kJobFile.toStdString();
    return ::testing::AssertionSuccess();
}

TEST(CupsQueue, JobsArriveWithTheirPagesOnTheirOwnPaper)
{
    ASSERT_FALSE(QPrinterInfo::printerInfo(kQueue).isNull())
        << "the CUPS queue ZoviduTestPrinter is missing: run scripts/setup-test-printer";
    QLockFile lock(QDir::temp().filePath(QStringLiteral("zovidu-test-printer.lock")));
    lock.setStaleLockTime(0);
    ASSERT_TRUE(lock.tryLock(120000)) << "another test holds the print queue";

    PagedReport paged(3);
    {
        SCOPED_TRACE("whole report from the preview");
        ASSERT_TRUE(noOldJob());
        printThroughPreview(paged.report, allPages(kQueue));
        ASSERT_TRUE(jobArrived());
        const auto info = testsupport::pdfInfo(kJobFile);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->pages, 3);
        // A4 arrives as A4, not scaled onto the driver's Letter default.
        EXPECT_NEAR(info->pageSizePt.width(), 595, 1);
        EXPECT_NEAR(info->pageSizePt.height(), 842, 1);
        EXPECT_TRUE(testsupport::pdfText(kJobFile).contains(QStringLiteral("Page 3")));
        EXPECT_EQ(paged.afterPrintRuns, 1);
    }
    {
        // The US layouts are on letter paper; under an American locale too, the job must
        // carry letter, not the queue's default.
        SCOPED_TRACE("letter paper from the preview and as a page range");
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PagedReport letter(2);
        letter.report.page.paper = report::Paper::Letter;
        for (int fromPage : {0, 1}) {
            ASSERT_TRUE(noOldJob());
            if (fromPage == 0)
                printThroughPreview(letter.report, allPages(kQueue));
            else
                ASSERT_EQ(printing::printPreparedReport(letter.report.printer(), {kQueue, 1, 1, 2}, nullptr),
                          printing::PrintResult::Printed);
            ASSERT_TRUE(jobArrived());
            const auto info = testsupport::pdfInfo(kJobFile);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->pages, 2);
            EXPECT_NEAR(info->pageSizePt.width(), 612, 1) << "from page " << fromPage;
            EXPECT_NEAR(info->pageSizePt.height(), 792, 1) << "from page " << fromPage;
        }
        QLocale::setDefault(saved);
    }
    {
        SCOPED_TRACE("pages 2 to 3, two copies, one job");
        ASSERT_TRUE(noOldJob());
        ASSERT_EQ(printing::printPreparedReport(paged.report.printer(), {kQueue, 2, 2, 3}, nullptr),
                  printing::PrintResult::Printed);
        ASSERT_TRUE(jobArrived());
        const QStringList pages = testsupport::pdfPageTexts(kJobFile);
        ASSERT_EQ(pages.size(), 4);
        const int expected[] = {2, 3, 2, 3};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(expected[i]))) << pages[i].toStdString();
        EXPECT_EQ(paged.afterPrintRuns, 1);
    }
    {
        SCOPED_TRACE("whole report, two copies made by the driver");
        ASSERT_TRUE(noOldJob());
        ASSERT_EQ(printing::printPreparedReport(paged.report.printer(), {kQueue, 2, 0, 0}, nullptr),
                  printing::PrintResult::Printed);
        ASSERT_TRUE(jobArrived());
        // Two copies of three pages in one job: neither one copy nor copies of copies.
        EXPECT_EQ(testsupport::pdfInfo(kJobFile)->pages, 6);
        EXPECT_EQ(paged.afterPrintRuns, 2);
    }
}

}  // namespace
