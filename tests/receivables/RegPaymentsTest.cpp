// Registering payments: the proposal for the current invoice, what Register stores, the days
// late, overpayments, conversion errors, and which invoices are listed at all.
#include "ReceivablesFixture.h"

#include "data/Table.h"
#include "platform/FileDialogs.h"
#include "platform/Modal.h"
#include "receivables/RegPayments.h"
#include "support/Widgets.h"
#include "widgets/DbEdit.h"
#include "widgets/PeriodDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace receivablestest;

namespace {

class RegPaymentsTest : public ReceivablesTest {
protected:
    // The window is shown active, which loads the list and the proposal for its current invoice;
    // the caller owns it.
    std::unique_ptr<TfmRegpayments> open()
    {
        auto w = std::make_unique<TfmRegpayments>();
        EXPECT_TRUE(testsupport::showActive(*w));
        return w;
    }
    // Types into an entry box as a user does and leaves it for the next one.
    static void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next)
    {
        // Selecting all first makes the typed text replace the content; moving focus to next runs
        // the box's leave handling, and processEvents lets the queued focus events run before the
        // test checks.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }
    // Walks the window's own table and rewinds it, which also makes the first invoice current
    // again.
    QStringList listed(TfmRegpayments& w) const
    {
        QStringList numbers;
        data::Table& t = w.invoiceHeads();
        for (t.first(); !t.eof(); t.next())
            numbers << t.fieldByName("Invoice no").asString();
        t.first();
        return numbers;
    }
};

TEST_F(RegPaymentsTest, AFullPaymentIsProposedStoredAndArchivesTheInvoice)
{
    // Due 12 days ago and paid today, so 12 days late.
    addHeads({{.number = QStringLiteral("1001"), .total = m("800"), .due = daysAgo(12)}});
    auto w = open();
    EXPECT_EQ(w->dbedInvoiceNo->text(), QStringLiteral("1001"));
    EXPECT_EQ(w->edAmount->text(), QStringLiteral("800.00"));
    EXPECT_EQ(w->edRest->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->edDate->text(), date(today()));
    EXPECT_EQ(w->edDelayed->text(), QStringLiteral("12"));

    w->btnRegister->click();
    // The rest is zero, so the invoice is archived today and drops out of the list.
    EXPECT_TRUE(w->invoiceHeads().isEmpty());  // it left the list at once
    const auto h = head(QStringLiteral("1001"));
    // A full payment stores a rest of zero, not null.
    EXPECT_FALSE(h.at("Rest").isNull());
    EXPECT_EQ(h.at("Rest"), data::Value(Money()));
    EXPECT_EQ(h.at("Paid"), data::Value(today()));
    EXPECT_EQ(h.at("Delay"), data::Value(12));
    EXPECT_EQ(h.at("Archived"), data::Value(today()));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RegPaymentsTest, APartPaymentKeepsTheRestWhichIsProposedNext)
{
    addHeads({{.number = QStringLiteral("1001"), .total = m("800"), .due = daysAgo(5)},
              {.number = QStringLiteral("1002"), .total = m("40"), .due = daysAgo(1), .invoiceDate = daysAgo(2)}});
    auto w = open();
    ASSERT_EQ(w->dbedInvoiceNo->text(), QStringLiteral("1001"));
    // 800 − 300 leaves a rest of 500.
    typeAndLeave(w->edAmount, QStringLiteral("300"), w->edDate);
    EXPECT_EQ(w->edRest->text(), QStringLiteral("500.00"));
    w->btnRegister->click();

    const auto h = head(QStringLiteral("1001"));
    EXPECT_EQ(h.at("Rest"), data::Value(m("500")));
    EXPECT_EQ(h.at("Paid"), data::Value(today()));
    EXPECT_TRUE(h.at("Archived").isNull());
    EXPECT_EQ(listed(*w), (QStringList{"1001", "1002"}));
    // After registering, the proposal for the same invoice is its rest.
    EXPECT_EQ(w->edAmount->text(), QStringLiteral("500.00"));
    // Away and back, and in a new window: the open amount is the rest now.
    w->invoiceHeads().next();
    EXPECT_EQ(w->edAmount->text(), QStringLiteral("40.00"));
    w->invoiceHeads().first();
    EXPECT_EQ(w->edAmount->text(), QStringLiteral("500.00"));
    w->close();
    EXPECT_EQ(open()->edAmount->text(), QStringLiteral("500.00"));
}

TEST_F(RegPaymentsTest, DaysLateCountFromTheDueDateToThePaymentDate)
{
    // Paid 2024-03-25 against due 2024-03-10 is 15 days; 2024-03-05 is 5 days early, −5.
    addHeads({{.number = QStringLiteral("1001"), .total = m("800"), .due = Date::fromYmd(2024, 3, 10)}});
    auto w = open();
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-25", "15"}, {"2024-03-05", "-5"}, {"2024-03-10", "0"}};
    for (const auto& [paid, days] : cases) {
        typeAndLeave(w->edDate, QLatin1String(paid), w->edAmount);
        EXPECT_EQ(w->edDelayed->text(), QLatin1String(days)) << paid;
    }
    typeAndLeave(w->edDate, QStringLiteral("2024-03-05"), w->edAmount);
    w->btnRegister->click();
    const auto h = head(QStringLiteral("1001"));
    EXPECT_EQ(h.at("Paid"), data::Value(Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(h.at("Delay"), data::Value(-5));
}

TEST_F(RegPaymentsTest, AnInvalidDateIsClearedAndRegisterThenStopsWithoutTouchingTheHead)
{
    addHeads({{.number = QStringLiteral("1001"), .total = m("800"), .due = Date::fromYmd(2024, 3, 10)}});
    auto w = open();
    typeAndLeave(w->edDate, QStringLiteral("2024-03-25"), w->edAmount);
    // The 30th of February does not exist: the box is cleared and the days late keep the 15 of the
    // last valid date.
    typeAndLeave(w->edDate, QStringLiteral("2024-02-30"), w->edAmount);
    EXPECT_EQ(w->edDate->text(), QString());
    EXPECT_TRUE(w->edDate->hasFocus());                     // back for another try
    EXPECT_EQ(w->edDelayed->text(), QStringLiteral("15"));  // as it was
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'2024-02-30' is not a valid date")});

    messages.clear();
    w->btnRegister->click();
    // With the date box empty, Register reports the empty text and writes nothing to the head.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'' is not a valid date")});
    const auto h = head(QStringLiteral("1001"));
    for (const char* field : {"Rest", "Paid", "Delay", "Archived"})
        EXPECT_TRUE(h.at(field).isNull()) << field;
}

TEST_F(RegPaymentsTest, AnAmountThatIsNoNumberKeepsTheRestAndIsNotRegistered)
{
    addHeads({{.number = QStringLiteral("1001"), .total = m("800")}});
    auto w = open();
    typeAndLeave(w->edAmount, QStringLiteral("300"), w->edDate);
    // "3OO" has letters O, so it is refused; the rest stays 500 from the earlier 300.
    typeAndLeave(w->edAmount, QStringLiteral("3OO"), w->edDate);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("'3OO' is not a valid floating point value"));
    EXPECT_EQ(w->edRest->text(), QStringLiteral("500.00"));
    EXPECT_TRUE(w->edAmount->hasFocus());

    // Register does not store the rest of the earlier amount as if it had been paid, and the
    // amount already told of is not told again: a click does not even get past the box.
    QTest::mouseClick(w->btnRegister, Qt::LeftButton);
    w->btnRegister->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(w->edAmount->hasFocus());
    EXPECT_TRUE(head(QStringLiteral("1001")).at("Rest").isNull());

    // Mended, it is registered.
    w->edAmount->selectAll();
    // 800 replaces the bad text, giving a rest of zero on Register.
    QTest::keyClicks(w->edAmount, QStringLiteral("800"));
    QTest::mouseClick(w->btnRegister, Qt::LeftButton);
    EXPECT_EQ(head(QStringLiteral("1001")).at("Rest"), data::Value(Money()));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(RegPaymentsTest, EveryAmountTheBoxTakesCanBeRegisteredAndPastTheRangeNothingIs)
{
    struct Case {
        const char* total;
        const char* amount;
        const char* rest;
    };
    // Each rest is total − amount: 150000000000000 − 99.99 = 149999999999900.01; 800 −
    // 922337203685477.58 = −922337203684677.58. In the refused cases 922337203685477 − (−1000) and
    // −922337203685477 − 922337203685477 fall past the range.
    const Case cases[] = {
        {"150000000000000", "99.99", "149999999999900.01"},
        {"800", "899999999999999.99", "-899999999999199.99"},
        {"800", "922337203685477.58", "-922337203684677.58"},
        {"800", "922337203685478", nullptr},    // the amount itself is past the range
        {"922337203685477", "-1000", nullptr},  // the rest would be
        {"-922337203685477", "922337203685477", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString number = QString::number(++n);
        addHeads({{.number = number, .total = m(c.total)}});
        auto w = open();
        // Every head has the same default invoice date, so the list is switched to invoice-number
        // order and the case's head located to make it current.
        w->gdInvHTitleClick(QStringLiteral("Invoice no"));
        ASSERT_TRUE(w->invoiceHeads().locate({QStringLiteral("Invoice no")}, {data::Value(number)})) << c.amount;
        messages.clear();
        typeAndLeave(w->edAmount, QString::fromLatin1(c.amount), w->edDate);
        w->btnRegister->click();
        const auto h = head(number);
        if (c.rest) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.amount << ": " << messages.texts().join(' ').toStdString();
            EXPECT_EQ(h.at("Rest"), data::Value(m(c.rest))) << c.amount;
        } else {
            // Said once, on leaving the box (Register meets the same refused text silently);
            // nothing is stored.
            ASSERT_EQ(messages.shown.size(), 1) << c.amount;
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("The amount is too large.")) << c.amount;
            EXPECT_EQ(w->edRest->text(), QString()) << c.amount;
            for (const char* field : {"Rest", "Paid", "Delay", "Archived"})
                EXPECT_TRUE(h.at(field).isNull()) << c.amount << " " << field;
        }
    }
}

TEST_F(RegPaymentsTest, AnOverpaymentLeavesANegativeRestAndTheInvoiceOpen)
{
    addHeads({{.number = QStringLiteral("1001"), .total = m("800")}});
    auto w = open();
    // 800 − 900.50 = −100.50; a rest that is not zero keeps the invoice open.
    typeAndLeave(w->edAmount, QStringLiteral("900.5"), w->edDate);
    EXPECT_EQ(w->edRest->text(), QStringLiteral("-100.50"));
    w->btnRegister->click();
    const auto h = head(QStringLiteral("1001"));
    EXPECT_EQ(h.at("Rest"), data::Value(m("-100.5")));
    EXPECT_TRUE(h.at("Archived").isNull());
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("1001")});
}

TEST_F(RegPaymentsTest, OnlyOpenPrintedInvoicesOfRealCustomersAreListed)
{
    // Left out: the three customers spelled "standard" in various letter cases, the unprinted head
    // 7 and the archived head 8; "Stan Dard" stays.
    addHeads({
        {.number = QStringLiteral("1"), .customer = QStringLiteral("Smith & Co"), .invoiceDate = daysAgo(9)},
        {.document = QStringLiteral("Credit invoice"),
         .number = QStringLiteral("2"),
         .total = m("-200"),
         .invoiceDate = daysAgo(8)},
        {.document = QStringLiteral("Receipt"),
         .number = QStringLiteral("3"),
         .paid = daysAgo(7),
         .invoiceDate = daysAgo(7)},
        {.number = QStringLiteral("4"), .customer = QStringLiteral("Standard")},
        {.number = QStringLiteral("5"), .customer = QStringLiteral("STANDARD SHOP")},
        {.number = QStringLiteral("6"), .customer = QStringLiteral("sTaNdArDx")},
        {.number = QString(), .printed = false},
        {.number = QStringLiteral("8"), .archived = daysAgo(1)},
        {.number = QStringLiteral("9"), .customer = QStringLiteral("Stan Dard"), .invoiceDate = daysAgo(6)},
        {.number = QStringLiteral("10"), .archived = Date::fromDayNumber(0), .invoiceDate = daysAgo(5)},
    });
    auto w = open();
    // In invoice date order; an archive date of day 0 is none.
    EXPECT_EQ(listed(*w), (QStringList{"1", "2", "3", "9", "10"}));
    // Titles with an order of their own sort by it; "Total" and "Rest" by invoice date.
    const std::pair<const char*, const char*> titles[] = {{"Customer", "Customer"},  {"Due", "Due"},
                                                          {"Document", "Document"},  {"Invoice no", "Invoice no"},
                                                          {"Total", "Invoice date"}, {"Rest", "Invoice date"}};
    for (const auto& [title, index] : titles) {
        w->gdInvHTitleClick(QLatin1String(title));
        EXPECT_EQ(w->invoiceHeads().indexName(), QLatin1String(index)) << title;
    }
    w->gdInvHTitleClick(QStringLiteral("Document"));
    // Document order: Credit invoice (2), then the Invoices 1, 9 and 10, then Receipt (3).
    EXPECT_EQ(listed(*w), (QStringList{"2", "1", "9", "10", "3"}));
}

TEST_F(RegPaymentsTest, AnEmptyListProposesNothingAndRegistersNothing)
{
    // The only head is archived, so the list is empty, nothing is proposed, and Register stays
    // silent and stores no payment date.
    addHeads({{.number = QStringLiteral("1"), .archived = daysAgo(1)}});
    auto w = open();
    EXPECT_EQ(w->edAmount->text(), QString());
    w->btnRegister->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(head(QStringLiteral("1")).at("Paid"), data::Value());
}

}  // namespace

// A payment registered in the window is in the file "Export payments to CSV…" writes for the
// present year, the period it proposes.
TEST_F(RegPaymentsTest, CsvExportListsThePaymentsOfThePeriod)
{
    // Only 1001, the current head, is registered in full; 1002 stays unpaid and does not appear in
    // the export.
    addHeads({{.number = QStringLiteral("1001"), .total = m("800"), .due = daysAgo(12)},
              {.number = QStringLiteral("1002"), .total = m("50")}});
    auto w = open();
    w->btnRegister->click();
    const QString file = folder.path() + "/payments.csv";
    platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(file); });
    // The period dialog is accepted with OK, keeping the period it proposes.
    platform::ScopedModalHandler period([](QDialog& dialog) {
        auto* asked = qobject_cast<widgets::TfmPeriod*>(&dialog);
        EXPECT_TRUE(asked) << dialog.objectName().toStdString();
        if (asked)
            asked->btnOk->click();
        return dialog.result();
    });
    w->mnCsvExport->trigger();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Lines end in CR LF; the first line is the header, the second the one payment ending with
    // amount, date, rest 0.00 and 12 days late.
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1001,Invoice,")));
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral(",800.00,%1,0.00,12").arg(today().format(QStringLiteral("yyyy-MM-dd")))))
        << lines[1].toStdString();
}
