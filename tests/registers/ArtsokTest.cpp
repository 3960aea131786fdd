/*
 * Tests the product search window: typing moves to the first product whose field in the current
 * order starts with the text, ignoring case, also for letters beyond A to Z. Other tests cover the
 * window's placement, fetching a product into an invoice row from the invoice editor by F10 or the
 * right mouse button, leaving with back, and products added in the register showing on return.
 * openEditor creates both the invoice editor and the search window and points fmInvoice and
 * fmArtsok at them. TearDown aborts the new invoice and sets both pointers to null before the
 * objects are released. The helper fetchOnShow sets up the modal handler that searches and
 * fetches.
 */
#include "RegistersFixture.h"

#include "contracts/Windows.h"
#include "invoicing/Invoice.h"
#include "registers/Artreg.h"
#include "registers/Artsok.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ArtsokTest : public registerstest::RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        // The codes sc-0, Sc-1 and SC-2 differ only in case, so case-insensitive matching and the
        // exact code order can both be seen.
        addRows("Products",
                {{{"Code", "sc-0"}, {"Description", "Screw"}, {"Unit", "pcs"}, {"Price", "0.10"}},
                 {{"Code", "Sc-1"}, {"Description", "scissors"}, {"Unit", "pcs"}, {"Price", "7"}},
                 {{"Code", "SC-2"}, {"Description", "Scale"}, {"Unit", "pcs"}, {"Price", "30"}},
                 {{"Code", "SA"}, {"Description", "Saw"}, {"Unit", "pcs"}, {"Price", "12.3456"}},
                 {{"Code", "FREE"}, {"Description", "Sample"}, {"Unit", "box"}}});
    }
    void TearDown() override
    {
        // Aborts the invoice that openEditor started with btnNewInvoice, then closes the editor.
        if (editor) {
            editor->btnAbort->click();
            editor->close();
        }
        // The pointers are set to null before editor and search are released, so neither points to
        // a destroyed window.
        fmInvoice = nullptr;
        fmArtsok = nullptr;
        editor.reset();
        search.reset();
        RegistersTest::TearDown();
    }
    TfmInvoice& openEditor()
    {
        editor = std::make_unique<TfmInvoice>();
        fmInvoice = editor.get();
        search = std::make_unique<TfmArtsok>();
        fmArtsok = search.get();
        EXPECT_TRUE(testsupport::showActive(*editor));
        editor->btnNewInvoice->click();
        return *editor;
    }
    // Types a row into the editor's grid from "Item" to "Price".
    void typeRow(const QStringList& cells)
    {
        // Each cell's characters are keyed into whichever widget has the focus, followed by Return
        // to move to the next column. toLatin1 limits cell texts to Latin-1 characters.
        editor->gdInvoiceRows->setFocus();
        editor->gdInvoiceRows->setSelectedIndex(TfmInvoice::ColItem);
        for (const QString& text : cells) {
            for (QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    // Answers the product search: searches, then fetches with Enter in the grid.
    void fetchOnShow(const QString& search)
    {
        // Captures the search text by value because the handler runs later, when the search window
        // opens. Return in the search box and then Return in the grid fetches the product and
        // hides the window.
        onModal = [search](QDialog& dialog) {
            auto& sok = dynamic_cast<TfmArtsok&>(dialog);
            EXPECT_TRUE(testsupport::showActive(sok));
            QTest::keyClicks(sok.edSearch, search);
            QTest::keyClick(sok.edSearch, Qt::Key_Return);
            QTest::keyClick(sok.gdArtsok, Qt::Key_Return);
            EXPECT_FALSE(sok.isVisible());
            sok.edSearch->clear();
            return sok.result();
        };
    }
    static QString code(TfmArtsok& sok) { return sok.table().fieldByName("Code").asString(); }

    std::unique_ptr<TfmInvoice> editor;
    std::unique_ptr<TfmArtsok> search;
};

TEST_F(ArtsokTest, TypingSearchesTheFieldOfTheOrderIgnoringCase)
{
    TfmArtsok sok;
    ASSERT_TRUE(testsupport::showActive(sok));
    EXPECT_EQ(sok.lbSortorder2->text(), QStringLiteral("Code"));
    EXPECT_TRUE(sok.edSearch->hasFocus());
    // Codes are ordered exactly: SA, SC-2, Sc-1, sc-0.
    const std::pair<const char*, const char*> byCode[] = {
        {"sc", "SC-2"}, {"sc-0", "sc-0"}, {"sC-1", "Sc-1"}, {"sx", "Sc-1"}, {"s", "SA"}};
    // "sx" matches no code, so the search stays on Sc-1 from the previous text. A plain "s" then
    // goes to SA, the first code in the order.
    for (const auto& [text, expected] : byCode) {
        sok.edSearch->setText(QLatin1String(text));
        EXPECT_EQ(code(sok), QLatin1String(expected)) << text;
    }
    sok.gdArtsokTitleClick("Description");
    EXPECT_EQ(sok.lbSortorder2->text(), QStringLiteral("Description"));
    // Sorting by description, "SCI" finds "scissors", whose code is Sc-1.
    sok.edSearch->setText("SCI");
    EXPECT_EQ(code(sok), QStringLiteral("Sc-1"));
    // Unit is not a searchable order, so the label and the index go back to Code.
    sok.gdArtsokTitleClick("Unit");
    EXPECT_EQ(sok.lbSortorder2->text(), QStringLiteral("Code"));
    EXPECT_EQ(sok.table().indexName(), QStringLiteral("Code"));
}

TEST_F(ArtsokTest, LettersBeyondAToZAreFoundInEitherCase)
{
    addRows("Products",
            {{{"Code", QString::fromUtf8("ÖL-1")}, {"Description", QString::fromUtf8("Östberg bolt")}},
             {{"Code", QString::fromUtf8("üb-2")}, {"Description", QString::fromUtf8("über nut")}},
             {{"Code", QString::fromUtf8("åb-3")}, {"Description", QString::fromUtf8("ÅB1 washer")}}});
    TfmArtsok sok;
    ASSERT_TRUE(testsupport::showActive(sok));
    // Searching for "öl" finds "ÖL-1" and "ÜB" finds "üb-2", so case folding covers these letters
    // both ways.
    const std::pair<const char*, const char*> byCode[] = {{"öl", "ÖL-1"}, {"ÜB", "üb-2"}, {"Å", "åb-3"}};
    for (const auto& [text, expected] : byCode) {
        sok.edSearch->setText(QString::fromUtf8(text));
        EXPECT_EQ(code(sok), QString::fromUtf8(expected)) << text;
    }
    sok.gdArtsokTitleClick("Description");
    const std::pair<const char*, const char*> byDescription[] = {{"ö", "ÖL-1"}, {"ÜBER", "üb-2"}, {"åb1", "åb-3"}};
    for (const auto& [text, expected] : byDescription) {
        sok.edSearch->setText(QString::fromUtf8(text));
        EXPECT_EQ(code(sok), QString::fromUtf8(expected)) << text;
    }
}

TEST_F(ArtsokTest, PlacedOnTheRightThird)
{
    TfmArtsok sok;  // where it asks to be: a window higher than the test screen is moved
    // On a test screen 1280 pixels wide, the window starts at 1280 * 2 / 3 = 853 and is 1280 / 3 =
    // 426 wide (integer division).
    EXPECT_EQ(sok.geometry().topLeft(), QPoint(1280 * 2 / 3, 0));
    EXPECT_EQ(sok.width(), 1280 / 3);
    EXPECT_NEAR(sok.height(), 960, 2);
    EXPECT_EQ(sok.windowTitle(), QStringLiteral("Search for product"));
    EXPECT_EQ(sok.helpContext(), 34);
    EXPECT_EQ(sok.gdArtsok->toolTip(), QStringLiteral("Double click to fetch product"));
    EXPECT_EQ(sok.btnNew->toolTip(), QStringLiteral("Open products register"));
}

TEST_F(ArtsokTest, FetchedProductReplacesCodeTextUnitAndPriceAndKeepsTheQuantity)
{
    TfmInvoice& e = openEditor();
    // Item 1, code X, description Old, quantity 3, unit st, price 2, giving a sum of 3 × 2 = 6.
    typeRow({"1", "X", "Old", "3", "st", "2"});
    data::Table& rows = e.invoiceRows();
    ASSERT_EQ(rows.fieldByName("Sum").asMoney(), money("6"));
    fetchOnShow(QStringLiteral("sa"));
    e.gdInvoiceRows->setSelectedIndex(TfmInvoice::ColCode);
    // F10 on the code column opens the search, whose handler searches for "sa" and fetches SA.
    QTest::keyClick(e.gdInvoiceRows, Qt::Key_F10);
    ASSERT_EQ(modalsShown, 1);
    EXPECT_EQ(rows.fieldByName("Code").asString(), QStringLiteral("SA"));
    EXPECT_EQ(rows.fieldByName("Description").asString(), QStringLiteral("Saw"));
    EXPECT_EQ(rows.fieldByName("Unit").asString(), QStringLiteral("pcs"));
    EXPECT_EQ(rows.fieldByName("Price").asMoney(), money("12.3456"));  // all four decimals
    EXPECT_EQ(rows.fieldByName("Qty").asDouble(), 3.0);
    EXPECT_EQ(rows.fieldByName("Item").asString(), QStringLiteral("1"));
    // After the fetch, the selection moves to the quantity column.
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColQty);
    // The sum follows at the next column exit.
    e.gdInvoiceRows->setFocus();
    e.gdInvoiceRows->setSelectedIndex(TfmInvoice::ColUnit);
    // Leaving the column recomputes the sum: 3 × 12.3456 = 37.0368, rounded to 37.04.
    EXPECT_EQ(rows.fieldByName("Sum").asMoney(), money("37.04"));

    // A product without a price leaves the row's price empty; the right button opens it too.
    fetchOnShow(QStringLiteral("free"));
    QTest::mouseClick(e.gdInvoiceRows->viewport(), Qt::RightButton);
    ASSERT_EQ(modalsShown, 2);
    EXPECT_EQ(rows.fieldByName("Code").asString(), QStringLiteral("FREE"));
    EXPECT_TRUE(rows.fieldByName("Price").isNull());
    EXPECT_EQ(rows.fieldByName("Qty").asDouble(), 3.0);
}

TEST_F(ArtsokTest, BackCopiesNothing)
{
    TfmInvoice& e = openEditor();
    typeRow({"1", "X", "Old", "3", "st", "2"});
    onModal = [](QDialog& dialog) {
        auto& sok = dynamic_cast<TfmArtsok&>(dialog);
        EXPECT_TRUE(testsupport::showActive(sok));
        sok.edSearch->setText("sa");
        sok.mnBack->trigger();
        return sok.result();
    };
    QTest::mouseClick(e.gdInvoiceRows->viewport(), Qt::RightButton);
    EXPECT_EQ(modalsShown, 1);
    EXPECT_EQ(e.invoiceRows().fieldByName("Code").asString(), QStringLiteral("X"));
    // Leaving with back closes the search window's table and leaves the row's code at X.
    EXPECT_FALSE(search->table().isOpen());
}

TEST_F(ArtsokTest, AProductAddedInTheRegisterShowsOnReturn)
{
    TfmArtsok sok;
    ASSERT_TRUE(testsupport::showActive(sok));
    const int before = sok.gdArtsok->model()->rowCount();
    // The search window's New button opens the register as a modal. There the handler adds the
    // product NEW, and closing the register stores it.
    onModal = [this](QDialog& dialog) {
        auto& reg = dynamic_cast<TfmArtReg&>(dialog);
        EXPECT_TRUE(testsupport::showActive(reg));
        reg.btnNyClick();
        typeInto(reg.dbedCode, QStringLiteral("NEW"));
        typeInto(reg.dbedDescription, QStringLiteral("Novelty"));
        reg.close();
        return reg.result();
    };
    sok.btnNew->click();
    EXPECT_EQ(modalsShown, 1);
    // On return the grid has one more row, and typing "ne" finds the new product.
    EXPECT_EQ(sok.gdArtsok->model()->rowCount(), before + 1);
    sok.edSearch->setText("ne");
    EXPECT_EQ(code(sok), QStringLiteral("NEW"));
}

}  // namespace
