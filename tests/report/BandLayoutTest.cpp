// Where the bands of a report land on its pages, in millimetres from the paper's corner.
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <gtest/gtest.h>

#include <optional>

using namespace report;

namespace {

// Gives the first placement on any page with both this element name and this text, or nullopt.
// Repeated details share a name, so the text picks out one of them.
std::optional<Placement> findText(const ReportPrinter& pages, const QString& name, const QString& text)
{
    for (const Placement& p : pages.placementsNamed(name))
        if (p.text == text)
            return p;
    return std::nullopt;
}

// Lists the page of each printing of the band, in placement order, so a band printed twice on one
// page appears twice.
QList<int> bandPages(const ReportPrinter& pages, const QString& band)
{
    QList<int> found;
    for (const Placement& p : pages.placements())
        if (p.isBand && p.band == band)
            found.append(p.page);
    return found;
}

// A ledger-like report on A4 with every kind of band. Margins 20/10/10/15 give a band
// width of 180 mm; the page footer's room begins at 297 - 15 - 10 = 272 mm.
struct LedgerReport {
    // A ListDataSource is built from its field names; each added row gives values in that same
    // field order.
    ListDataSource rows{{QStringLiteral("Id"), QStringLiteral("Group"), QStringLiteral("Text"), QStringLiteral("Sum")}};
    ListDataSource notes{{QStringLiteral("Id"), QStringLiteral("Note")}};
    Report report;

    LedgerReport()
    {
        // Forty records: Id n, group A for 1 to 15 and B for 16 to 40, text "Row n", sum n times
        // 10.
        for (int n = 1; n <= 40; ++n)
            rows.addRow({n, n <= 15 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("Row %1").arg(n),
                         QString::number(n * 10)});
        notes.addRow({2, QStringLiteral("Note 2a")});
        notes.addRow({20, QStringLiteral("Note 20")});
        // Note 2b comes after Note 20 in the source, yet it prints under record 2 right after Note
        // 2a.
        notes.addRow({2, QStringLiteral("Note 2b")});

        report.page.margins = Margins{20, 10, 10, 15};
        // With this false, the page header is left off page 1.
        report.firstPageHeader = false;
        report.source = &rows;

        Label* title = report.addBand(BandKind::Title, 20, QStringLiteral("Title"))
                           ->addLabel(QStringLiteral("lbTitle"), QStringLiteral("Ledger"), 0, 5);
        title->font = font(QStringLiteral("Arial"), 14, Bold);
        // Centred on the band: 20 plus half of 180 puts the title's centre at 110 mm.
        title->alignToBand = true;
        title->alignment = Align::Center;

        SystemData* page = report.addBand(BandKind::PageHeader, 10, QStringLiteral("PageHeader"))
                               ->addSystemData(QStringLiteral("phPage"), SystemDataKind::PageNumber, 0, 2);
        page->prefix = QStringLiteral("Page ");
        page->alignToBand = true;
        page->alignment = Align::Right;

        report.addBand(BandKind::ColumnHeader, 8, QStringLiteral("Columns"))
            ->addLabel(QStringLiteral("chText"), QStringLiteral("Text"), 5, 2);

        Band* group = report.addBand(BandKind::GroupHeader, 8, QStringLiteral("Group"));
        // The group header prints before the first record and whenever the Group value differs
        // from the previous record.
        group->expressionField = QStringLiteral("Group");
        group->addDataText(QStringLiteral("ghGroup"), QStringLiteral("Group"), 0, 1);

        Band* detail = report.addBand(BandKind::Detail, 6, QStringLiteral("Detail"));
        // DetailNumber prints the running record count, so it matches n in "Row n".
        detail->addSystemData(QStringLiteral("dtNo"), SystemDataKind::DetailNumber, 0, 0);
        detail->addDataText(QStringLiteral("dtText"), QStringLiteral("Text"), 5, 0);
        DataText* sum = detail->addDataText(QStringLiteral("dtSum"), QStringLiteral("Sum"), 0, 0);
        sum->alignToBand = true;
        sum->alignment = Align::Right;

        Band* sub = report.addBand(BandKind::SubDetail, 5, QStringLiteral("Notes"));
        sub->source = &notes;
        sub->masterField = QStringLiteral("Id");
        // Each record gets the notes whose Id equals its own Id: two under record 2 and one under
        // record 20.
        sub->detailField = QStringLiteral("Id");
        sub->addDataText(QStringLiteral("sdNote"), QStringLiteral("Note"), 10, 0);

        report.addBand(BandKind::Summary, 12, QStringLiteral("Summary"))
            ->addLabel(QStringLiteral("suTotal"), QStringLiteral("Total:"), 100, 2);

        // addSystemData returns the new element, so its prefix is set in the same expression.
        report.addBand(BandKind::PageFooter, 10, QStringLiteral("Footer"))
            ->addSystemData(QStringLiteral("pfPage"), SystemDataKind::PageNumber, 0, 2)
            ->prefix = QStringLiteral("Page ");
    }
};

TEST(BandLayout, MultiPageReportWithGroupsSubDetailsAndSummaryPlacesEveryBandInMillimetres)
{
    LedgerReport ledger;
    ASSERT_TRUE(ledger.report.prepare());
    const ReportPrinter& pages = ledger.report.printer();
    ASSERT_EQ(pages.pageCount(), 2);

    // Page 1: no page header; the title at the top margin, then the column header.
    EXPECT_FALSE(pages.placement(1, QStringLiteral("phPage")));
    const Placement title = *pages.placement(1, QStringLiteral("lbTitle"));
    // The title band starts at the 10 mm top margin, and the label's offset of 5 gives 15.
    EXPECT_NEAR(title.rectMm.top(), 15.0, 1e-6);
    EXPECT_NEAR(title.rectMm.center().x(), 110.0, 1e-6);
    // The 20 mm title ends at 30, and the offset of 2 gives 32; left is the 20 mm margin plus 5.
    EXPECT_NEAR(pages.placement(1, QStringLiteral("chText"))->rectMm.top(), 32.0, 1e-6);
    EXPECT_NEAR(pages.placement(1, QStringLiteral("chText"))->rectMm.left(), 25.0, 1e-6);

    // A group header before the first record and where the group changes.
    const auto groupA = findText(pages, QStringLiteral("ghGroup"), QStringLiteral("A"));
    const auto groupB = findText(pages, QStringLiteral("ghGroup"), QStringLiteral("B"));
    ASSERT_TRUE(groupA && groupB);
    EXPECT_EQ(pages.placementsNamed(QStringLiteral("ghGroup")).size(), 2);
    // The column header fills 30 to 38, so group A's band starts at 38 and its label sits 1 lower.
    EXPECT_NEAR(groupA->rectMm.top(), 39.0, 1e-6);
    EXPECT_EQ(groupB->page, 1);
    // Row 15 starts at 140 and ends at 146, where group B's header begins; plus 1 gives 147.
    EXPECT_NEAR(groupB->rectMm.top(), 147.0, 1e-6);

    // Detail rows, each 6 mm, pushed down by the group header and the notes; row 34 no
    // longer fits above 272 mm and opens page 2 under its page and column headers.
    struct RowCase {
        int row;
        int page;
        double top;
    };
    // Row 1 starts at 46 under group A's header, and row 2 at 52. Row 3 starts at 68, which is 52
    // plus 6 plus two notes of 5. Group B's header fills 146 to 154, so row 16 starts at 154. Row
    // 21 starts at 189, after Note 20 at 184. Row 33 starts at 261 and ends at 267, but row 34
    // would end at 273, past 272. Page 2's header (10 to 20) and column header (20 to 28) put row
    // 34 at 28 and row 40 at 28 plus 36, which is 64.
    const RowCase rowCases[] = {{1, 1, 46},   {2, 1, 52},   {3, 1, 68},  {15, 1, 140}, {16, 1, 154},
                                {21, 1, 189}, {33, 1, 261}, {34, 2, 28}, {40, 2, 64}};
    for (const RowCase& c : rowCases) {
        SCOPED_TRACE(c.row);
        const auto row = findText(pages, QStringLiteral("dtText"), QStringLiteral("Row %1").arg(c.row));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->page, c.page);
        EXPECT_NEAR(row->rectMm.top(), c.top, 1e-6);
        EXPECT_NEAR(row->rectMm.left(), 25.0, 1e-6);
        const auto number = findText(pages, QStringLiteral("dtNo"), QString::number(c.row));
        ASSERT_TRUE(number);
        EXPECT_NEAR(number->rectMm.top(), c.top, 1e-6);
        const auto sum = findText(pages, QStringLiteral("dtSum"), QString::number(c.row * 10));
        ASSERT_TRUE(sum);
        // Right-aligned to the band, so each sum ends at 200, the band's right edge.
        EXPECT_NEAR(sum->rectMm.right(), 200.0, 1e-6);
    }

    // Each record's own notes, in their order, under its detail band.
    struct NoteCase {
        const char* text;
        double top;
    };
    // Row 2 ends at 58, where Note 2a starts, and Note 2b follows 5 mm later at 63. Row 20 starts
    // at 178, so Note 20 starts at 184.
    const NoteCase noteCases[] = {{"Note 2a", 58}, {"Note 2b", 63}, {"Note 20", 184}};
    EXPECT_EQ(pages.placementsNamed(QStringLiteral("sdNote")).size(), 3);
    for (const NoteCase& c : noteCases) {
        SCOPED_TRACE(c.text);
        const auto note = findText(pages, QStringLiteral("sdNote"), QString::fromLatin1(c.text));
        ASSERT_TRUE(note);
        EXPECT_NEAR(note->rectMm.top(), c.top, 1e-6);
        // Notes sit 10 mm into the band: 20 plus 10.
        EXPECT_NEAR(note->rectMm.left(), 30.0, 1e-6);
    }

    // Page 2 header, column header and the summary after the last row.
    const Placement pageHeader = *pages.placement(2, QStringLiteral("phPage"));
    EXPECT_EQ(pageHeader.text, QStringLiteral("Page 2"));
    // The page header band starts at the 10 mm top margin, and the label's offset of 2 gives 12.
    EXPECT_NEAR(pageHeader.rectMm.top(), 12.0, 1e-6);
    EXPECT_NEAR(pageHeader.rectMm.right(), 200.0, 1e-6);
    EXPECT_NEAR(pages.placement(2, QStringLiteral("chText"))->rectMm.top(), 22.0, 1e-6);
    const Placement total = *pages.placement(2, QStringLiteral("suTotal"));
    // Row 40 ends at 70 and the summary follows, so 72; left is 20 plus 100.
    EXPECT_NEAR(total.rectMm.top(), 72.0, 1e-6);
    EXPECT_NEAR(total.rectMm.left(), 120.0, 1e-6);
    EXPECT_FALSE(pages.placement(1, QStringLiteral("suTotal")));

    // The page footer at the bottom of both pages.
    for (int page = 1; page <= 2; ++page) {
        const Placement footer = *pages.placement(page, QStringLiteral("pfPage"));
        EXPECT_EQ(footer.text, QStringLiteral("Page %1").arg(page));
        // The footer is placed at 272 on every page, not after the last band, and the label's
        // offset of 2 gives 274.
        EXPECT_NEAR(footer.rectMm.top(), 274.0, 1e-6);
    }
}

TEST(BandLayout, DetailBeforePrintForcingANewPageEveryTwentyFirstRecord)
{
    // The invoice rule: a new page before rows 21, 42, ...
    ListDataSource rows({QStringLiteral("Item")});
    for (int n = 1; n <= 45; ++n)
        rows.addRow({n});
    Report r;
    r.source = &rows;
    r.addBand(BandKind::Title, 70);
    Band* detail = r.addBand(BandKind::Detail, 6.4);
    detail->addDataText(QStringLiteral("Item"), QStringLiteral("Item"), 0.4, 0);
    // beforePrint runs for each record before its detail prints; records 21 and 42 set
    // forceNewPage and so open pages 2 and 3.
    detail->beforePrint = [&r](Band& band, bool&) { band.forceNewPage = r.recordNumber() % 21 == 0; };
    ASSERT_TRUE(r.prepare());

    ASSERT_EQ(r.printer().pageCount(), 3);
    for (const Placement& p : r.printer().placementsNamed(QStringLiteral("Item"))) {
        const int n = p.text.toInt();
        // Pages hold records 1 to 20, 21 to 41 and 42 to 45, since each forced break comes before
        // its record.
        EXPECT_EQ(p.page, n <= 20 ? 1 : n <= 41 ? 2 : 3) << "row " << n;
    }
    // A forced page starts right at the top margin.
    EXPECT_NEAR(r.printer().placement(2, QStringLiteral("Item"))->rectMm.top(), 10.0, 1e-6);
}

TEST(BandLayout, SummaryKeptWithTheLastDetailTakesThatDetailToTheNextPage)
{
    // A4 with 10 mm margins: 277 mm of room. Thirteen details of 20 mm fill it to 270 mm,
    // so a 20 mm summary does not fit under the last one.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ListDataSource rows({QStringLiteral("n")});
        for (int n = 1; n <= 13; ++n)
            rows.addRow({n});
        Report r;
        r.source = &rows;
        r.addBand(BandKind::Detail, 20)->addDataText(QStringLiteral("n"), QStringLiteral("n"), 0, 0);
        Band* summary = r.addBand(BandKind::Summary, 20);
        summary->keepWithLastDetail = keep;
        summary->addLabel(QStringLiteral("total"), QStringLiteral("Total"), 0, 0);
        ASSERT_TRUE(r.prepare());

        ASSERT_EQ(r.printer().pageCount(), 2);
        const auto last = findText(r.printer(), QStringLiteral("n"), QStringLiteral("13"));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->page, keep ? 2 : 1);
        EXPECT_EQ(findText(r.printer(), QStringLiteral("n"), QStringLiteral("12"))->page, 1);
        const auto total = r.printer().placement(2, QStringLiteral("total"));
        ASSERT_TRUE(total);
        EXPECT_NEAR(total->rectMm.top(), keep ? 30.0 : 10.0, 1e-6);
    }
}

TEST(BandLayout, ChangeOfAnOuterGroupStartsTheInnerGroupAgain)
{
    ListDataSource rows({QStringLiteral("Year"), QStringLiteral("Month")});
    rows.addRow({2023, QStringLiteral("Jan")});
    rows.addRow({2023, QStringLiteral("Feb")});
    rows.addRow({2023, QStringLiteral("Feb")});
    rows.addRow({2024, QStringLiteral("Feb")});
    Report r;
    r.source = &rows;
    Band* year = r.addBand(BandKind::GroupHeader, 5);
    year->expressionField = QStringLiteral("Year");
    year->addDataText(QStringLiteral("year"), QStringLiteral("Year"), 0, 0);
    Band* month = r.addBand(BandKind::GroupHeader, 5);
    // This header tests its value through an expression instead of expressionField; both forms
    // must be compared between records.
    month->expression = [](const DataSource& d) { return d.value(QStringLiteral("Month")); };
    month->addDataText(QStringLiteral("month"), QStringLiteral("Month"), 0, 0);
    r.addBand(BandKind::Detail, 5);
    ASSERT_TRUE(r.prepare());

    QStringList printed;
    for (const Placement& p : r.printer().placements())
        if (!p.isBand)
            printed.append(p.text);
    // Record 3 repeats 2023 and Feb and prints no header. Record 4's Feb equals the previous
    // month, yet the year change restarts the month header.
    EXPECT_EQ(printed, QStringList({"2023", "Jan", "Feb", "2024", "Feb"}));
}

TEST(BandLayout, PageHeaderOnFirstPageAndPageFooterOnLastPageFollowTheReportOptions)
{
    struct Case {
        bool firstPageHeader;
        bool lastPageFooter;
        QList<int> headerPages;
        QList<int> footerPages;
    };
    const Case cases[] = {
        {true, true, {1, 2}, {1, 2}}, {false, true, {2}, {1, 2}}, {true, false, {1, 2}, {1}}, {false, false, {2}, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstPageHeader << c.lastPageFooter);
        ListDataSource rows({QStringLiteral("n")});
        // Thirty 10 mm rows plus header and footer run onto exactly two pages in every case.
        for (int n = 0; n < 30; ++n)
            rows.addRow({n});
        Report r;
        r.source = &rows;
        r.firstPageHeader = c.firstPageHeader;
        r.lastPageFooter = c.lastPageFooter;
        r.addBand(BandKind::PageHeader, 10, QStringLiteral("Header"));
        r.addBand(BandKind::Detail, 10, QStringLiteral("Detail"));
        r.addBand(BandKind::PageFooter, 10, QStringLiteral("Footer"));
        ASSERT_TRUE(r.prepare());
        ASSERT_EQ(r.printer().pageCount(), 2);
        EXPECT_EQ(bandPages(r.printer(), QStringLiteral("Header")), c.headerPages);
        EXPECT_EQ(bandPages(r.printer(), QStringLiteral("Footer")), c.footerPages);
    }
}

TEST(BandLayout, WithoutRowsTheDetailPrintsOnceAndWithEmptyRowsNotAtAll)
{
    {
        // Without any source, the detail band still prints once, numbered 1.
        Report noSource;
        noSource.addBand(BandKind::Detail, 10, QStringLiteral("Detail"))
            ->addSystemData(QStringLiteral("no"), SystemDataKind::DetailNumber, 0, 0);
        ASSERT_TRUE(noSource.prepare());
        EXPECT_EQ(noSource.printer().placementsNamed(QStringLiteral("no")).size(), 1);
        EXPECT_EQ(noSource.printer().placementsNamed(QStringLiteral("no")).first().text, QStringLiteral("1"));
    }
    for (const bool printIfEmpty : {true, false}) {
        SCOPED_TRACE(printIfEmpty);
        ListDataSource empty({QStringLiteral("n")});
        Report r;
        r.source = &empty;
        r.printIfEmpty = printIfEmpty;
        r.addBand(BandKind::Title, 10)->addLabel(QStringLiteral("title"), QStringLiteral("Empty"), 0, 0);
        r.addBand(BandKind::Detail, 10, QStringLiteral("Detail"));
        r.addBand(BandKind::Summary, 10)->addLabel(QStringLiteral("total"), QStringLiteral("Total:"), 0, 0);
        ASSERT_TRUE(r.prepare());
        // With an empty source, printIfEmpty decides between one page holding the title and
        // summary, and no page at all; the detail never prints.
        EXPECT_EQ(r.printer().pageCount(), printIfEmpty ? 1 : 0);
        EXPECT_EQ(bool(r.printer().placement(1, QStringLiteral("title"))), printIfEmpty);
        EXPECT_EQ(bool(r.printer().placement(1, QStringLiteral("total"))), printIfEmpty);
        EXPECT_TRUE(bandPages(r.printer(), QStringLiteral("Detail")).isEmpty());
    }
}

}  // namespace

TEST(TextsStayInTheBand, ALongValueIsCutWhereItWouldLeaveTheBand)
{
    // A4 with 25 and 10 mm margins: the band is 175 mm wide and ends 200 mm from the paper's edge.
    Report r;
    r.page.margins = Margins{25, 10, 10, 15};
    Band* title = r.addBand(BandKind::Title, 40);
    // Fifty W characters are wide enough to run past the band from every starting point below.
    const QString name = QString(50, QLatin1Char('W'));
    struct Case {
        const char* element;
        double left;
        double width;
        Align align;
    };
    const Case cases[] = {
        {"autoWidth", 84.9, 0, Align::Left},  // the address block on the right side
        {"fixedLeft", 84.9, 60, Align::Left},
        {"fixedRight", 10, 30, Align::Right},  // grows to the left, past the band's start
        {"centred", 150, 20, Align::Center},
        {"fits", 0, 0, Align::Left},
    };
    for (const Case& c : cases) {
        Label* l = title->addLabel(QLatin1String(c.element),
                                   c.element == QLatin1String("fits") ? QStringLiteral("Short") : name, c.left, 0);
        l->width = c.width;
        l->alignment = c.align;
    }
    ASSERT_TRUE(r.prepare());
    for (const Case& c : cases) {
        const QList<Placement> found = r.printer().placementsNamed(QLatin1String(c.element));
        ASSERT_EQ(found.size(), 1) << c.element;
        const QRectF box = found[0].rectMm;
        // Every box must stay inside the band, 25 to 200 mm on the paper, within 0.01 mm.
        EXPECT_GE(box.left(), 25 - 0.01) << c.element;
        EXPECT_LE(box.right(), 200 + 0.01) << c.element;
        // Cut boxes must keep a real width: over 19 mm, and over 5 mm for the short text.
        EXPECT_GT(box.width(), c.element == QLatin1String("fits") ? 5 : 19) << c.element;
    }
    // Only the box is cut; the placement still carries the whole text.
    EXPECT_EQ(r.printer().placementsNamed(QStringLiteral("autoWidth"))[0].text, name);  // listed whole
}
