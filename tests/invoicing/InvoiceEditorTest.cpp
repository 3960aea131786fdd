// The invoice editor on screen: what it opens with, rows summed as they are typed, tax
// rows, limits, the customer from the register and today's numbers.
#include "invoicing/InvoiceEditorFixture.h"
#include "invoicing/InvoiceEditorValues.h"

#include "data/Query.h"
#include "invoicing/InvoiceRules.h"
#include "support/PdfTools.h"
#include "support/TestPrintQueue.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

using core::Money;
using invoicetest::InvoiceEditorTest;
using invoicetest::m;
using invoicetest::PreviewAnswer;
using invoicetest::todayNumber;

// A newly opened editor is locked with no invoice started. The customer number field and the row
// grid are disabled, and the number and customer fields show their captions. Both IsSaved and
// IsPrinted are true, so closing has nothing pending to ask about.
TEST_F(InvoiceEditorTest, OpensLockedWithNothingToSaveOrPrint)
{
    TfmInvoice& e = openEditor();
    EXPECT_TRUE(e.isLocked());
    EXPECT_FALSE(e.edCustNo->isEnabled());
    EXPECT_FALSE(e.gdInvoiceRows->isEnabled());
    EXPECT_EQ(e.edInvNo->text(), QStringLiteral("Invoice no"));
    EXPECT_EQ(e.edCust->text(), QStringLiteral("Customer"));
    EXPECT_TRUE(e.IsSaved);
    EXPECT_TRUE(e.IsPrinted);
    EXPECT_EQ(e.cbDocument->currentText(), QStringLiteral("Invoice"));
    EXPECT_EQ(core::Date::fromQDate(e.edInvDate->date()), core::Date::today());
    closeEditor();
    EXPECT_TRUE(messages.shown.isEmpty());  // closing asks nothing
}

// The smallest screen the program runs on: the head, its buttons and the rows fit its width.
TEST_F(InvoiceEditorTest, EverythingFitsAScreen800PixelsWide)
{
    // The screen size is set before openEditor so the editor lays itself out for 800 × 600, and
    // processEvents lets the pending layout run before any position is read.
    platform::setScreenSizeForTests(platform::ScreenSize{800, 600});
    TfmInvoice& e = openEditor();
    QApplication::processEvents();
    for (QWidget* w :
         std::initializer_list<QWidget*>{e.gdInvoiceRows, e.btnNewInvoice, e.btnOpen, e.btnPrint, e.btnAbort,
                                         e.btnAddRow, e.btnDeleterow, e.btnProducts, e.btnCustomers, e.btnTaxes}) {
        // Each widget's rectangle is mapped into the editor's own coordinates; QRect::right() is
        // inclusive, so 799 is the last pixel column of an 800-pixel width.
        const QRect inWindow(w->mapTo(&e, QPoint(0, 0)), w->size());
        EXPECT_LE(inWindow.right(), 799) << w->objectName().toStdString();
        EXPECT_GE(inWindow.left(), 0) << w->objectName().toStdString();
    }
    EXPECT_EQ(e.gdInvoiceRows->mapTo(&e, QPoint(0, 0)).x(), 0);  // the head stands at the left edge
}

TEST_F(InvoiceEditorTest, TypedRowsAreSummedWhenAColumnIsLeft)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    // typeRow takes code, description, quantity, unit and price in the grid's column order.
    // Leaving the price column sums the row, 3 × 12.50 = 37.50, and the total field shows it with
    // two decimals.
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("3"), QStringLiteral("pcs"),
            QStringLiteral("12.50"));
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColSum);  // Enter in Price skips Discount
    data::Table& rows = e.invoiceRows();
    EXPECT_EQ(rows.fieldByName("Sum").asMoney(), m("37.50"));
    EXPECT_EQ(rows.fieldByName("Description").asString(), QStringLiteral("Widget"));
    EXPECT_EQ(e.InvoiceTotal, m("37.50"));
    EXPECT_EQ(e.edTotal->text(), QStringLiteral("37.50"));

    // Enter in "Sum" appends a row and goes to "Item".
    press(Qt::Key_Return);
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColItem);
    // The second row gives 1.5 × 0.25 = 0.375, kept as 0.38 because the tie goes to the even cent,
    // so the total becomes 37.50 + 0.38 = 37.88.
    typeCells(TfmInvoice::ColQty, {QStringLiteral("1.5")});
    typeCells(TfmInvoice::ColPrice, {QStringLiteral("0.25")});
    EXPECT_EQ(rows.fieldByName("Sum").asMoney(), m("0.38"));
    EXPECT_EQ(e.InvoiceTotal, m("37.88"));

    // Text in a number column is refused with the engine's message and nothing is stored.
    messages.clear();
    typeCells(TfmInvoice::ColQty, {QStringLiteral("abc")});
    // Exactly one error message is shown, and Qty still holds the 1.5 typed before.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(rows.fieldByName("Qty").asDouble(), 1.5);
}

TEST_F(InvoiceEditorTest, TaxRowsCreditAndRoundedDisplay)
{
    // The settings are written before openEditor because the editor reads them when it opens. With
    // Rounding set, the total field is displayed in whole units while InvoiceTotal stays exact.
    writeSettings("[Invoice]\nRounding=1\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    data::Table& rows = e.invoiceRows();
    // Rows are written straight into the table, so nothing is recomputed until
    // gdInvoiceRowsColExit is called as if the price column had been left. A null price leaves the
    // tax row's price for the editor to fill.
    auto add = [&rows](const char* code, double qty, const char* unit, const char* price) {
        rows.append();
        rows.fieldByName("Code").setString(QString::fromLatin1(code));
        rows.fieldByName("Qty").setDouble(qty);
        rows.fieldByName("Unit").setString(QString::fromLatin1(unit));
        if (price)
            rows.fieldByName("Price").setMoney(m(price));
        rows.post();
    };
    add("P1", 1, "pcs", "1000");
    add("P2", 1, "pcs", "150");
    add("Tax", 7.5, "%", nullptr);
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    rows.last();
    EXPECT_EQ(rows.fieldByName("Price").asMoney(), m("1150"));
    // The tax row's price becomes the sum of the rows above it, 1000 + 150 = 1150, and its sum is
    // 7.5 % of that, 86.25, so the total is 1150 + 86.25 = 1236.25.
    EXPECT_EQ(rows.fieldByName("Sum").asMoney(), m("86.25"));
    EXPECT_EQ(e.InvoiceTotal, m("1236.25"));
    EXPECT_EQ(e.edTotal->text(), QStringLiteral("1,236.00"));  // shown rounded, kept exact

    // Switching to a credit invoice and leaving a column again negates the whole total.
    e.cbDocument->setCurrentText(QStringLiteral("Credit invoice"));
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    EXPECT_EQ(e.InvoiceTotal, m("-1236.25"));
    EXPECT_EQ(e.edTotal->text(), QStringLiteral("-1,236.00"));

    // Deleting a row recomputes the total at once, the tax row keeps its old base.
    rows.first();
    rows.remove();
    // Removing the 1000 row leaves 150 + 86.25 = 236.25, negated for the credit invoice.
    EXPECT_EQ(e.InvoiceTotal, m("-236.25"));
}

TEST_F(InvoiceEditorTest, RowSumsTaxesAndTotalAreExactProductsRoundedOnce)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    data::Table& rows = e.invoiceRows();
    struct Row {
        const char* code;
        const char* qty;
        const char* unit;
        const char* price;
        const char* sum;
    };
    // Floating point gave 7.03 and -10.01 for the first two: 7.035 and -10.005 are ties.
    const Row typed[] = {
        {"P1", "7", "pcs", "1.005", "7.04"},     {"P2", "0.5", "pcs", "-20.01", "-10.00"},
        {"P3", "1.005", "pcs", "7", "7.04"},     {"P4", "1.5", "pcs", "0.25", "0.38"},
        {"Tax", "12.5", "%", nullptr, "0.5575"},  // 12.5 % of 4.46
        {"P5", "3", "h", "0.335", "1.00"},        // 1.005 to the even cent
        {"Tax", "7.7", "%", nullptr, "0.077"},
    };
    for (const Row& r : typed) {
        rows.append();
        rows.fieldByName("Code").setString(QString::fromLatin1(r.code));
        rows.fieldByName("Qty").setString(QString::fromLatin1(r.qty));  // as the grid's cell takes it
        rows.fieldByName("Unit").setString(QString::fromLatin1(r.unit));
        if (r.price)
            rows.fieldByName("Price").setMoney(m(r.price));
        rows.post();
    }
    // Each tax row is taxed on the rows since the previous tax row. The first is taxed on 7.04 -
    // 10.00 + 7.04 + 0.38 = 4.46, and the second only on P5's 1.00, giving 0.077. Tax sums keep
    // their extra decimals.
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    int i = 0;
    for (rows.first(); !rows.eof(); rows.next(), ++i)
        EXPECT_EQ(rows.fieldByName("Sum").asMoney(), m(typed[i].sum)) << typed[i].code << " " << typed[i].qty;
    // The total is the exact sum 4.46 + 0.5575 + 1.00 + 0.077 = 6.0945; only the displayed 6.09 is
    // rounded.
    EXPECT_EQ(e.InvoiceTotal, m("6.0945"));
    EXPECT_EQ(e.edTotal->text(), QStringLiteral("6.09"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(InvoiceEditorTest, APrintedInvoiceKeepsItsStoredSumsAnUnprintedOneIsComputedAnew)
{
    // Both saved before sums were exact: 7 x 1.005 stored as 7.03.
    for (const auto& [customer, printed] : {std::pair{"Printed Ltd", true}, std::pair{"Draft Ltd", false}}) {
        // Each invoice is written through its own session straight into the IHead and IRow tables.
        // The row's ID is read from the head after post, which links the row to that head.
        auto s = session();
        data::Table heads(*s, QStringLiteral("IHead"));
        heads.open();
        heads.append();
        heads.fieldByName("Document").setString(QStringLiteral("Invoice"));
        heads.fieldByName("Customer").setString(QLatin1String(customer));
        heads.fieldByName("Printed").setBool(printed);
        if (printed)
            heads.fieldByName("Invoice no").setString(QStringLiteral("9001"));
        heads.fieldByName("Total").setMoney(m("7.03"));
        heads.post();
        data::Table rows(*s, QStringLiteral("IRow"));
        rows.open();
        rows.append();
        rows.fieldByName("ID").setInt(heads.fieldByName("ID").asInt());
        rows.fieldByName("Code").setString(QStringLiteral("P1"));
        rows.fieldByName("Qty").setDouble(7);
        rows.fieldByName("Price").setMoney(m("1.005"));
        rows.fieldByName("Sum").setMoney(m("7.03"));
        rows.post();
    }
    for (const auto& [customer, sum] : {std::pair{"Printed Ltd", "7.03"}, std::pair{"Draft Ltd", "7.04"}}) {
        TfmInvoice& e = openEditor();
        // pickCustomer is set before Open is clicked, so opening picks this customer's invoice.
        pickCustomer = QLatin1String(customer);
        e.btnOpen->click();
        ASSERT_EQ(e.invoiceRows().recordCount(), 1) << customer;
        e.invoiceRows().first();
        // The printed invoice keeps its stored 7.03, while the unprinted one is recomputed to 7.04
        // on opening, and the total follows its row.
        EXPECT_EQ(e.invoiceRows().fieldByName("Sum").asMoney(), m(sum)) << customer;
        EXPECT_EQ(e.InvoiceTotal, m(sum)) << customer;
        e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);  // moving through its cells changes nothing either
        EXPECT_EQ(e.InvoiceTotal, m(sum)) << customer;
        e.btnAbort->click();  // nothing to print or save
        closeEditor();
    }
}

TEST_F(InvoiceEditorTest, ASumPastTheRangeIsRefusedAndNothingWraps)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    // The largest row the limits let through.
    typeRow(QStringLiteral("P1"), QStringLiteral("Big"), QStringLiteral("999999"), QStringLiteral("pcs"),
            QStringLiteral("99999"));
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    // 999 999 × 99 999 = 99 999 000 000 - 99 999 = 99 998 900 001, which is still within range.
    EXPECT_EQ(e.InvoiceTotal, m("99998900001"));
    press(Qt::Key_Return);  // a new row: a tax of 999 999 % on it leaves the range
    // typeCells starts at the code column and fills the following cells in order: code "Tax", an
    // empty description, quantity 999 999 and unit "%". Nearly 10 000 times the total above, about
    // 10^15, would be out of range.
    typeCells(TfmInvoice::ColCode, {QStringLiteral("Tax"), QString(), QStringLiteral("999999"), QStringLiteral("%")});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The amount is too large.")});
    data::Table& rows = e.invoiceRows();
    rows.last();
    EXPECT_TRUE(rows.fieldByName("Qty").isNull());  // the value that took it past is gone
    // The refused value is cleared, so both the exact total and its display stay as they were
    // before the tax row.
    EXPECT_EQ(e.InvoiceTotal, m("99998900001"));
    EXPECT_EQ(e.edTotal->text(), QStringLiteral("99,998,900,001.00"));
}

TEST_F(InvoiceEditorTest, LimitChecksClearTheValueAndMoveTheCellCursor)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    // A quantity over 999 999 is refused with a beep and cleared, and the cursor is set on
    // Description, the column typed before Qty.
    typeCells(TfmInvoice::ColQty, {QStringLiteral("1000000")});
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Please, not more than 999 999")});
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_TRUE(e.invoiceRows().fieldByName("Qty").isNull());
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColDescription);

    messages.clear();
    typeCells(TfmInvoice::ColQty, {QStringLiteral("999999")});
    EXPECT_TRUE(messages.shown.isEmpty());
    typeCells(TfmInvoice::ColQty, {QStringLiteral("2")});
    typeCells(TfmInvoice::ColPrice, {QStringLiteral("500000")});  // a large price alone is fine
    EXPECT_TRUE(messages.shown.isEmpty());
    // A price over 999 999 is refused, and the cursor is set on Unit, the column before Price.
    typeCells(TfmInvoice::ColPrice, {QStringLiteral("1000000")});
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Please, not more than 999 999:-")});
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColUnit);

    messages.clear();
    typeCells(TfmInvoice::ColQty, {QStringLiteral("100000")});
    typeCells(TfmInvoice::ColPrice, {QStringLiteral("100000")});
    // With a quantity of 100 000 the price is refused under the lower limit of 99 999, and the
    // cursor goes to Qty rather than next to the price.
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Please, not more than 99 999:-")});
    EXPECT_EQ(e.gdInvoiceRows->selectedIndex(), TfmInvoice::ColQty);
}

TEST_F(InvoiceEditorTest, CustomerNumberFillsTheHeadByTheAddressRule)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"), QStringLiteral("Mr Smith"));
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    // The name, the reference and the third address line come from the register record found by
    // the number typed; focus then moves on to the invoice date.
    EXPECT_EQ(e.edCust->text(), QStringLiteral("Smith & Co"));
    EXPECT_EQ(e.edYourReference->text(), QStringLiteral("Mr Smith"));
    EXPECT_EQ(e.edCustAddressLine3->text(), QStringLiteral("8001 Cape Town"));
    EXPECT_TRUE(e.edInvDate->hasFocus());

    // Quotes or a percent sign are just a number that is not there.
    e.btnAbort->click();
    newInvoice(QStringLiteral("4%' OR '1'='1"));
    EXPECT_TRUE(e.edCust->text().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(InvoiceEditorTest, NumbersCountOnWithinADayAndRestartTheNextDay)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // With Autonum on and LastDate today, the next number continues from LastNo, so 5 gives 6.
    writeSettings("[Invoice]\nAutonum=1\nLastDate=" + core::Date::today().format(iso).toUtf8() + "\nLastNo=5\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    EXPECT_EQ(e.edInvNo->text(), todayNumber(6));
    // Aborting does not give the number back: after closing, LastNo stays 6 and LastDate stays
    // today.
    e.btnAbortClick();
    closeEditor();
    EXPECT_EQ(settingsFile().readInteger("Invoice", "LastNo", 0), 6);
    EXPECT_EQ(settingsFile().readString("Invoice", "LastDate", ""), core::Date::today().format(iso));

    // Written on another day, the counter starts again at 1.
    writeSettings("[Invoice]\nAutonum=1\nLastDate=" + core::Date::today().addDays(-1).format(iso).toUtf8()
                  + "\nLastNo=9\n");
    // A LastDate of yesterday resets the counter, so today's first number uses 1 whatever LastNo
    // held. The editor is reached through the fixture's editor member because the returned
    // reference is not kept.
    openEditor();
    newInvoice(QStringLiteral("1"));
    EXPECT_EQ(editor->edInvNo->text(), todayNumber(1));

    // The short date format without its separators.
    core::SystemFormats f = core::systemFormats();
    f.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    core::setSystemFormats(f);
    // The same editor goes on to counter 2, now built from today's date in the new short date
    // format. todayNumber is passed that format so both sides build the number the same way.
    newInvoice(QStringLiteral("1"));
    EXPECT_EQ(editor->edInvNo->text(), todayNumber(2, f.shortDateFormat));
}
