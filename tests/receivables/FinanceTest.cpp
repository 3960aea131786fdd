/*
 * Tests the finance-charge window: which invoices paid late in full are listed for interest, how
 * the interest and invoice charge are shown, and what skipping or printing an interest invoice
 * stores. The fixture owns the finance window and the invoice editor it drives, points fmInvoice
 * at that editor, and destroys both before the base fixture ends the window test. Each test writes
 * heads with paidLate, then writes the stored Delay column with setDelay, since addHeads writes no
 * delay, and only then calls open, so the window's query reads the finished rows. editorAnswer
 * stands in for the user in the editor, the preview and the printer dialog.
 */
#include "receivables/ReceivablesFixture.h"

#include "contracts/Windows.h"
#include "invoicing/Invoice.h"
#include "receivables/Finance.h"
#include "support/Widgets.h"
#include "widgets/DbGrid.h"

using receivablestest::daysAgo;
using receivablestest::Head;
using receivablestest::m;
using receivablestest::ReceivablesTest;

namespace {

class FinanceTest : public ReceivablesTest {
protected:
    // The finance window goes first, then the editor; fmInvoice is cleared so it does not point at
    // the destroyed editor, and the base TearDown runs last because it ends the window test the
    // windows belong to.
    void TearDown() override
    {
        finance.reset();
        editor.reset();
        fmInvoice = nullptr;
        ReceivablesTest::TearDown();
    }
    // The finance window with the invoice editor it drives, as the menu command makes them.
    TfmFinance& open()
    {
        // open may run twice in one test, after new settings are written; the old windows are
        // destroyed before new ones are made, so the new finance window reads the settings afresh.
        finance.reset();
        editor.reset();
        finance = std::make_unique<TfmFinance>();
        editor = std::make_unique<TfmInvoice>();
        fmInvoice = editor.get();
        EXPECT_TRUE(testsupport::showActive(*finance));
        return *finance;
    }
    // Walks the window's chargeable query and rewinds it to the first row, so the window's current
    // row is the first one again afterwards.
    QStringList listed()
    {
        QStringList numbers;
        data::Query& q = finance->chargeable();
        for (q.first(); !q.eof(); q.next())
            numbers << q.fieldByName("Invoice no").asString();
        q.first();
        return numbers;
    }
    // Selects by moving the query itself: on a match it stays on that row, which the window then
    // treats as current; with no match the query ends at eof and false comes back.
    bool selectInvoice(const QString& number)
    {
        data::Query& q = finance->chargeable();
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName("Invoice no").asString() == number)
                return true;
        return false;
    }
    // The user in the invoice editor: prints the interest invoice (to a PDF file) or just closes.
    void editorAnswer(bool print)
    {
        // The answer sits in a member that the handler reads when the dialog appears, so a second
        // call only changes the answer and the handler is installed once.
        m_print = print;
        if (m_handler)
            return;
        m_handler = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            const bool print = m_print;
            if (auto* invoice = dynamic_cast<TfmInvoice*>(&dialog)) {
                // Row count and number are read before closing, so the test can check what the
                // editor was given (heading row plus interest row, number with "-F").
                rowsSeen = invoice->invoiceRows().recordCount();
                numberSeen = invoice->edInvNo->text();
                if (print)
                    invoice->btnPrint->click();
                invoice->close();
                return int(QDialog::Accepted);
            }
            if (auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
                preview->btnPrint->click();
                preview->btnClose->click();
                return preview->result();
            }
            // Any other dialog is taken as the printer selector; a dynamic_cast to a reference
            // throws std::bad_cast if it is something else.
            auto& select = dynamic_cast<TfrmSelectPrinter&>(dialog);
            // The printer is the PDF file, which the base fixture's file answer sends to
            // printed.pdf.
            select.cbPrinters->setCurrentText(QStringLiteral("PDF file"));
            select.BitBtn1->click();
            return select.result();
        });
    }

    std::unique_ptr<TfmFinance> finance;
    std::unique_ptr<TfmInvoice> editor;
    std::unique_ptr<platform::ScopedModalHandler> m_handler;
    bool m_print = false;
    int rowsSeen = 0;
    QString numberSeen;
};

// A late invoice paid in full: due `delay` days before it was paid.
Head paidLate(const char* number, const char* total, int delay)
{
    // With delay 30: due 70 days ago, paid 40 days ago, and a rest of zero, which marks the
    // invoice as paid in full.
    Head h;
    h.number = QLatin1String(number);
    h.total = m(total);
    h.due = daysAgo(40 + delay);
    h.paid = daysAgo(40);
    h.rest = core::Money();
    return h;
}

void setDelay(receivablestest::ReceivablesTest&, data::Session& s, const QString& number, int delay)
{
    data::Query q(s);
    // Writes the Delay column of that invoice's head directly, the days late the finance window
    // reads.
    q.setSql(QStringLiteral("UPDATE IHEAD SET \"Delay\" = :D WHERE \"Invoice no\" = :N"));
    q.setParam("D", delay);
    q.setParam("N", number);
    q.execute();
}

}  // namespace

TEST(FinanceInterest, SimpleInterestOverA360DayYearToFourDecimals)
{
    // 600 × 30 days × 12 % / 360 = 6; 100 × 10 × 8 % / 360 = 0.2222…; 1000 × 15 × 8.5 % / 360 =
    // 3.541666…, rounded to 3.5417; a negative amount gives negative interest.
    EXPECT_EQ(financeInterest(m("600"), 30, 12), m("6"));
    EXPECT_EQ(financeInterest(m("100"), 10, 8), m("0.2222"));
    EXPECT_EQ(financeInterest(m("1000"), 15, 8.5), m("3.5417"));
    EXPECT_EQ(financeInterest(m("100"), 0, 8), m("0"));
    EXPECT_EQ(financeInterest(m("-200"), 30, 12), m("-2"));
}

TEST_F(FinanceTest, ListsInvoicesPaidLateInFullWhoseInterestIsWorthCharging)
{
    // Rate 8 %, threshold 0.50 and an invoice charge of 5 that is added to each interest invoice.
    writeSettings("[Invoice]\nInterestrate=8\nThreshold=0.50\nInvoiceCharge=5\n");
    Head partPaid = paidLate("1002", "600", 30);
    partPaid.rest = m("20");
    Head archived = paidLate("1003", "600", 40);
    archived.archived = daysAgo(40);
    Head credit = paidLate("1005", "-600", 30);
    credit.document = QStringLiteral("Credit invoice");
    addHeads({paidLate("1001", "100", 10), partPaid, archived, paidLate("1004", "600", 0), credit,
              paidLate("1006", "600", 30)});
    auto s = session();
    for (const auto& [number, delay] : std::initializer_list<std::pair<const char*, int>>{
             {"1001", 10}, {"1002", 30}, {"1003", 40}, {"1004", 0}, {"1005", 30}, {"1006", 30}})
        setDelay(*this, *s, QLatin1String(number), delay);

    open();
    // 1001's interest, 0.2222, is below the threshold of 0.50; part paid, on time and credit never qualify.
    EXPECT_EQ(listed(), (QStringList{"1003", "1006"}));
    ASSERT_TRUE(selectInvoice(QStringLiteral("1006")));
    // 1006: 600 × 30 × 8 % / 360 = 4; with the charge of 5 the amount to invoice is 9.
    EXPECT_EQ(finance->interest(), m("4"));
    EXPECT_EQ(finance->edInterest->text(), QStringLiteral("4.00"));
    EXPECT_EQ(finance->edInvCharge->text(), QStringLiteral("5.00"));
    EXPECT_EQ(finance->edToInvoice->text(), QStringLiteral("9.00"));

    writeSettings("[Invoice]\nInterestrate=8\n");  // threshold 0: 1001 qualifies too
    open();
    EXPECT_EQ(listed(), (QStringList{"1001", "1003", "1006"}));
}

TEST_F(FinanceTest, SkipRecordsAWaiverAndTheInvoiceStaysAway)
{
    writeSettings("[Invoice]\nInterestrate=12\n");
    addHeads({paidLate("1047", "600", 30)});
    auto s = session();
    setDelay(*this, *s, QStringLiteral("1047"), 30);
    open();
    // The confirmation is answered No, so the first click leaves the invoice listed.
    messages.answers = {false};
    finance->btnSkip->click();
    EXPECT_EQ(listed(), QStringList{"1047"});
    messages.answers = {true};
    finance->btnSkip->click();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Remove this invoice from the list?"));
    EXPECT_TRUE(listed().isEmpty());
    // Skipping stores zero in Interest charged, not null; the window opened again still leaves the
    // invoice out.
    EXPECT_EQ(head("1047")["Interest charged"], data::Value(core::Money()));
    open();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(FinanceTest, PrintingTheInterestInvoiceRecordsTheInterest)
{
    // Terms=10 gives the interest invoice a due date 10 days after its invoice date.
    writeSettings("[Invoice]\nInterestrate=12\nTerms=10\n");
    addHeads({paidLate("1047", "600", 30)});
    auto s = session();
    setDelay(*this, *s, QStringLiteral("1047"), 30);
    open();

    // Closed without printing: nothing changes.
    editorAnswer(false);
    finance->btnPrint->click();
    EXPECT_EQ(numberSeen, QStringLiteral("1047-F"));
    EXPECT_EQ(rowsSeen, 2);  // the heading row and the interest row; no invoice charge
    EXPECT_EQ(listed(), QStringList{"1047"});
    EXPECT_TRUE(head("1047")["Interest charged"].isNull());

    editorAnswer(true);
    finance->btnPrint->click();
    EXPECT_TRUE(listed().isEmpty());
    // 600 × 30 × 12 % / 360 = 6, recorded on the late invoice and the total of the new one.
    EXPECT_EQ(head("1047")["Interest charged"], data::Value(m("6")));
    const auto interestInvoice = head(QStringLiteral("1047-F"));
    EXPECT_EQ(interestInvoice.at("Printed"), data::Value(true));
    EXPECT_EQ(interestInvoice.at("Customer"), data::Value(QStringLiteral("Smith & Co")));
    EXPECT_EQ(interestInvoice.at("Total"), data::Value(m("6")));
    EXPECT_EQ(interestInvoice.at("Due").toInt64() - interestInvoice.at("Invoice date").toInt64(), 10);
    // The IRow table needs its own password in the session, which only carries the IHead one.
    s->addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("IRow")));
    data::Table rows(*s, QStringLiteral("IRow"));
    rows.setIndexName(QStringLiteral("ID"));
    rows.open();
    // A range from the ID to itself keeps only the rows of the interest invoice.
    rows.setRange({interestInvoice.at("ID")}, {interestInvoice.at("ID")});
    QStringList descriptions;
    for (rows.first(); !rows.eof(); rows.next())
        descriptions << rows.fieldByName("Description").asString();
    EXPECT_EQ(descriptions, (QStringList{"Finance charge for delayed payment", "Invoice 1047, 30 days at 12 %"}));
}

TEST_F(FinanceTest, ASettingThatIsNoNumberStopsThePreparation)
{
    writeSettings("[Invoice]\nInterestrate=twelve\n");
    addHeads({paidLate("1047", "600", 30)});
    open();
    EXPECT_EQ(messages.texts(), QStringList{"'twelve' is not a valid floating point value"});
    // The bad rate is reported once and the window marks its settings as not read.
    EXPECT_FALSE(finance->settingsRead());
    finance->btnPrint->click();  // nothing to act on
    EXPECT_EQ(messages.shown.size(), 1);
}
