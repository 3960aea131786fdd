/*
 * Tests the products print window: rows marked in its grid print as a preview in the grid's
 * current order, and each print clears the marks. One test checks that the three report forms
 * place every caption and value at fixed millimetre offsets inside the detail band, and the page
 * number near the page foot. Another checks that the memory work table "Printfil" lives only while
 * a window is open. The last opens the window as a modal from the product register's print
 * command. The fixture keeps the window it opens so that TearDown can close it before the base
 * fixture's teardown runs.
 */
#include "ListPrintoutsFixture.h"

#include "platform/Help.h"
#include "registers/ArtUt.h"
#include "registers/Artreg.h"
#include "registers/qrArtUtAllt.h"
#include "registers/qrArtUtForsalj.h"
#include "registers/qrArtUtPris.h"
#include "report/DataSource.h"

#include <QAction>
#include <QPushButton>

using registerstest::Position;

namespace {

class ArtUtTest : public registerstest::ListPrintoutsTest {
protected:
    void addProducts()
    {
        // The rows are added out of code order (W2, B1, N7, A0), so the grid's sorting by code
        // shows. Only B1 has sales and dates, so the other rows print those columns empty.
        addRows("Products",
                {{{"Code", "W2"}, {"Description", "Washer"}, {"Unit", "pcs"}, {"Price", "0.25"}},
                 {{"Code", "B1"},
                  {"Description", "Bolt"},
                  {"Unit", "pcs"},
                  {"Price", "1.5"},
                  {"Total sales", "300"},
                  {"Periods sales", "45.5"},
                  {"Registered", "2023-05-06"},
                  {"Last invoice", "2024-03-01"}},
                 {{"Code", "N7"}, {"Description", "Nut"}, {"Unit", "box"}, {"Price", "12"}},
                 {{"Code", "A0"}, {"Description", "Anchor"}, {"Unit", "pcs"}, {"Price", "3"}}});
    }
    // Replaces any earlier window. A failed showActive is recorded with EXPECT, so the test still
    // goes on with the window.
    TfmArtut& open()
    {
        window = std::make_unique<TfmArtut>();
        EXPECT_TRUE(testsupport::showActive(*window));
        return *window;
    }

    // The window is closed and destroyed before the base fixture's own teardown.
    void TearDown() override
    {
        if (window && window->isVisible())
            window->close();
        window.reset();
        ListPrintoutsTest::TearDown();
    }

    std::unique_ptr<TfmArtut> window;
};

TEST_F(ArtUtTest, MarkedProductsPrintInTheGridsOrderAndTheMarksAreClearedAfter)
{
    addProducts();
    TfmArtut& w = open();
    EXPECT_EQ(firstColumn(*w.gdArtUt), (QStringList{"A0", "B1", "N7", "W2"}));
    // With no row marked, the Prices button shows "Nothing to print" and opens no preview.
    w.btnPris->click();
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to print"});
    EXPECT_EQ(previews, 0);

    // Rows are marked as W2, B1, N7, yet they print as B1, N7, W2, which is the grid's order and
    // not the order of marking.
    choose(*w.gdArtUt, {"W2", "B1", "N7"});
    w.btnAllt->click();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(bandCount("DetailBand1"), 3);
    EXPECT_EQ(printedTexts("qrdbCode"), (QStringList{"B1", "N7", "W2"}));
    // Prices print with two decimals: 1.5 becomes "1.50", 12 becomes "12.00" and 0.25 stays
    // "0.25".
    EXPECT_EQ(printedTexts("qrdbPrice"), (QStringList{"1.50", "12.00", "0.25"}));
    EXPECT_EQ(printedTexts("qrdbTotalSales"), (QStringList{"300.00", "", ""}));
    EXPECT_EQ(printedTexts("qrdbLastInvoice"), (QStringList{"2024-03-01", "", ""}));  // never invoiced: empty
    EXPECT_EQ(printedTexts("qrlbHeading"), QStringList{"Products - all data"});

    // The previous print cleared the marks, so Sales finds nothing. It shows a second "Nothing to
    // print" and the preview count stays at 1.
    w.btnForsaljning->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(messages.texts(), (QStringList{"Nothing to print", "Nothing to print"}));

    // The descriptions Anchor, Bolt, Nut, Washer sort the same way as the codes A0, B1, N7, W2, so
    // the visible order does not change.
    w.gdArtUt->titleClick(QStringLiteral("Description"));
    EXPECT_EQ(firstColumn(*w.gdArtUt), (QStringList{"A0", "B1", "N7", "W2"}));
    choose(*w.gdArtUt, {"N7", "A0"});
    w.btnPris->click();
    EXPECT_EQ(printedTexts("qrdbDescription"), (QStringList{"Anchor", "Nut"}));
    w.gdArtUt->titleClick(QStringLiteral("Unit"));  // any other title: by code
    EXPECT_EQ(firstColumn(*w.gdArtUt), (QStringList{"A0", "B1", "N7", "W2"}));
    // After the Unit title, the table's index is back on Code.
    EXPECT_EQ(w.table().indexName(), "Code");

    // Shift marks the rows between.
    choose(*w.gdArtUt, {"A0"});
    // A Shift-click on row 2 (N7) while A0 is marked marks A0, B1 and N7 inclusive.
    QTest::mouseClick(w.gdArtUt->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      w.gdArtUt->visualRect(w.gdArtUt->model()->index(2, 0)).center());
    w.btnPris->click();
    EXPECT_EQ(printedTexts("qrdbCode"), (QStringList{"A0", "B1", "N7"}));
}

// Each Position holds an element's name and its left and top offsets in millimetres, measured from
// the detail band's top-left corner.
TEST_F(ArtUtTest, LayoutsPlaceEveryCaptionAndValue)
{
    const QList<Position> prices = {{"qrdbCode", 0, 0},      {"qrdbDescription", 55.8, 0}, {"qrlbUnit", 4.3, 4.3},
                                    {"qrdbUnit", 12.3, 4.3}, {"qrlbPrice", 33.8, 4.3},     {"qrdbPrice", 42.1, 4.3}};
    const QList<Position> all = {{"qrdbCode", 0, 0},
                                 {"qrdbDescription", 55.8, 0},
                                 {"qrlbUnit", 4.3, 4.3},
                                 {"qrdbUnit", 12.3, 4.3},
                                 {"qrlbPrice", 33.8, 4.3},
                                 {"qrdbPrice", 42.1, 4.3},
                                 {"qrlbTotalSales", 4.0, 9.4},
                                 {"qrdbTotalSales", 19.8, 9.4},
                                 {"qrlbPeriodsSales", 47.8, 9.4},
                                 {"qrdbPeriodsSales", 59.5, 9.4},
                                 {"qrlbRegistered", 92.4, 9.4},
                                 {"qrdbRegistered", 107.7, 9.4},
                                 {"qrlbLastInvoice", 133.8, 9.4},
                                 {"qrdbLastInvoice", 150.1, 9.4}};
    // The sales form moves the second line of elements up to 3.8 mm. It places the periods-sales
    // value at 58.6 mm, against 59.5 mm in the all-data form.
    const QList<Position> sales = {{"qrdbCode", 0, 0},
                                   {"qrdbDescription", 55.8, 0},
                                   {"qrlbTotalSales", 4.0, 3.8},
                                   {"qrdbTotalSales", 19.8, 3.8},
                                   {"qrlbPeriodsSales", 47.8, 3.8},
                                   {"qrdbPeriodsSales", 58.6, 3.8},
                                   {"qrlbRegistered", 87.7, 3.8},
                                   {"qrdbRegistered", 103.0, 3.8},
                                   {"qrlbLastInvoice", 130.0, 3.8},
                                   {"qrdbLastInvoice", 147.2, 3.8}};
    TfmqrArtUtPris pricesForm;
    TfmqrArtUtAllt allForm;
    TfmqrArtUtForsalj salesForm;
    // Pairs each form with its expected positions, its detail band height in millimetres and its
    // heading text.
    const struct {
        documents::RegisterListForm* form;
        const QList<Position>* positions;
        double detailHeight;
        const char* heading;
    } layouts[] = {{&pricesForm, &prices, 9.4, "Products - price"},
                   {&allForm, &all, 15.1, "Products - all data"},
                   {&salesForm, &sales, 9.4, "Products - sales"}};
    // One row with a short text in every field, so that every data element has something to place.
    report::ListDataSource rows(
        {"Code", "Description", "Unit", "Price", "Total sales", "Periods sales", "Registered", "Last invoice"});
    rows.addRow({"c", "d", "u", "p", "t", "ps", "r", "l"});
    // The paper size is checked on the prices form only.
    EXPECT_EQ(pricesForm.report().page.paper, report::Paper::A4);
    for (const auto& layout : layouts) {
        report::Report& r = layout.form->report();
        SCOPED_TRACE(layout.heading);
        EXPECT_EQ(r.page.margins.left, 25);
        EXPECT_EQ(r.page.margins.right, 10);
        layout.form->setRows(rows);
        ASSERT_TRUE(r.prepare());
        const report::ReportPrinter& pages = r.printer();
        EXPECT_EQ(pages.placement(1, QStringLiteral("qrlbHeading"))->text, layout.heading);
        // The loop assigns every placement that is the band DetailBand1, so the last one found is
        // kept.
        std::optional<report::Placement> detail;
        for (const report::Placement& p : pages.placements())
            if (p.isBand && p.band == "DetailBand1")
                detail = p;
        ASSERT_TRUE(detail);
        EXPECT_NEAR(detail->rectMm.height(), layout.detailHeight, 1e-6);
        // The detail band starts 41.8 mm from the top of the page, written as the sum 10 + 31.8.
        EXPECT_NEAR(detail->rectMm.top(), 10 + 31.8, 1e-6);
        for (const Position& at : *layout.positions) {
            const auto p = pages.placement(1, QLatin1String(at.element));
            ASSERT_TRUE(p) << at.element;
            EXPECT_NEAR(p->rectMm.left() - detail->rectMm.left(), at.left, 1e-6) << at.element;
            EXPECT_NEAR(p->rectMm.top() - detail->rectMm.top(), at.top, 1e-6) << at.element;
        }
        // The prices form has no qrlbPeriodsSales element. There value_or gives a default
        // Placement, whose text must be empty; the other two forms print "Periods".
        EXPECT_EQ(pages.placement(1, QStringLiteral("qrlbPeriodsSales")).value_or(report::Placement{}).text,
                  &r == &pricesForm.report() ? "" : "Periods");
        const auto page = pages.placement(1, QStringLiteral("qrsdPageNumber"));
        ASSERT_TRUE(page);
        // 200 mm is the A4 width of 210 mm minus the 10 mm right margin checked above.
        EXPECT_NEAR(page->rectMm.right(), 200.0, 1e-6);
        // For A4's 297 mm height, the expected top is 297 - 15 - 10.6 + 4.2 = 275.6 mm.
        EXPECT_NEAR(page->rectMm.top(), r.page.sizeMm().height() - 15 - 10.6 + 4.2, 1e-6);
    }
}

TEST_F(ArtUtTest, ClosingRemovesTheWorkTableAndTheNextWindowStartsEmpty)
{
    addProducts();
    {
        TfmArtut& w = open();
        // The window creates the memory table "Printfil" while it is open.
        EXPECT_TRUE(memoryTableExists("Printfil"));
        choose(*w.gdArtUt, {"B1"});
        w.btnForsaljning->click();
        EXPECT_EQ(printedTexts("qrdbCode"), QStringList{"B1"});
        // The window is closed and released inside the block, so the reference w does not outlive
        // it.
        w.close();
        window.reset();
    }
    // Closing the window removed the work table.
    EXPECT_FALSE(memoryTableExists("Printfil"));
    TfmArtut& w = open();
    // A separate session opens the memory table that the new window created, to check that it
    // starts without rows.
    data::Session s(QStringLiteral("sCheckMemory"), folder.dataFolder());
    data::Table printfil(s, QStringLiteral("Printfil"), data::MemoryFolder);
    printfil.open();
    EXPECT_TRUE(printfil.isEmpty());
    EXPECT_EQ(printfil.fieldDefs().size(), 10);  // the fields of "Products"
    printfil.close();
    w.close();
    // No message box was shown anywhere in the test.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The handler set in onModal runs when the register's print command opens TfmArtut as a modal. It
// checks the window and returns Rejected after triggering help and back.
TEST_F(ArtUtTest, WindowPartsAndTheProductRegistersPrintCommand)
{
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmArtReg reg;
    ASSERT_TRUE(testsupport::showActive(reg));
    ASSERT_TRUE(reg.mnPrint->isEnabled());
    QString shown;
    onModal = [&](QDialog& dialog) {
        shown = dialog.objectName();
        auto& w = dynamic_cast<TfmArtut&>(dialog);
        EXPECT_EQ(w.windowTitle(), "Prints from products database");
        EXPECT_EQ(w.helpContext(), 1032);
        QStringList titles;
        for (int c = 0; c < w.gdArtUt->model()->columnCount(); ++c)
            titles << w.gdArtUt->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Code", "Description", "Unit", "Price"}));
        EXPECT_EQ(w.btnPris->text(), "Prices");
        EXPECT_EQ(w.btnAllt->text(), "All data");
        EXPECT_EQ(w.btnForsaljning->text(), "Sales");
        // The print panel must be centred under the grid, to within one pixel.
        EXPECT_NEAR(w.pnlPrint->geometry().center().x(), w.gdArtUt->geometry().center().x(), 1);
        w.findChild<QAction*>("mnHelp")->trigger();
        w.findChild<QAction*>("mnBack")->trigger();
        return int(QDialog::Rejected);
    };
    reg.mnPrint->trigger();
    EXPECT_EQ(shown, "fmArtut");
    // Only IDH_Artut was asked for, so the help action reached the print window's own topic.
    EXPECT_EQ(help.topics, QStringList{"IDH_Artut"});
    reg.close();
}

}  // namespace
