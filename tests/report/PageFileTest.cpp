// Page files: the prepared pages saved, cut to a range and joined, keeping order and looks.
#include "report/PageFile.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

using namespace report;

namespace {

// 105 × 149 pixels at half a pixel per mm covers an A4 page of 210 × 297 mm. The scale turns the
// image's logical dots per mm into 0.5 pixels per mm.
QImage render(const ReportPrinter& pages, int page)
{
    QImage image(105, 149, QImage::Format_RGB32);  // half a pixel per mm
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(0.5 / (image.logicalDpiX() / 25.4), 0.5 / (image.logicalDpiY() / 25.4));
    pages.renderPage(p, page);
    return image;
}

// Five pages, each with one big page number drawn on it, so pages look different.
struct FivePages {
    ListDataSource rows{{QStringLiteral("x")}};
    Report report;
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir already exists when this path is built
    // inside it.
    QString all = dir.filePath(QStringLiteral("all.pages"));

    // A 200 mm detail band with forceNewPage, one per row, gives five pages. The 60 mm footer
    // draws each page number in 120 pt bold, so pages differ visibly. The prepare result is not
    // checked here; the first test asserts the count of 5.
    FivePages()
    {
        Band* footer = report.addBand(BandKind::PageFooter, 60);
        SystemData* number = footer->addSystemData(QStringLiteral("n"), SystemDataKind::PageNumber, 0, 0);
        number->font = font(QStringLiteral("Arial"), 120, Bold);
        Band* detail = report.addBand(BandKind::Detail, 200);
        detail->forceNewPage = true;
        for (int i = 0; i < 5; ++i)
            rows.addRow({i});
        report.source = &rows;
        report.prepare();
        report.printer().savePages(all);
    }

    // Renders the fixture's own prepared page, as the reference that loaded, extracted and joined
    // pages must match pixel for pixel.
    QImage original(int page) const { return render(report.printer(), page); }
};

TEST(PageFiles, SavedPagesLoadWithTheirCountSizeAndLooks)
{
    FivePages five;
    ASSERT_EQ(five.report.printer().pageCount(), 5);
    ReportPrinter pages;
    ASSERT_TRUE(pages.loadPages(five.all));
    ASSERT_EQ(pages.pageCount(), 5);
    EXPECT_EQ(pages.status(), ReportPrinter::Status::Finished);
    // The default page size in mm, A4.
    EXPECT_EQ(pages.pageSizeMm(3), QSizeF(210, 297));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(render(pages, n), five.original(n)) << "page " << n;
    // Without distinct pages, the comparisons above could not tell one page from another.
    EXPECT_NE(five.original(1), five.original(2));
}

TEST(PageFiles, ExtractKeepsTheRangeInOrder)
{
    FivePages five;
    const QString part = five.dir.filePath(QStringLiteral("part.pages"));
    // Pages 2 to 3, inclusive and numbered from 1, give a two-page file that keeps their order.
    ASSERT_EQ(ExtractPages(five.all, part, 2, 3), 0);
    ReportPrinter pages;
    ASSERT_TRUE(pages.loadPages(part));
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(render(pages, 1), five.original(2));
    EXPECT_EQ(render(pages, 2), five.original(3));

    struct Case {
        int from, to, count;
    };
    // The part file is overwritten and reloaded for each case. A reversed range gives 0 pages. A
    // range past the end is clipped to pages 4 and 5. A start of 0 still yields page 1. INT_MIN
    // gives nothing. Each case returns 0, not an error.
    for (const Case c : {Case{3, 2, 0}, Case{4, 99, 2}, Case{0, 1, 1}, Case{INT_MIN, INT_MIN, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        ASSERT_EQ(ExtractPages(five.all, part, c.from, c.to), 0);
        ASSERT_TRUE(pages.loadPages(part));
        EXPECT_EQ(pages.pageCount(), c.count);
    }
}

TEST(PageFiles, JoinAppendsFilesInListOrderWithTheTotalCount)
{
    FivePages five;
    const QString first = five.dir.filePath(QStringLiteral("first.pages"));
    const QString second = five.dir.filePath(QStringLiteral("second.pages"));
    const QString joined = five.dir.filePath(QStringLiteral("joined.pages"));
    ASSERT_EQ(ExtractPages(five.all, first, 2, 3), 0);
    ASSERT_EQ(ExtractPages(five.all, second, 5, 5), 0);
    // Listing first twice appends it twice, so the expected order is 2, 3, 5, 2, 3.
    ASSERT_EQ(JoinPageFiles({first, second, first}, joined), 0);
    ReportPrinter pages;
    ASSERT_TRUE(pages.loadPages(joined));
    ASSERT_EQ(pages.pageCount(), 5);
    const int expected[] = {2, 3, 5, 2, 3};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(render(pages, n), five.original(expected[n - 1])) << "page " << n;
}

TEST(PageFiles, FailuresReturnTheirCodesAndWriteNothing)
{
    FivePages five;
    const QString target = five.dir.filePath(QStringLiteral("target.pages"));
    const QString missing = five.dir.filePath(QStringLiteral("missing.pages"));
    // An empty target gives -1 and an empty list gives -3; an unreadable source gives
    // PageFileUnreadable, and the target is never created.
    EXPECT_EQ(JoinPageFiles({five.all}, QString()), -1);
    EXPECT_EQ(JoinPageFiles({}, target), -3);
    EXPECT_EQ(JoinPageFiles({five.all, missing}, target), PageFileUnreadable);
    EXPECT_EQ(ExtractPages(five.all, QString(), 1, 2), -1);
    EXPECT_EQ(ExtractPages(missing, target, 1, 2), PageFileUnreadable);
    EXPECT_FALSE(QFile::exists(target));

    // The file now exists but holds no pages, so it must be rejected as unreadable, like a missing
    // file.
    QFile notPages(missing);
    ASSERT_TRUE(notPages.open(QIODevice::WriteOnly));
    notPages.write("not a page file");
    notPages.close();
    EXPECT_EQ(ExtractPages(missing, target, 1, 2), PageFileUnreadable);
    ReportPrinter pages;
    EXPECT_FALSE(pages.loadPages(missing));
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
