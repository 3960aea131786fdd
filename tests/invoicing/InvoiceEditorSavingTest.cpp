// The invoice editor's saving, printing and numbering at print: what a print makes final,
// saved invoices reopened, numbers never given twice, a failed save kept until it is saved,
// and "Save as PDF…".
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

// The shown number todayNumber(1) is not stored with an unprinted head. Reopening gives the
// invoice the next number, and the due date comes from Terms=14.
TEST_F(InvoiceEditorTest, SavedUnprintedInvoiceHasNoNumberAndReopensWithANewOne)
{
    writeSettings("[Invoice]\nAutonum=1\nTerms=14\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("7"), QStringLiteral("Smith & Co"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("2"), QString(), QStringLiteral("10"));
    leaveRowsGrid();
    const QString shownNumber = e.edInvNo->text();
    EXPECT_EQ(shownNumber, todayNumber(1));
    // Answers are used in the order the questions come: "no" to printing, then "yes" to saving.
    messages.answers = {false, true};  // print? no; save? yes
    closeEditor();
    EXPECT_EQ(messages.texts(), (QStringList{"Print the invoice?", "Save the invoice?"}));
    {
        auto s = session();
        data::Table heads(*s, QStringLiteral("IHead"));
        heads.open();
        ASSERT_EQ(heads.recordCount(), 1);
        // An unprinted head is saved with no invoice number at all.
        EXPECT_TRUE(heads.fieldByName("Invoice no").isNull());
        EXPECT_FALSE(heads.fieldByName("Printed").asBool());
        // One row of 2 × 10 gives a total of 20.
        EXPECT_EQ(heads.fieldByName("Total").asMoney(), m("20"));
        EXPECT_EQ(heads.fieldByName("Customer").asString(), QStringLiteral("Smith & Co"));
    }

    messages.clear();
    openEditor();
    // pickCustomer makes drive locate the head of this customer in the picker.
    pickCustomer = QStringLiteral("Smith & Co");
    editor->btnOpen->click();
    // A saved head that was never printed reopens editable: not locked and not view-only.
    EXPECT_FALSE(editor->isLocked());
    EXPECT_TRUE(editor->IsOpened);
    EXPECT_FALSE(editor->ViewOnly);
    EXPECT_EQ(editor->edInvNo->text(), todayNumber(2));  // a fresh number
    EXPECT_EQ(editor->edCust->text(), QStringLiteral("Smith & Co"));
    EXPECT_EQ(editor->invoiceRows().recordCount(), 1);
    EXPECT_EQ(editor->InvoiceTotal, m("20"));
    // Terms=14 from the settings puts the due date 14 days after today.
    EXPECT_EQ(core::Date::fromQDate(editor->edDueDate->date()), core::Date::today().addDays(14));
}

TEST_F(InvoiceEditorTest, PrintingSavesOnceAndRaisesTheStatisticsOnce)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    addProduct(QStringLiteral("P1"), QStringLiteral("Widget"));
    writeSettings("[Invoice]\nAutonum=1\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("3"), QStringLiteral("pcs"),
            QStringLiteral("12.50"));
    leaveRowsGrid();
    const QString number = e.edInvNo->text();

    // With PrintAll the preview prints to the PDF printer, whose file dialog is answered with
    // printed.pdf.
    answerPreview({PreviewAnswer::PrintAll});
    e.btnPrint->click();
    EXPECT_EQ(previewsShown(), 1);
    EXPECT_TRUE(e.isLocked());
    // After a successful print the editor is locked and its rows are cleared.
    EXPECT_TRUE(e.invoiceRows().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "/printed.pdf"));
    // One row of 3 × 12.50 = 37.50 raises the customer's sales and the product's sales by the same
    // amount.
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), m("37.50"));
    EXPECT_EQ(periodsSales("Products", "Code", "P1"), m("37.50"));
    {
        auto s = session();
        data::Table heads(*s, QStringLiteral("IHead"));
        heads.open();
        ASSERT_EQ(heads.recordCount(), 1);
        EXPECT_TRUE(heads.fieldByName("Printed").asBool());
        EXPECT_EQ(heads.fieldByName("Invoice no").asString(), number);
        data::Table saved(*s, QStringLiteral("IRow"));
        saved.open();
        ASSERT_EQ(saved.recordCount(), 1);
        EXPECT_EQ(saved.fieldByName("Sum").asMoney(), m("37.50"));
        // The saved row carries its head's ID, which links rows to heads.
        EXPECT_EQ(saved.fieldByName("ID").asInt(), heads.fieldByName("ID").asInt());
    }

    // Reopened, it is locked, and a reprint changes neither the head nor the statistics.
    pickCustomer = QStringLiteral("Smith & Co");
    // A printed head reopens view-only, with the number it was printed with.
    e.btnOpen->click();
    EXPECT_TRUE(e.ViewOnly);
    EXPECT_TRUE(e.isLocked());
    EXPECT_EQ(e.edInvNo->text(), number);
    // The answer is still PrintAll, so this really prints again. The checks below show that
    // neither the statistics nor the head count change.
    e.btnPrint->click();
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), m("37.50"));
    EXPECT_EQ(headCount(), 1);
    messages.clear();
    closeEditor();
    // Closing a view-only printed invoice asks no questions.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(InvoiceEditorTest, PreviewClosedOrAPageRangeLeavesTheInvoiceUnprinted)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();

    for (PreviewAnswer answer :
         {PreviewAnswer{PreviewAnswer::Close}, PreviewAnswer{PreviewAnswer::PrintRange, "1", "1"}}) {
        answerPreview(answer);
        e.btnPrint->click();
        EXPECT_FALSE(e.IsPrinted);
        EXPECT_FALSE(e.isLocked());
        EXPECT_EQ(e.invoiceRows().recordCount(), 1);
    }
    // Neither answer saved a head or raised the statistics; an empty Money is the untouched value.
    EXPECT_EQ(headCount(), 0);
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), Money());

    // Because the invoice is still unprinted, closing asks both questions; both are answered "no".
    messages.answers = {false, false};
    closeEditor();
    EXPECT_EQ(messages.texts(), (QStringList{"Print the invoice?", "Save the invoice?"}));
}

TEST_F(InvoiceEditorTest, AbortThenCloseAsksNothing)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    // Abort clears the rows and the customer number, and leaves nothing to ask about or save on
    // close.
    e.btnAbort->click();
    EXPECT_TRUE(e.invoiceRows().isEmpty());
    EXPECT_TRUE(e.edCustNo->text().isEmpty());
    closeEditor();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(headCount(), 0);
}

TEST_F(InvoiceEditorTest, StandardInvoiceStaysAReusableStartingPoint)
{
    // The counter is from an earlier date. The check at lastNo shows today's numbering restarting
    // at 1, although LastNo was 3.
    writeSettings("[Invoice]\nAutonum=1\nLastDate=2001-01-01\nLastNo=3\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("S"), QStringLiteral("Standard Cash"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();
    answerPreview({PreviewAnswer::PrintAll});
    e.btnPrint->click();
    ASSERT_EQ(headCount(), 1);
    closeEditor();
    // Read after the first print so it can be compared once the copy has been printed.
    const QString lastNo = settingsFile().readString("Invoice", "LastNo", "");

    // Reopened printed, a standard invoice is still editable; given a real customer it is
    // printed as a new invoice and the standard one stays as it was.
    openEditor();
    pickCustomer = QStringLiteral("Standard Cash");
    editor->btnOpen->click();
    // A printed standard invoice reopens editable, unlike the view-only reopen of an ordinary
    // printed invoice.
    EXPECT_FALSE(editor->ViewOnly);
    EXPECT_FALSE(editor->isLocked());
    editor->edCust->setText(QStringLiteral("Smith & Co"));
    // The answer is still PrintAll from before, so this prints the copy.
    editor->btnPrint->click();
    // Two heads: the standard one is kept as it was, and the copy is added beside it.
    EXPECT_EQ(headCount(), 2);
    {
        auto s = session();
        data::Table heads(*s, QStringLiteral("IHead"));
        heads.open();
        EXPECT_TRUE(heads.locate({"Customer"}, {data::Value("Standard Cash")}));
        EXPECT_TRUE(heads.locate({"Customer"}, {data::Value("Smith & Co")}));
    }
    // The copy could not keep the standard invoice's number: it got the next one, and the
    // print wrote the counter on.
    EXPECT_EQ(lastNo, "1");
    EXPECT_EQ(savedNumbers(), (QStringList{todayNumber(1), todayNumber(2)}));
    // The copy's print wrote the counter on, from 1 to 2.
    EXPECT_EQ(settingsFile().readString("Invoice", "LastNo", ""), "2");
    messages.clear();
    closeEditor();  // after a standard invoice was opened: no questions
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(InvoiceEditorTest, CreditInvoiceLowersTheCustomerAndRaisesTheProducts)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    addProduct(QStringLiteral("P1"), QStringLiteral("Widget"));
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    // The document type is chosen before the row is typed, so the total comes out negative.
    e.cbDocument->setCurrentText(QStringLiteral("Credit invoice"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("2"), QString(), QStringLiteral("100"));
    leaveRowsGrid();
    // Two rows of 100 on a credit invoice give -200. The customer's sales fall by 200, while the
    // product's sales rise by 200.
    EXPECT_EQ(e.InvoiceTotal, m("-200"));
    answerPreview({PreviewAnswer::PrintAll});
    e.btnPrint->click();
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), m("-200"));
    EXPECT_EQ(periodsSales("Products", "Code", "P1"), m("200"));
}

// The dates are typed whole after select-all; an impossible one is refused, not changed.
TEST_F(InvoiceEditorTest, DatesAreTypedWholeAndAnImpossibleOneIsRefused)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"), QStringLiteral("Walk-in"));
    // Terms is read before the date changes, so the due-date check works with whatever terms the
    // editor started with.
    const int terms = e.Terms;
    e.edInvDate->setFocus();
    e.edInvDate->selectAll();
    // 2024 is a leap year, so 29 February is accepted, and the due date moves to that date plus
    // the terms.
    QTest::keyClicks(e.edInvDate, QStringLiteral("2024-02-29"));
    e.edCust->setFocus();
    EXPECT_EQ(e.edInvDate->date(), QDate(2024, 2, 29));
    EXPECT_EQ(e.edDueDate->date(), QDate(2024, 2, 29).addDays(terms));

    e.edInvDate->setFocus();
    e.edInvDate->selectAll();
    // 31 February is refused with one message. Focus stays in the field and the date keeps its
    // last valid value.
    QTest::keyClicks(e.edInvDate, QStringLiteral("2024-02-31"));
    e.edCust->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{"'2024-02-31' is not a valid date"});
    EXPECT_EQ(QApplication::focusWidget(), e.edInvDate);
    EXPECT_EQ(e.edInvDate->date(), QDate(2024, 2, 29));
    // Escape restores the text of the last valid date and shows no further message.
    QTest::keyClick(e.edInvDate, Qt::Key_Escape);
    EXPECT_EQ(e.edInvDate->text(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(InvoiceEditorTest, ReceiptAndTermsFromTheDueDate)
{
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("1"), QStringLiteral("Walk-in"));
    // Terms from the due date: 30 days after the invoice date.
    e.edDueDate->setFocus();
    // A due date 30 days after the invoice date sets Terms to 30 once the field is left.
    e.edDueDate->setDate(e.edInvDate->date().addDays(30));
    e.edYourReference->setFocus();
    EXPECT_EQ(e.Terms, 30);
    EXPECT_EQ(e.lbTermsDays->text(), QStringLiteral("30"));

    // A receipt hides the due date and the terms, and renames the date label.
    e.cbDocument->setCurrentText(QStringLiteral("Receipt"));
    EXPECT_FALSE(e.edDueDate->isVisible());
    EXPECT_FALSE(e.pnlTerms->isVisible());
    EXPECT_EQ(e.lbInvDate->text(), QStringLiteral("Date"));
    e.edInvDate->setFocus();
    e.edInvDate->setDate(QDate(2026, 3, 1));
    e.edCust->setFocus();
    // For a receipt the due date follows the invoice date.
    EXPECT_EQ(e.edDueDate->date(), QDate(2026, 3, 1));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();
    answerPreview({PreviewAnswer::PrintAll});
    e.btnPrint->click();
    auto s = session();
    data::Table heads(*s, QStringLiteral("IHead"));
    heads.open();
    ASSERT_EQ(heads.recordCount(), 1);
    EXPECT_EQ(heads.fieldByName("Document").asString(), QStringLiteral("Receipt"));
    // The saved receipt holds the same date as both paid and due.
    EXPECT_EQ(heads.fieldByName("Paid").asDate(), core::Date::fromYmd(2026, 3, 1));
    EXPECT_EQ(heads.fieldByName("Due").asDate(), core::Date::fromYmd(2026, 3, 1));
}

TEST_F(InvoiceEditorTest, AnEngineErrorWhileSavingKeepsTheInvoiceAndWritesNothing)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();

    // Another program holds the invoice table locked while the invoice is printed.
    auto blocker = session();
    data::Table heads(*blocker, QStringLiteral("IHead"));
    heads.open();
    data::Session::Transaction hold(*blocker);
    heads.append();
    heads.fieldByName("Customer").setString(QStringLiteral("blocker"));
    heads.post();

    answerPreview({PreviewAnswer::PrintAll});
    messages.clear();
    e.btnPrint->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    // The print went through, so the error says the invoice was printed but not saved.
    EXPECT_TRUE(messages.shown[0].text.contains("printed but not saved"));
    EXPECT_EQ(e.invoiceRows().recordCount(), 1);  // still on screen, complete, as printed
    // The invoice stays locked and on screen as printed, and it is marked as printed but unsaved.
    EXPECT_TRUE(e.isLocked());
    EXPECT_TRUE(e.printedUnsaved());
    // The rollback also removes the blocker's own head, so the zero count shows that the editor
    // wrote no head.
    hold.rollback();
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), Money());  // nothing half-written
    EXPECT_EQ(headCount(), 0);
}

TEST_F(InvoiceEditorTest, AWholeInvoiceGoesThroughThePreviewToTheRealPrintQueue)
{
    testsupport::TestPrintQueue queue;
    ASSERT_TRUE(queue.ready());
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    addProduct(QStringLiteral("P1"), QStringLiteral("Widget"));
    writeSettings("[Invoice]\nAutonum=1\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    data::Table& rows = e.invoiceRows();
    // 45 rows are written straight into the editor's rows table rather than typed into the grid.
    for (int n = 1; n <= 45; ++n) {
        rows.append();
        rows.fieldByName("Item").setString(QString::number(n));
        rows.fieldByName("Code").setString(QStringLiteral("P1"));
        rows.fieldByName("Description").setString(QStringLiteral("Widget %1").arg(n));
        rows.fieldByName("Qty").setDouble(1);
        rows.fieldByName("Price").setMoney(m("2"));
        rows.post();
    }
    // Called directly after the rows are written, because no typing in the grid has triggered it.
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    const QString number = e.edInvNo->text();

    PreviewAnswer toQueue(PreviewAnswer::PrintAll);
    // The job goes to the test print queue instead of the PDF file printer.
    toQueue.printer = testsupport::TestPrintQueue::Name;
    answerPreview(toQueue);
    e.btnPrint->click();
    ASSERT_TRUE(queue.jobArrived());
    const auto info = testsupport::pdfInfo(testsupport::TestPrintQueue::JobFile);
    ASSERT_TRUE(info.has_value());
    // The 45 rows print on 3 pages.
    EXPECT_EQ(info->pages, 3);
    const QString text = testsupport::pdfText(testsupport::TestPrintQueue::JobFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Widget 45")));
    EXPECT_TRUE(text.contains(number));

    EXPECT_TRUE(e.isLocked());
    // The statistics rise by 45 rows × 1 × 2 = 90.
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), m("90"));
    EXPECT_EQ(periodsSales("Products", "Code", "P1"), m("90"));
    auto s = session();
    data::Table heads(*s, QStringLiteral("IHead"));
    heads.open();
    ASSERT_EQ(heads.recordCount(), 1);
    EXPECT_TRUE(heads.fieldByName("Printed").asBool());
    EXPECT_EQ(heads.fieldByName("Invoice no").asString(), number);
    data::Table saved(*s, QStringLiteral("IRow"));
    saved.open();
    EXPECT_EQ(saved.recordCount(), 45);
}

// Automatic numbers: the counter is written when a number goes to a printed invoice, and
// no number that a saved invoice holds is given, whatever the counter says.
TEST_F(InvoiceEditorTest, APrintedNumberIsNeverGivenAgain)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    writeSettings("[Invoice]\nAutonum=1\n");
    answerPreview({PreviewAnswer::PrintAll});
    // Each print uses the current editor and the PrintAll answer set above.
    const auto printOne = [this] {
        testsupport::showActive(*editor);  // active again after the preview
        newInvoice(QStringLiteral("42"));
        typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
        leaveRowsGrid();
        editor->btnPrint->click();
    };
    openEditor();
    printOne();
    printOne();
    // Two prints today leave LastNo at 2 and LastDate at today's date.
    EXPECT_EQ(settingsFile().readString("Invoice", "LastNo", ""), "2");
    EXPECT_EQ(settingsFile().readString("Invoice", "LastDate", ""), core::Date::today().format("yyyy-MM-dd"));

    // Killed right after the second print: the next editor goes on at 3.
    dropEditor();
    openEditor();
    newInvoice(QStringLiteral("42"));
    EXPECT_EQ(editor->edInvNo->text(), todayNumber(3));

    // A counter that fell behind (a settings file put back from a copy) passes over the
    // numbers the saved invoices hold.
    dropEditor();
    // The counter is put back to 1 for today. The next print passes over 2, which a saved head
    // holds, and uses 3.
    writeSettings("[Invoice]\nAutonum=1\nLastDate=" + core::Date::today().format("yyyy-MM-dd").toUtf8()
                  + "\nLastNo=1\n");
    openEditor();
    printOne();
    EXPECT_EQ(savedNumbers(), (QStringList{todayNumber(1), todayNumber(2), todayNumber(3)}));
}

// Opened, given a customer and printed, a saved standard invoice becomes a new invoice with
// a number of its own; closing then writes no counter, and the next invoice goes on from
// the number the print gave.
TEST_F(InvoiceEditorTest, ACopyOfTheStandardInvoiceUsesUpItsNumber)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    writeSettings("[Invoice]\nAutonum=1\n");
    openEditor();
    // Saved unprinted, the standard head has no number; it is read back below as an empty string.
    newInvoice(QStringLiteral("S"), QStringLiteral("Standard"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();
    messages.answers = {false, true};  // print? no; save? yes
    closeEditor();
    ASSERT_EQ(headCount(), 1);

    openEditor();
    pickCustomer = QStringLiteral("Standard");
    editor->btnOpen->click();
    const QString copyNumber = editor->edInvNo->text();
    // The reopened standard invoice is offered the next number, 2.
    EXPECT_EQ(copyNumber, todayNumber(2));
    editor->edCust->setText(QStringLiteral("Smith & Co"));
    answerPreview({PreviewAnswer::PrintAll});
    editor->btnPrint->click();
    messages.clear();
    closeEditor();
    // Closing after the copy was printed asks nothing.
    EXPECT_TRUE(messages.shown.isEmpty());

    openEditor();
    newInvoice(QStringLiteral("42"));
    typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
    leaveRowsGrid();
    // The answer is still PrintAll, so this prints a third invoice, which continues at 3.
    editor->btnPrint->click();
    EXPECT_EQ(savedNumbers(), (QStringList{QString(), copyNumber, todayNumber(3)}));
}

TEST_F(InvoiceEditorTest, ATypedNumberAnotherInvoiceHoldsIsNotPrinted)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    TfmInvoice& e = openEditor();
    answerPreview({PreviewAnswer::PrintAll});
    for (int i = 0; i < 2; ++i) {
        testsupport::showActive(e);  // active again after the preview
        newInvoice(QStringLiteral("42"));
        // The typed number replaces the automatic one for both invoices.
        e.edInvNo->setText(QStringLiteral("1001"));
        typeRow(QStringLiteral("P1"), QStringLiteral("Widget"), QStringLiteral("1"), QString(), QStringLiteral("5"));
        leaveRowsGrid();
        messages.clear();
        e.btnPrint->click();
    }
    // The second invoice is refused before any preview opens, so only the first one was shown.
    EXPECT_EQ(previewsShown(), 1);
    EXPECT_EQ(messages.texts(), QStringList{"The invoice number 1001 is already given to another invoice."});
    EXPECT_FALSE(e.IsPrinted);
    EXPECT_FALSE(e.isLocked());
    EXPECT_EQ(e.invoiceRows().recordCount(), 1);
    EXPECT_EQ(headCount(), 1);
    // Answers for the closing questions that TearDown will ask: no to printing, no to saving.
    messages.answers = {false, false};
}

namespace {

// A disk that is full for the invoice rows: no new page for that table on the editor's
// connection.
void setRowsDiskFull(TfmInvoice& e, bool full)
{
    data::Session& session = e.invoiceHeads().session();
    data::Query pages(session);
    // The rows table's database is addressed as the schema "IRow"; its current size in pages is
    // read first.
    pages.setSql(QStringLiteral("PRAGMA \"IRow\".page_count"));
    pages.open();
    // A full disk caps the table at its current page count, so no page can be added; otherwise the
    // cap is lifted to a very large value.
    const qint64 limit = full ? pages.field(0).asInt() : 1000000000;
    data::Query set(session);
    // In SQLite this limit applies only to the connection that sets it, which is the editor's, so
    // the fixture's own sessions are not capped.
    set.setSql(QStringLiteral("PRAGMA \"IRow\".max_page_count = %1").arg(limit));
    set.open();
}

}  // namespace

TEST_F(InvoiceEditorTest, APrintedInvoiceWhoseSavingFailedStaysUntilItIsSaved)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    addProduct(QStringLiteral("P1"), QStringLiteral("Widget"));
    writeSettings("[Invoice]\nAutonum=1\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    // More rows than the rows table's last page holds: they need a page the full disk does not give.
    data::Table& rows = e.invoiceRows();
    // 80 long rows at 0.25 each total 20, which is enough to need a new page in the rows table.
    for (int n = 1; n <= 80; ++n) {
        rows.append();
        rows.fieldByName("Code").setString(QStringLiteral("P1"));
        rows.fieldByName("Description").setString(QStringLiteral("A widget of the long kind, number %1").arg(n));
        rows.fieldByName("Qty").setDouble(1);
        rows.fieldByName("Price").setMoney(m("0.25"));
        rows.post();
    }
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    const QString number = e.edInvNo->text();
    setRowsDiskFull(e, true);

    answerPreview({PreviewAnswer::PrintAll});
    messages.clear();
    e.btnPrint->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    // The message includes SQLite's own error text as well as the notice that the invoice was
    // printed but not saved.
    EXPECT_TRUE(messages.shown[0].text.contains("database or disk is full")) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains("printed but not saved"));
    EXPECT_TRUE(e.printedUnsaved());
    EXPECT_TRUE(e.isLocked());
    EXPECT_EQ(e.edInvNo->text(), number);
    EXPECT_EQ(e.edCust->text(), QStringLiteral("Smith & Co"));
    EXPECT_EQ(rows.recordCount(), 80);
    EXPECT_EQ(headCount(), 0);
    EXPECT_EQ(savedRowCount(), 0);
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), Money());
    // The counter is not written while the printed invoice is still unsaved.
    EXPECT_FALSE(settingsFile().hasKey("Invoice", "LastNo"));

    // Closing while the disk is still full keeps the window open, the invoice in it.
    messages.clear();
    // "Yes" to saving; the save fails again, so the close is stopped.
    messages.answers = {true};
    e.close();
    EXPECT_TRUE(e.isVisible());
    // The save question is followed by one more message; only the question's text is checked.
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0], "Save the invoice?");
    EXPECT_TRUE(e.printedUnsaved());
    EXPECT_EQ(savedRowCount(), 0);

    // With room again, "New" offers to save it: saved as printed, the statistics raised once.
    setRowsDiskFull(e, false);
    messages.clear();
    messages.answers = {true};
    // "New" first asks to save the pending printed invoice, and the answer "yes" saves it.
    e.btnNewInvoice->click();
    EXPECT_EQ(messages.texts(), QStringList{"Save the invoice?"});
    EXPECT_FALSE(e.printedUnsaved());
    EXPECT_EQ(savedNumbers(), QStringList{number});
    EXPECT_EQ(periodsSales("Customers", "Cust. no", "42"), m("20"));
    EXPECT_EQ(periodsSales("Products", "Code", "P1"), m("20"));
    // The counter is written only now, together with the save.
    EXPECT_EQ(settingsFile().readInteger("Invoice", "LastNo", 0), 1);
    {
        auto s = session();
        data::Table saved(*s, QStringLiteral("IRow"));
        saved.open();
        EXPECT_EQ(saved.recordCount(), 80);  // none left over from the failed saves
    }
    EXPECT_EQ(e.edInvNo->text(), todayNumber(2));  // the new invoice
    messages.answers = {false, false};
}

TEST_F(InvoiceEditorTest, SaveAsPdfWritesAnEInvoiceOnlyWhenTheCompanyDataAllowsAndSaysWhatIsMissing)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    // Rounding=1 makes the total rounded, as checked in the last line.
    writeSettings("[Invoice]\nRounding=1\n");
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    data::Table& rows = e.invoiceRows();
    auto add = [&rows](const char* code, double qty, const char* unit, const char* price) {
        rows.append();
        rows.fieldByName("Code").setString(QString::fromLatin1(code));
        rows.fieldByName("Description").setString(QString::fromLatin1(code));
        rows.fieldByName("Qty").setDouble(qty);
        rows.fieldByName("Unit").setString(QString::fromLatin1(unit));
        if (price)
            rows.fieldByName("Price").setMoney(m(price));
        rows.post();
    };
    add("P1", 3, "pcs", "12.17");
    // A tax row of 25% with no price set.
    add("Tax", 25, "%", nullptr);
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    const QString file = folder.path() + "/printed.pdf";
    // The file is opened anew on each call, so it sees the latest save, and its raw bytes are
    // searched for the embedded invoice file name.
    const auto hasInvoiceXml = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("factur-x.xml");
    };

    // Without a VAT number and country code, the PDF is still written, but with no invoice XML,
    // and a plain message names what is missing.
    e.mnSavePdfClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Plain);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("lacks the country")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(hasInvoiceXml());

    messages.clear();
    // The startup values are changed while the editor is open; the next save reads them.
    core::startupValues().company.vatNo = QStringLiteral("GB123456789");
    core::startupValues().company.countryIso = QStringLiteral("GB");
    e.mnSavePdfClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(hasInvoiceXml());
    // 3 × 12.17 = 36.51, plus 25% tax of 9.1275, gives 45.6375, which prints as 46.00.
    EXPECT_TRUE(testsupport::pdfText(file).contains(QStringLiteral("46.00")));  // 45.6375 rounded
}
