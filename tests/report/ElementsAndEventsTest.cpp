// Texts, memos, pictures and the print events that switch elements off or move them.
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "report/TextLayout.h"
#include "report/Units.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Measures the line spacing of unitFont(f) and converts it with unitsToMm, so the result is in the
// same millimetres as the placements and can be used as the height of one memo line.
double lineSpacingMm(const QFont& f) { return unitsToMm(QFontMetricsF(unitFont(f)).lineSpacing()); }

// Two records run through one detail band 10 mm high: "Mr Smith" and an empty reference. The
// band's event decides per record whether the caption shows and which caption and position the
// "kind" label gets. So the first record yields "Invoice" at x 114.7, and the second yields
// "Receipt" at x 11.0 with no caption.
TEST(ReportEvents, BeforePrintSwitchesElementsOffChangesTextsAndMovesThem)
{
    ListDataSource rows({QStringLiteral("Reference")});
    rows.addRow({QStringLiteral("Mr Smith")});
    rows.addRow({QString()});
    Report r;
    r.source = &rows;
    Band* detail = r.addBand(BandKind::Detail, 10);
    Label* caption = detail->addLabel(QStringLiteral("caption"), QStringLiteral("Your reference:"), 0, 1);
    DataText* value = detail->addDataText(QStringLiteral("value"), QStringLiteral("Reference"), 26.5, 1);
    Label* kind = detail->addLabel(QStringLiteral("kind"), QStringLiteral("INVOICE"), 114.7, 2.2);
    // Runs before each detail band is printed and reads the field through rows.text, so it relies
    // on the source standing on the record being printed. The captions it sets replace "INVOICE",
    // so no placement carries that text.
    detail->beforePrint = [&](Band&, bool&) {
        const bool empty = rows.text(QStringLiteral("Reference")).isEmpty();
        caption->enabled = !empty;
        // Each call writes the enabled flag, caption and position in both branches, so the outcome
        // for one record does not depend on what the previous record set.
        kind->caption = empty ? QStringLiteral("Receipt") : QStringLiteral("Invoice");
        kind->moveTo(empty ? 11.0 : 114.7, 2.2);
    };
    ASSERT_TRUE(r.prepare());
    const ReportPrinter& pages = r.printer();

    const QList<Placement> captions = pages.placementsNamed(QStringLiteral("caption"));
    ASSERT_EQ(captions.size(), 1);  // the second record switched it off
    // The expected values put the page's default left and top margins at 10 mm, so the caption
    // sits at 10 plus its y of 1.
    EXPECT_NEAR(captions[0].rectMm.top(), 10 + 1, 1e-6);
    const QList<Placement> values = pages.placementsNamed(QStringLiteral("value"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].text, QStringLiteral("Mr Smith"));
    EXPECT_EQ(values[1].text, QString());
    const QList<Placement> kinds = pages.placementsNamed(QStringLiteral("kind"));
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].text, QStringLiteral("Invoice"));
    // 10 mm left margin plus the label's x of 114.7.
    EXPECT_NEAR(kinds[0].rectMm.left(), 10 + 114.7, 1e-6);
    EXPECT_EQ(kinds[1].text, QStringLiteral("Receipt"));
    EXPECT_NEAR(kinds[1].rectMm.left(), 10 + 11.0, 1e-6);
    // The second record's band starts at 20: the 10 mm top margin plus the first record's 10 mm
    // band.
    EXPECT_NEAR(kinds[1].rectMm.top(), 20 + 2.2, 1e-6);
    (void)value;
}

// A title band whose event clears print takes no room at all. A report whose own event clears
// print ends prepare with false after one call, keeps no pages, and still reports Finished.
TEST(ReportEvents, ABandThatSaysNotToPrintTakesNoRoomAndTheReportCanCancelItself)
{
    Report r;
    Band* title = r.addBand(BandKind::Title, 30, QStringLiteral("Title"));
    title->beforePrint = [](Band&, bool& print) { print = false; };
    r.addBand(BandKind::Summary, 10, QStringLiteral("Summary"))
        ->addLabel(QStringLiteral("total"), QStringLiteral("T"), 0, 0);
    ASSERT_TRUE(r.prepare());
    // 10.0 is the top margin alone; if the suppressed title still took its 30 mm, the summary
    // label would start at 40.
    EXPECT_NEAR(r.printer().placement(1, QStringLiteral("total"))->rectMm.top(), 10.0, 1e-6);

    int runs = 0;
    // The counter shows that the report-level event runs once per prepare.
    r.beforePrint = [&runs](Report&, bool& print) {
        ++runs;
        print = false;
    };
    EXPECT_FALSE(r.prepare());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r.printer().pageCount(), 0);
    EXPECT_EQ(r.printer().status(), ReportPrinter::Status::Finished);
}

TEST(ReportElements, TextAlignsInItsBoxOrAgainstTheBand)
{
    // A value of -1 marks an edge that is not checked, because it depends on the measured width of
    // the text.
    struct Case {
        Align alignment;
        bool alignToBand;
        double expectedLeft;  // of the text's own extent, when known directly
        double expectedRight;
    };
    // Band from 10 to 200 mm; the box from 10 + 20 to 10 + 70.
    Report r;
    Band* band = r.addBand(BandKind::Detail, 10);
    // With the band spanning 10 to 200 mm and the box spanning 30 to 80 mm: Left puts the text at
    // 30, Right ends it at 80, and Center puts its middle at 55. Aligned to the band, Right ends
    // at 200, and Left starts at 10 regardless of the box's x.
    const Case cases[] = {{Align::Left, false, 30, -1},
                          {Align::Right, false, -1, 80},
                          {Align::Center, false, -1, -1},
                          {Align::Right, true, -1, 200},
                          {Align::Left, true, 10, -1}};
    int i = 0;
    for (const Case& c : cases) {
        // Every label shares one band and one box position; the names t0 to t4 let each be found
        // again after layout.
        TextElement* t = band->addLabel(QStringLiteral("t%1").arg(i++), QStringLiteral("1 234,50"), 20, 0);
        t->width = 50;
        t->alignment = c.alignment;
        t->alignToBand = c.alignToBand;
    }
    ASSERT_TRUE(r.prepare());
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        const QRectF rect = r.printer().placement(1, QStringLiteral("t%1").arg(i++))->rectMm;
        // The rect is the text's own extent, so a collapsed or empty layout of "1 234,50" would
        // fail here before the edge checks.
        EXPECT_GT(rect.width(), 5.0);
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(rect.left(), c.expectedLeft, 1e-6);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(rect.right(), c.expectedRight, 1e-6);
        }
        if (c.alignment == Align::Center && !c.alignToBand) {
            // 55 is the middle of the box, (30 + 80) / 2.
            EXPECT_NEAR(rect.center().x(), 55.0, 1e-6);
        }
    }
}

// A memo 40 mm wide with height 0 and autoStretch wraps its single long line. The detail band
// grows by the extra lines, and the summary band after it moves down by the same amount.
TEST(ReportElements, StretchingMemoWrapsGrowsItsBandAndPushesTheNextBandDown)
{
    const QString words = QStringLiteral("Payment within thirty days of the invoice date to the bank account "
                                         "given below, quoting the invoice number.");
    Report r;
    Band* detail = r.addBand(BandKind::Detail, 10, QStringLiteral("Detail"));
    Memo* memo = detail->addMemo(QStringLiteral("memo"), 5, 2, 40, 0);
    memo->lines = QStringList{words};
    memo->autoStretch = true;
    r.addBand(BandKind::Summary, 5, QStringLiteral("Summary"))
        ->addLabel(QStringLiteral("after"), QStringLiteral("x"), 0, 0);
    ASSERT_TRUE(r.prepare());

    const double line = lineSpacingMm(r.font);
    const Placement placed = *r.printer().placement(1, QStringLiteral("memo"));
    EXPECT_EQ(placed.text, words);
    EXPECT_LE(placed.rectMm.width(), 40.0 + 1e-6);
    // The placed height is one font height plus one line spacing per further line. Subtracting the
    // font height, dividing by the spacing, rounding and adding one counts the lines; for example,
    // a height of fontHeight + 2 × line gives 3.
    const int lines =
        int(std::lround((placed.rectMm.height() - unitsToMm(QFontMetricsF(unitFont(r.font)).height())) / line)) + 1;
    EXPECT_GE(lines, 3);
    // The band grew by the lines beyond the first; the summary starts below it.
    const double growth = (lines - 1) * line;
    // 10 mm top margin, the detail band's nominal 10 mm, then the growth.
    EXPECT_NEAR(r.printer().placement(1, QStringLiteral("after"))->rectMm.top(), 10 + 10 + growth, 1e-6);
}

// A memo of fixed height, three line spacings tall, gets four lines. Its placed height must stay
// under three spacings but exceed two, which fits three lines shown with the fourth dropped.
TEST(ReportElements, MemoOfFixedHeightShowsOnlyTheLinesThatFit)
{
    Report r;
    Band* summary = r.addBand(BandKind::Summary, 21.2, QStringLiteral("Summary"));
    const double line = lineSpacingMm(r.font);
    Memo* memo = summary->addMemo(QStringLiteral("free"), 0, 7.7, 100, 3 * line);
    memo->lines =
        QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")};
    ASSERT_TRUE(r.prepare());
    const Placement placed = *r.printer().placement(1, QStringLiteral("free"));
    EXPECT_LT(placed.rectMm.height(), 3 * line + 1e-6);
    EXPECT_GT(placed.rectMm.height(), 2 * line);
    EXPECT_EQ(r.printer().placementsOnPage(1).size(), 2);  // band and memo; no growth, no extra band
}

// A 2 × 2 red image is placed in a 50.3 × 25.1 mm frame, then drawn to a bitmap, to check that it
// fills exactly that frame.
TEST(ReportElements, PictureIsStretchedIntoItsFrame)
{
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    Report r;
    r.page.margins = Margins{25, 10, 10, 15};
    Picture* logo = r.addBand(BandKind::Title, 70)->addPicture(QStringLiteral("Logga"), 1.3, 1.1, 50.3, 25.1);
    logo->image = red;
    ASSERT_TRUE(r.prepare());
    const QRectF frame = r.printer().placement(1, QStringLiteral("Logga"))->rectMm;
    // 25 mm left margin plus the picture's x of 1.3; the top is the 10 mm margin plus 1.1.
    EXPECT_NEAR(frame.left(), 26.3, 1e-6);
    EXPECT_NEAR(frame.top(), 11.1, 1e-6);
    EXPECT_NEAR(frame.width(), 50.3, 1e-6);
    EXPECT_NEAR(frame.height(), 25.1, 1e-6);

    // Rendered at 2 pixels per mm: red fills the frame and nothing outside it.
    QImage page(420, 594, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        // Dividing 2 pixels per mm by the image's logical dots per mm (dpi / 25.4) makes each
        // millimetre drawn by renderPage come out as two pixels.
        p.scale(2.0 / (page.logicalDpiX() / 25.4), 2.0 / (page.logicalDpiY() / 25.4));
        r.printer().renderPage(p, 1);
    }
    // Turns millimetres into a pixel position by doubling and truncating.
    auto at = [&page](double xMm, double yMm) { return page.pixelColor(int(xMm * 2), int(yMm * 2)); };
    // The frame spans 26.3 to 76.6 mm across and 11.1 to 36.2 mm down. (27, 12) and (76, 35.5) lie
    // just inside two opposite corners, (78, 20) lies to the right, and (50, 37.5) lies below.
    EXPECT_EQ(at(27, 12), QColor(Qt::red));
    EXPECT_EQ(at(76, 35.5), QColor(Qt::red));
    EXPECT_EQ(at(78, 20), QColor(Qt::white));
    EXPECT_EQ(at(50, 37.5), QColor(Qt::white));
}

}  // namespace

namespace {

// Lines given zero length take the band's full extent, while a rectangle keeps its given size. The
// band spans x 25 to 200 (210 − 25 − 10 = 175 mm) and y 10 to 16.4.
TEST(ReportElements, LinesWithoutALengthReachTheBandsEdges)
{
    Report r;
    r.page.margins = Margins{25, 10, 10, 15};
    Band* band = r.addBand(BandKind::Detail, 6.4, QStringLiteral("Detail"));
    band->addShape(QStringLiteral("under"), ShapeKind::HorizontalLine, 0, 6.4, 0, 0);
    band->addShape(QStringLiteral("side"), ShapeKind::VerticalLine, 90, 0, 0, 0);
    band->addShape(QStringLiteral("box"), ShapeKind::Rectangle, 10, 1, 20, 3);
    ASSERT_TRUE(r.prepare());
    const ReportPrinter& pages = r.printer();
    // The horizontal line runs from the left margin across all 175 mm, at 10 + 6.4 = 16.4.
    EXPECT_EQ(pages.placement(1, QStringLiteral("under"))->rectMm, QRectF(25, 16.4, 175, 0));
    // The vertical line sits at 25 + 90 = 115 and spans the band's 6.4 mm height from its top at
    // 10.
    EXPECT_EQ(pages.placement(1, QStringLiteral("side"))->rectMm, QRectF(115, 10, 0, 6.4));
    // The rectangle is offset by the margins only: 25 + 10 and 10 + 1.
    EXPECT_EQ(pages.placement(1, QStringLiteral("box"))->rectMm, QRectF(35, 11, 20, 3));
}

}  // namespace
