/*
 * Tests the products register window: storing a new product with today's registration date,
 * refusing a taken or empty code, moving periods sales into total sales, sorting by title click,
 * deleting, keeping the user on a new product whose price is refused, and the length limit of each
 * box. closeRegister triggers the window's back action and reports whether the window actually
 * closed, so a test can go on with a window that refused to close. After closing, the checks read
 * the stored Products rows back through row() and codes().
 */
#include "RegistersFixture.h"

#include "platform/Help.h"
#include "registers/Artreg.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

using registerstest::Fields;

namespace {

class ArtregTest : public registerstest::RegistersTest {
protected:
    TfmArtReg& open()
    {
        reg = std::make_unique<TfmArtReg>();
        EXPECT_TRUE(testsupport::showActive(*reg));
        return *reg;
    }
    // Returns false and keeps reg alive when the window stays visible after back, which is how a
    // refused save shows up.
    bool closeRegister()
    {
        reg->mnBack->trigger();
        if (reg->isVisible())
            return false;
        reg.reset();
        return true;
    }
    // Reads the Code field of every stored Products row, with "Code" passed as the third argument
    // to column().
    QStringList codes() const { return column(QStringLiteral("Products"), QStringLiteral("Code"), "Code"); }

    std::unique_ptr<TfmArtReg> reg;
};

// The first block presses New and goes straight back, and nothing must be stored. The second fills
// in W1, and pressing New again must store W1 while the untouched new row stores nothing.
TEST_F(ArtregTest, NewProductIsStoredWithTodayAndAnUntouchedOneLeavesNothing)
{
    {
        TfmArtReg& r = open();
        r.btnNyClick();
        EXPECT_TRUE(r.dbedCode->hasFocus());
        ASSERT_TRUE(closeRegister());  // "New" and straight back
    }
    EXPECT_TRUE(codes().isEmpty());

    TfmArtReg& r = open();
    r.btnNyClick();
    typeInto(r.dbedCode, QStringLiteral("W1"));
    typeInto(r.dbedDescription, QStringLiteral("Widget"));
    typeInto(r.dbedUnit, QStringLiteral("pcs"));
    typeInto(r.dbedPrice, QStringLiteral("12.5"));
    QTest::keyClick(r.dbedPrice, Qt::Key_Return);  // Enter moves on like Tab
    EXPECT_FALSE(r.dbedPrice->hasFocus());
    // Pressing New again while W1 is being edited; closing afterwards leaves only W1 stored.
    r.btnNyClick();
    ASSERT_TRUE(closeRegister());
    const Fields w1 = row("Products", "Code", "W1");
    EXPECT_EQ(w1.at("Description"), QStringLiteral("Widget"));
    EXPECT_EQ(w1.at("Price"), QStringLiteral("12.5"));
    // Registered is filled with the date on which the product was stored.
    EXPECT_EQ(w1.at("Registered"), today());
    EXPECT_EQ(codes(), QStringList{"W1"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ArtregTest, RegisteredDateIsKeptWhenTheProductIsEditedLater)
{
    addRows("Products", {{{"Code", "OLD"}, {"Description", "Old one"}, {"Registered", "2001-02-03"}}});
    TfmArtReg& r = open();
    // typeInto adds to the existing text, so the description becomes "Old one changed".
    typeInto(r.dbedDescription, QStringLiteral(" changed"));
    ASSERT_TRUE(closeRegister());
    const Fields old = row("Products", "Code", "OLD");
    EXPECT_EQ(old.at("Description"), QStringLiteral("Old one changed"));
    EXPECT_EQ(old.at("Registered"), QStringLiteral("2001-02-03"));
}

TEST_F(ArtregTest, TakenOrMissingCodeIsRefusedWithItsMessageAndKeepsTheWindowOpen)
{
    addRows("Products", {{{"Code", "A1"}, {"Description", "First"}}});
    // The taken code "A1" and an empty code must each give their own error. An empty string skips
    // typing a code at all.
    const std::pair<const char*, const char*> cases[] = {{"A1", "Code already in use!"}, {"", "Code must exist!"}};
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(message);
        messages.clear();
        TfmArtReg& r = open();
        r.btnNyClick();
        typeInto(r.dbedDescription, QStringLiteral("Second"));
        // The empty case types no code.
        if (*code)
            typeInto(r.dbedCode, QLatin1String(code));
        EXPECT_FALSE(closeRegister());
        EXPECT_EQ(messages.texts(), QStringList{QLatin1String(message)});
        EXPECT_EQ(messages.shown.value(0).kind, platform::MessageKind::Error);
        EXPECT_TRUE(r.table().isEditing());
        // After the refusal the code box is empty and has the focus, while the description typed
        // before it is kept.
        EXPECT_TRUE(r.dbedCode->text().isEmpty());
        EXPECT_TRUE(r.dbedCode->hasFocus());
        EXPECT_EQ(r.dbedDescription->text(), QStringLiteral("Second"));
        // Deleting drops the unsaved product, so the next close succeeds and only A1 stays stored.
        r.btnRaderaClick();  // gives the new product up
        ASSERT_TRUE(closeRegister());
        EXPECT_EQ(codes(), QStringList{"A1"});
    }
}

// The first answer, no, leaves P1's total at 1000. Yes then adds periods sales to total sales for
// every product and sets periods sales to 0.
TEST_F(ArtregTest, ResetStatisticsAsksAndMovesPeriodsSalesIntoTotalSales)
{
    addRows("Products",
            {{{"Code", "P1"}, {"Description", "One"}, {"Total sales", "1000"}, {"Periods sales", "250"}},
             {{"Code", "P2"}, {"Description", "Two"}, {"Periods sales", "3.25"}}});
    TfmArtReg& r = open();
    messages.answers = {false};
    r.mnStatistics->trigger();
    EXPECT_EQ(messages.shown.value(0).text,
              QStringLiteral("This adds \"Periods sales\" to \"Total sales\" and resets \"Periods sales\".\n\r"
                             "All products are reset!\n\rContinue?"));
    EXPECT_EQ(messages.shown.value(0).kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(row("Products", "Code", "P1").at("Total sales"), QStringLiteral("1000"));

    messages.answers = {true};
    r.mnStatistics->trigger();
    // 1000 + 250 = 1250, shown as "1,250.00". P2 has no total, so it ends at 0 + 3.25 = 3.25.
    EXPECT_EQ(r.dbedTotalSales->text(), QStringLiteral("1,250.00"));
    EXPECT_EQ(r.dbedPeriodsSales->text(), QStringLiteral("0.00"));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(row("Products", "Code", "P1").at("Total sales"), QStringLiteral("1250"));
    EXPECT_EQ(row("Products", "Code", "P2").at("Total sales"), QStringLiteral("3.25"));
    EXPECT_EQ(row("Products", "Code", "P2").at("Periods sales"), QStringLiteral("0"));
}

TEST_F(ArtregTest, TitlesSortByCodeOrDescriptionAndDeleteTakesTheCurrentProduct)
{
    // By code, A comes first. By description, "apple" comes before "Banana" only when case is
    // ignored, since 'B' comes before 'a' in character codes.
    addRows("Products", {{{"Code", "B"}, {"Description", "apple"}}, {{"Code", "A"}, {"Description", "Banana"}}});
    TfmArtReg& r = open();
    EXPECT_EQ(r.dbedCode->text(), QStringLiteral("A"));
    r.gdArtRegTitleClick("Description");
    EXPECT_EQ(r.table().indexName(), QStringLiteral("Description"));
    r.table().first();
    EXPECT_EQ(r.dbedCode->text(), QStringLiteral("B"));
    // Any title other than Description switches the index back to Code.
    r.gdArtRegTitleClick("Unit");
    EXPECT_EQ(r.table().indexName(), QStringLiteral("Code"));
    r.table().first();
    // The first product by code, A, is deleted at once, leaving B.
    r.btnRaderaClick();  // no question
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(codes(), QStringList{"B"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

// New, code X1, "abc" in Price, a click on another product, then "7": before, X1 was stored
// without a price, the panel showed the other product and the 7 went into it.
TEST_F(ArtregTest, RefusedPriceKeepsTheUserOnTheNewProductAndNoOtherProductIsTouched)
{
    addRows("Products",
            {{{"Code", "A1"}, {"Description", "Apple"}, {"Price", "2"}},
             {{"Code", "B1"}, {"Description", "Banana"}, {"Price", "3"}}});
    TfmArtReg& r = open();
    r.btnNy->click();
    typeInto(r.dbedCode, QStringLiteral("X1"));
    typeInto(r.dbedPrice, QStringLiteral("abc"));
    widgets::DbGrid* grid = r.gdArtReg;
    // The rectangle of row 1, column 1 is reused for both clicks below.
    const QRect banana = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, banana.center());
    QCoreApplication::processEvents();

    // Leaving the new product with "abc" as its price gives exactly one error. The focus, the
    // typed text and the Insert state all stay on X1.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(QApplication::focusWidget(), r.dbedPrice);
    EXPECT_EQ(r.dbedPrice->text(), QStringLiteral("abc"));
    EXPECT_EQ(r.dbedCode->text(), QStringLiteral("X1"));  // the panel still shows X1 ...
    EXPECT_EQ(r.table().state(), data::DataSet::State::Insert);
    EXPECT_EQ(grid->currentIndex().row(), grid->tableModel()->rowOfCurrent());  // ... and so does the grid
    EXPECT_EQ(codes(), (QStringList{"A1", "B1"}));                              // X1 is not stored without its price

    // The next keys go into the price of X1, and only there.
    r.dbedPrice->selectAll();
    QTest::keyClicks(r.dbedPrice, QStringLiteral("7"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, banana.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(r.dbedCode->text(), QStringLiteral("B1"));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(codes(), (QStringList{"A1", "B1", "X1"}));
    // Only X1 got the 7; A1's and B1's prices and B1's description are unchanged.
    EXPECT_EQ(row("Products", "Code", "X1").at("Price"), QStringLiteral("7"));
    EXPECT_EQ(row("Products", "Code", "A1").at("Price"), QStringLiteral("2"));
    EXPECT_EQ(row("Products", "Code", "B1").at("Price"), QStringLiteral("3"));
    EXPECT_EQ(row("Products", "Code", "B1").at("Description"), QStringLiteral("Banana"));
}

// A field takes what it holds: the box stops at the field's size, typed or pasted.
TEST_F(ArtregTest, BoxesTakeNoMoreThanTheirFieldsHold)
{
    TfmArtReg& r = open();
    r.btnNy->click();
    typeInto(r.dbedCode, QStringLiteral("C1"));
    typeInto(r.dbedUnit, QStringLiteral("pieces"));  // five characters
    EXPECT_EQ(r.dbedUnit->text(), QStringLiteral("piece"));
    r.dbedDescription->setFocus();
    QApplication::clipboard()->setText(QString(80, QLatin1Char('d')));
    QTest::keyClick(r.dbedDescription, Qt::Key_V, Qt::ControlModifier);
    // Pasting 80 characters leaves the 50 that the Description box accepts.
    EXPECT_EQ(r.dbedDescription->text(), QString(50, QLatin1Char('d')));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(row("Products", "Code", "C1").at("Unit"), QStringLiteral("piece"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ArtregTest, WindowParts)
{
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmArtReg& r = open();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Products"));
    EXPECT_EQ(r.gdArtReg->toolTip(), QStringLiteral("Click on the title to sort"));
    EXPECT_TRUE(r.mnPrint->isEnabled());  // the product lists (ArtUtTest)
    // The totals and dates are read-only boxes, while periods sales stays editable.
    for (widgets::DbEdit* greyed : {r.dbedTotalSales, r.dbedRegistered, r.dbedLastInvoice})
        EXPECT_FALSE(greyed->isEnabled());
    EXPECT_TRUE(r.dbedPeriodsSales->isEnabled());
    EXPECT_EQ(r.btnNy->toolTip(), QStringLiteral("New product"));
    EXPECT_EQ(r.btnRadera->toolTip(), QStringLiteral("Delete the product"));
    r.mnHelp->trigger();
    EXPECT_EQ(help.topics, QStringList{"IDH_Products"});
    EXPECT_EQ(r.helpContext(), 35);
}

}  // namespace
