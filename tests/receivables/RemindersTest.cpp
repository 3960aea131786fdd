// The reminders window: which invoices are overdue, which reminder comes next and when, what a
// printed reminder shows, that only a whole print is recorded, Skip, and the list's orders.
#include "ReceivablesFixture.h"

#include "data/Query.h"
#include "receivables/Reminders.h"
#include "support/PdfTools.h"
#include "support/TestPrintQueue.h"
#include "support/Widgets.h"
#include "widgets/DbEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

using namespace receivablestest;

namespace {

// Reminder window tests built on the receivables fixture. SetUp writes settings for three reminder
// stages, at 10, 20 and 30 days past due, each with its own text.
class RemindersTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // The texts hold escaped CR LF pairs. The window is expected to show them as newlines with
        // the trailing break dropped, as the first-reminder test checks.
        writeSettings("[Invoice]\nReminder1Days=10\nReminder2Days=20\nReminder3Days=30\n"
                      "Reminder1Text=We miss your payment.\\r\\nPlease pay soon.\\r\\n\n"
                      "Reminder2Text=Second reminder.\\r\\n\nReminder3Text=Last reminder.\\r\\n\n");
    }
    // Each window must be shown and become active before a test clicks on it.
    std::unique_ptr<TfmReminders> open()
    {
        auto w = std::make_unique<TfmReminders>();
        EXPECT_TRUE(testsupport::showActive(*w));
        return w;
    }
    // Walks the whole overdue query collecting one field as text, then returns to the first row so
    // the window's current record is the top one again.
    static QStringList listed(TfmReminders& w, const char* field = "Invoice no")
    {
        QStringList values;
        data::Query& q = w.overdueList();
        for (q.first(); !q.eof(); q.next())
            values << q.fieldByName(QLatin1String(field)).asString();
        q.first();
        return values;
    }
    static void select(TfmReminders& w, const QString& number)
    {
        data::Query& q = w.overdueList();
        // Leaves the query on the matching row so that later buttons act on that invoice. A
        // missing number makes the ASSERT end only this helper, not the calling test.
        for (q.first(); !q.eof() && q.fieldByName("Invoice no").asString() != number; q.next()) { }
        ASSERT_FALSE(q.eof()) << number.toStdString() << " is not listed";
    }
    // Reads back the text of the PDF that the print wrote to pdfPath().
    QString printedText() const { return testsupport::pdfText(pdfPath()); }
};

// One invoice for each exclusion case: due exactly ten days ago, credit invoice, receipt,
// unnumbered and unprinted, archived, both standard customers, reminder 4, and a zero or negative
// rest. Four invoices remain.
TEST_F(RemindersTest, OnlyUnsettledPrintedInvoicesDueLongerAgoThanTheFirstReminderDaysAreListed)
{
    addHeads({
        {.number = QStringLiteral("A11"), .total = m("100"), .due = daysAgo(11)},
        {.number = QStringLiteral("A10"), .total = m("100"), .due = daysAgo(10)},
        {.document = QStringLiteral("Credit invoice"),
         .number = QStringLiteral("C"),
         .total = m("-100"),
         .due = daysAgo(40)},
        {.document = QStringLiteral("Receipt"),
         .number = QStringLiteral("R"),
         .total = m("100"),
         .due = daysAgo(40),
         .paid = daysAgo(40)},
        {.number = QString(), .total = m("100"), .due = daysAgo(40), .printed = false},
        {.number = QStringLiteral("ARCH"), .total = m("100"), .due = daysAgo(40), .archived = daysAgo(1)},
        {.number = QStringLiteral("STD"),
         .customer = QStringLiteral("STANDARD SHOP"),
         .total = m("100"),
         .due = daysAgo(40)},
        {.number = QStringLiteral("std"),
         .customer = QStringLiteral("standard"),
         .total = m("100"),
         .due = daysAgo(40)},
        {.number = QStringLiteral("SKIP"), .total = m("100"), .due = daysAgo(40), .reminder = 4},
        {.number = QStringLiteral("PAID"), .total = m("100"), .due = daysAgo(40), .rest = m("0"), .paid = daysAgo(2)},
        {.number = QStringLiteral("OVER"), .total = m("100"), .due = daysAgo(40), .rest = m("-5"), .paid = daysAgo(2)},
        {.number = QStringLiteral("PART"), .total = m("800"), .due = daysAgo(25), .rest = m("50"), .paid = daysAgo(2)},
        {.number = QStringLiteral("R3"), .total = m("100"), .due = daysAgo(12), .reminder = 3},
        {.number = QStringLiteral("DAY0"), .total = m("100"), .due = daysAgo(13), .archived = Date::fromDayNumber(0)},
    });
    auto w = open();
    // The limit is today less the first stage's 10 days. A10, due on the limit itself, is not
    // listed, so only invoices due before it count.
    EXPECT_EQ(w->limit(), daysAgo(10));
    // By due date; an archive date of day 0 is none.
    EXPECT_EQ(listed(*w), (QStringList{"PART", "DAY0", "R3", "A11"}));
    // Delayed is the number of days since the due date. Oldest due first gives 25, 13, 12, 11; R3,
    // with three reminders, is still listed.
    EXPECT_EQ(listed(*w, "Delayed"), (QStringList{"25", "13", "12", "11"}));
    // The edits show the first row and its rest, 50.00, not its total.
    EXPECT_EQ(w->dbedInvoiceNo->text(), QStringLiteral("PART"));
    EXPECT_EQ(w->dbedRest->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->dbedDelayed->text(), QStringLiteral("25"));
    EXPECT_FALSE(w->printViewShown());
}

TEST_F(RemindersTest, TheFirstReminderIsPrintedWithTheEditedTextAndRecordedForToday)
{
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(15)}});
    auto w = open();
    w->btnPrint->click();
    ASSERT_TRUE(w->printViewShown());
    // For an invoice due 15 days ago this is the first reminder, with none printed before and no
    // last reminder date.
    EXPECT_EQ(w->edNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->edPrinted->text(), QStringLiteral("0"));
    EXPECT_EQ(w->edLastReminder->text(), QString());
    EXPECT_EQ(w->edInvoice->text(), QStringLiteral("1047"));
    EXPECT_EQ(w->edDelayed->text(), QStringLiteral("15"));
    // Dates 1 to 3 are the due date plus 10, 20 and 30 days: 5 days ago, and 5 and 15 days ahead.
    EXPECT_EQ(w->edDate1->text(), date(daysAgo(5)));
    EXPECT_EQ(w->edDate2->text(), date(daysAgo(-5)));
    EXPECT_EQ(w->edDate3->text(), date(daysAgo(-15)));
    // No hint for the first reminder, because its day, due plus 10, has already passed.
    EXPECT_TRUE(w->lbHint->isHidden());
    EXPECT_EQ(w->mText->toPlainText(), QStringLiteral("We miss your payment.\nPlease pay soon."));

    w->mText->setPlainText(QStringLiteral("Dear customer,\nplease settle invoice 1047 this week."));
    // Print all is the preview answer that leads to a recorded reminder; the next test shows that
    // the other answers record nothing.
    answerPreview({PreviewAnswer::PrintAll});
    w->btnYes->click();
    EXPECT_EQ(previewsShown(), 1);
    EXPECT_FALSE(w->printViewShown());
    // reminderRows shows dates 1 to 3 for each invoice. Only date 1 is set, to today; the others
    // stay "-".
    EXPECT_EQ(reminderRows(), QStringList{"1047: " + date(today()) + ", -, -"});
    // The list's current row already carries the new date without reopening the window.
    EXPECT_EQ(w->overdueList().fieldByName("Date 1").asDate(), today());

    const QString text = printedText();
    for (const QString& expected :
         {QStringLiteral("REMINDER 1"), QStringLiteral("1047-R1"), date(today()), QStringLiteral("Dear customer,"),
          QStringLiteral("please settle invoice 1047 this week."), QStringLiteral("800.00"),
          QStringLiteral("8001 Cape Town")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n" << text.toStdString();
    // Only the edited text prints; the settings text for this stage does not.
    EXPECT_FALSE(text.contains(QStringLiteral("We miss your payment")));
    // The text in the settings stays as it was.
    EXPECT_TRUE(folder.readFile("Databases/ZoviduInv.ini").contains("Reminder1Text=We miss your payment."));
}

TEST_F(RemindersTest, APreviewClosedOrAPageRangePrintedRecordsNothing)
{
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(15)}});
    auto w = open();
    // Closing the preview and printing a page range both leave no reminder row, and each time the
    // same first reminder is proposed again.
    for (const PreviewAnswer::Kind kind : {PreviewAnswer::Close, PreviewAnswer::PrintRange}) {
        w->btnPrint->click();
        answerPreview({kind});
        w->btnYes->click();
        EXPECT_FALSE(w->printViewShown());
        EXPECT_TRUE(reminderRows().isEmpty()) << kind;
        // The same reminder is proposed again.
        w->btnPrint->click();
        EXPECT_EQ(w->edNo->text(), QStringLiteral("1"));
        // No closes the print view without a preview, ready for the next pass.
        w->btnNo->click();
    }
    // No opens no preview, so the two previews come from the two Yes clicks.
    EXPECT_EQ(previewsShown(), 2);
    EXPECT_TRUE(QFile::exists(pdfPath()));  // the page range did print, as pages only
}

TEST_F(RemindersTest, TheSecondReminderIsProposedWithAHintBeforeItsDayAndTheBalanceIsTheRest)
{
    addHeads({{.number = QStringLiteral("1047"),
               .total = m("800"),
               .due = daysAgo(15),
               .rest = m("50"),
               .paid = daysAgo(3)}});
    // One earlier reminder, recorded four days ago as date 1, makes this the second.
    addReminderRow(QStringLiteral("1047"), daysAgo(4));
    auto w = open();
    w->btnPrint->click();
    EXPECT_EQ(w->edNo->text(), QStringLiteral("2"));
    EXPECT_EQ(w->edPrinted->text(), QStringLiteral("1"));
    EXPECT_EQ(w->edLastReminder->text(), date(daysAgo(4)));
    EXPECT_EQ(w->mText->toPlainText(), QStringLiteral("Second reminder."));
    EXPECT_FALSE(w->lbHint->isHidden());  // due + 20 days lies ahead
    EXPECT_TRUE(w->lbHint->font().italic());

    answerPreview({PreviewAnswer::PrintAll});
    w->btnYes->click();
    // The earlier date 1 is kept, and today becomes date 2.
    EXPECT_EQ(reminderRows(), QStringList{"1047: " + date(daysAgo(4)) + ", " + date(today()) + ", -"});
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("REMINDER 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1047-R2")));
    // The balance is the rest, 50.00, and the total, 800.00, appears nowhere in the printed text.
    EXPECT_TRUE(text.contains(QStringLiteral("50.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("800.00")));

    // The third is due at 30 days: no hint 31 days after the due date.
    addHeads({{.number = QStringLiteral("2000"), .total = m("10"), .due = daysAgo(31)}});
    // Two recorded dates make the third reminder next, and the latest date is shown as the last
    // reminder.
    addReminderRow(QStringLiteral("2000"), daysAgo(20), daysAgo(10));
    auto again = open();
    // The print acts on the current row, so invoice 2000 is selected explicitly.
    select(*again, QStringLiteral("2000"));
    again->btnPrint->click();
    EXPECT_EQ(again->edNo->text(), QStringLiteral("3"));
    EXPECT_EQ(again->edLastReminder->text(), date(daysAgo(10)));
    // 31 days past due is beyond the third stage's 30 days, so no hint is shown.
    EXPECT_TRUE(again->lbHint->isHidden());
}

TEST_F(RemindersTest, AnEmptyListOffersNothingToSkipOrPrint)
{
    // Due only 3 days ago, inside the first stage's 10 days, so the list stays empty.
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(3)}});
    auto w = open();
    ASSERT_TRUE(listed(*w).isEmpty());
    w->btnSkip->click();
    w->btnPrint->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(w->printViewShown());
    // With no row, Skip and Print show no message, open no print view and leave the Reminder field
    // null.
    EXPECT_TRUE(head(QStringLiteral("1047")).at("Reminder").isNull());
}

TEST_F(RemindersTest, AfterThreeRemindersPrintWarnsAndOnlySkipRemains)
{
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(50)}});
    // Three recorded dates leave no further reminder to print.
    addReminderRow(QStringLiteral("1047"), daysAgo(40), daysAgo(30), daysAgo(20));
    auto w = open();
    ASSERT_EQ(listed(*w), QStringList{QStringLiteral("1047")});
    w->btnPrint->click();
    EXPECT_FALSE(w->printViewShown());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Warning);
    // The warning text is compared exactly as the window writes it, spacing and line breaks
    // included.
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral("You have already printed 3 reminders for this invoice!\r\nSkip it to remove from it the list "
                       "and take other\r\n actions  to get it settled."));
    // The refused print opens no preview.
    EXPECT_EQ(previewsShown(), 0);
}

TEST_F(RemindersTest, SkipAskedNoChangesNothingAndYesTakesTheInvoiceOffForGood)
{
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(50)},
              {.number = QStringLiteral("1048"), .total = m("80"), .due = daysAgo(40)}});
    auto w = open();
    // The first Skip is answered No and the second Yes.
    messages.answers = {false, true};
    w->btnSkip->click();
    EXPECT_EQ(listed(*w), (QStringList{"1047", "1048"}));
    EXPECT_TRUE(head(QStringLiteral("1047")).at("Reminder").isNull());
    w->btnSkip->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"Remove this invoice from the list of delayed payments?",
                           "Remove this invoice from the list of delayed payments?"}));
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("1048")});
    // A Yes sets Reminder to 4, which the list leaves out, and the invoice stays off after the
    // window is reopened.
    EXPECT_EQ(head(QStringLiteral("1047")).at("Reminder"), data::Value(4));
    w->close();
    EXPECT_EQ(listed(*open()), QStringList{QStringLiteral("1048")});
}

// A long list shows its first rows at once and reads the rest between events; every row is
// listed in order once it has, and the invoices can be written again (Skip) at any time.
TEST_F(RemindersTest, ALongListIsReadInTheBackgroundToItsEnd)
{
    {
        // The session and the fill query end with this block, before the window opens.
        auto s = session();
        data::Query fill(*s);
        // Inserts 900 printed invoices, L0000 to L0899. L followed by i is due i days before the
        // date 11 days ago, so L0899 is the oldest and leads the list.
        fill.setSql("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 899) "
                    "INSERT INTO IHead (Document, \"Invoice no\", Customer, Total, Due, Printed) "
                    "SELECT 'Invoice', printf('L%04d', i), 'Smith & Co', :Total, :Due - i, 1 FROM n");
        fill.setParam("Total", m("10"));
        fill.setParam("Due", daysAgo(11));
        fill.execute();
    }
    auto w = open();
    data::Query& list = w->overdueList();
    // The first row is available as soon as the window opens, before the rest of the list is read.
    EXPECT_EQ(list.fieldByName("Invoice no").asString(), QStringLiteral("L0899"));
    // How much of the list the read-ahead has read by now depends on the machine's speed (the
    // opening turns the event loop); that rows are read as they are reached is the data
    // layer's streamed-query test.
    QElapsedTimer waited;
    waited.start();
    // Events are pumped for up to ten seconds so the read-ahead can reach the end of the list.
    while (!list.allRead() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(list.allRead());
    const QStringList numbers = listed(*w);
    ASSERT_EQ(numbers.size(), 900);
    EXPECT_EQ(numbers.first(), QStringLiteral("L0899"));
    EXPECT_EQ(numbers.last(), QStringLiteral("L0000"));

    messages.answers = {true};
    w->btnSkip->click();
    // Skip acts on the current row, L0899, once the whole list is read, and the list then holds
    // one row fewer.
    EXPECT_EQ(head(QStringLiteral("L0899")).at("Reminder"), data::Value(4));
    EXPECT_EQ(listed(*w).size(), 899);
}

TEST_F(RemindersTest, TitleClicksOrderTheListAndOtherTitlesLeaveIt)
{
    addHeads({{.number = QStringLiteral("1"),
               .customer = QStringLiteral("Zeta"),
               .total = m("10"),
               .due = daysAgo(20),
               .invoiceDate = daysAgo(40)},
              {.number = QStringLiteral("2"),
               .customer = QStringLiteral("Alpha"),
               .total = m("30"),
               .due = daysAgo(30),
               .invoiceDate = daysAgo(35)},
              {.number = QStringLiteral("3"),
               .customer = QStringLiteral("Mid"),
               .total = m("20"),
               .due = daysAgo(25),
               .invoiceDate = daysAgo(50)}});
    auto w = open();
    // The default order is oldest due first: 2 (30 days), 3 (25), 1 (20).
    EXPECT_EQ(listed(*w), (QStringList{"2", "3", "1"}));
    // Clicks apply in turn. Rest and Date 1 keep whatever order came before, so Rest gives
    // different results at its two places. Customer sorts Alpha, Mid, Zeta (2, 3, 1), Total sorts
    // 10, 20, 30 (1, 3, 2), Invoice date sorts oldest first (3, 1, 2), and Delayed sorts longest
    // first (2, 3, 1).
    const std::pair<const char*, QStringList> cases[] = {
        {"Invoice no", {"3", "1", "2"}}, {"Customer", {"2", "3", "1"}}, {"Rest", {"2", "3", "1"}},
        {"Total", {"1", "3", "2"}},      {"Date 1", {"1", "3", "2"}},   {"Invoice date", {"3", "1", "2"}},
        {"Rest", {"3", "1", "2"}},       {"Delayed", {"2", "3", "1"}}};
    for (const auto& [title, order] : cases) {
        w->gdIHeadTitleClick(QLatin1String(title));
        EXPECT_EQ(listed(*w), order) << title;
    }
}

TEST_F(RemindersTest, TheUsLayoutPrintsOnLetterPaperWithTwoAddressLines)
{
    // The US country code selects the US layout: one Letter page of 612 by 792 points, without the
    // metric print's city line.
    core::startupValues().countryCode = QStringLiteral("US");
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(15)}});
    auto w = open();
    w->btnPrint->click();
    answerPreview({PreviewAnswer::PrintAll});
    w->btnYes->click();
    const auto info = testsupport::pdfInfo(pdfPath());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1);
    EXPECT_NEAR(info->pageSizePt.width(), 612, 1);
    EXPECT_NEAR(info->pageSizePt.height(), 792, 1);
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("Gardens"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("8001 Cape Town")));
    EXPECT_EQ(reminderRows().size(), 1);
}

TEST_F(RemindersTest, AReminderGoesThroughThePreviewToTheRealPrintQueue)
{
    // The print goes to a test print queue instead of the PDF file; the queue must be ready before
    // the window prints to it.
    testsupport::TestPrintQueue queue;
    ASSERT_TRUE(queue.ready());
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(15)}});
    auto w = open();
    w->btnPrint->click();
    // Naming the queue as the preview's printer sends the whole job there.
    PreviewAnswer toQueue{PreviewAnswer::PrintAll};
    toQueue.printer = testsupport::TestPrintQueue::Name;
    answerPreview(toQueue);
    w->btnYes->click();
    ASSERT_TRUE(queue.jobArrived());
    const auto info = testsupport::pdfInfo(testsupport::TestPrintQueue::JobFile);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1);
    const QString text = testsupport::pdfText(testsupport::TestPrintQueue::JobFile);
    for (const char* expected : {"REMINDER 1", "1047-R1", "Smith & Co", "We miss your payment.", "Please pay soon.",
                                 "Balance", "800.00", "Acme Ltd"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " not in:\n" << text.toStdString();
    // Printing to a queue records the reminder just as a PDF print does.
    EXPECT_EQ(reminderRows(), QStringList{"1047: " + date(today()) + ", -, -"});
}

}  // namespace

TEST_F(RemindersTest, TheWindowStaysOnTheDesktopThroughAPrintAndItsPreview)
{
    addHeads({{.number = QStringLiteral("1047"), .total = m("800"), .due = daysAgo(15)}});
    // Each desktop is the screen less a 28-pixel bar at the bottom. The window must fit through
    // opening, the print view, a closed preview and the print view again.
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.height());
        platform::setDesktopForTests(
            platform::Desktop{QRect(QPoint(0, 0), screen - QSize(0, 28)), QMargins(4, 26, 4, 4)});
        platform::DesktopKeeper keeper;
        auto w = open();
        EXPECT_TRUE(platform::fitsOnDesktop(*w));
        const QSize opened = w->size();
        w->btnPrint->click();
        // Events are processed so that any resize or move caused by the print view happens before
        // the check.
        QApplication::processEvents();
        EXPECT_TRUE(platform::fitsOnDesktop(*w));
        answerPreview({PreviewAnswer::Close});
        w->btnYes->click();
        QApplication::processEvents();
        EXPECT_TRUE(platform::fitsOnDesktop(*w)) << w->width() << "x" << w->height();
        // The closed preview leaves the window at the size it opened with.
        EXPECT_EQ(w->size(), opened);
        w->btnPrint->click();  // the print view again, after one preview
        QApplication::processEvents();
        EXPECT_TRUE(platform::fitsOnDesktop(*w)) << w->width() << "x" << w->height();
        w->btnNo->click();
    }
}
