/*
 * Drives the transaction entry window through its buttons and keys, and checks what reaches the
 * Notes table. The tests cover running numbers per date, proposed dates, the date keys, group
 * lookup and the picker, amount checks, split, edit, delete, the clean-up on closing and the CSV
 * export. Each test starts with three groups, opens the window with open(), which also sets the
 * globals fmAccounting and fmGetGroup, and ends through close() or TearDown. Modal dialogs are
 * answered through onModal, mostly as set up by pickInPicker. Stored rows are read back with
 * transactions().
 */
#include "AccountingFixture.h"

#include "accounting/Accounting.h"
#include "accounting/GetGroup.h"
#include "contracts/Windows.h"
#include "platform/FileDialogs.h"
#include "widgets/DateBox.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/PeriodDialog.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace accountingtest;

namespace {

// The group types give the codes the tests expect: Regular sales gives "I", Direct expense gives
// "E", and Current assets gives an empty code.
class TransactionEntryTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        addGroups(
            {{1010, "Cash", "Current assets"}, {3010, "Sales", "Regular sales"}, {4010, "Rent", "Direct expense"}});
    }
    void TearDown() override
    {
        // window is null when the test has already closed it or never opened it. close() would
        // dereference it.
        if (window)
            close();
        AccountingTest::TearDown();
    }

    // The entry window with its picker, as the menu command makes them.
    TfmAccounting& open()
    {
        window = std::make_unique<TfmAccounting>();
        picker = std::make_unique<TfmGetGroup>(window.get());
        // The globals are set only after both windows exist, so code that reaches them through
        // fmAccounting or fmGetGroup finds these two.
        fmAccounting = window.get();
        fmGetGroup = picker.get();
        // The window must be active: type() and press() send keys to the focus widget.
        EXPECT_TRUE(testsupport::showActive(*window));
        settle();
        return *window;
    }
    void close()
    {
        window->close();
        // The picker goes before the window that parents it. Otherwise the window would delete its
        // child, and then the unique_ptr would delete it again.
        picker.reset();
        window.reset();
        // Cleared so nothing later reaches the freed windows through the globals.
        fmAccounting = nullptr;
        fmGetGroup = nullptr;
    }
    // Answers the picker: Enter on a group, or Escape when there is none to choose.
    void pickInPicker(int group)
    {
        // Only the picker is answered, and any other dialog is rejected. The keys go to the
        // picker's grid, and the picker must have closed itself before Accepted is returned.
        onModal = [this, group](QDialog& dialog) {
            if (&dialog != picker.get())
                return int(QDialog::Rejected);
            if (group == 0) {
                QTest::keyClick(picker->gdGrupper, Qt::Key_Escape);
            } else {
                // Moves the picker's table to the group, so that Return picks that group.
                EXPECT_TRUE(picker->table().locate({"No"}, {data::Value(group)}));
                QTest::keyClick(picker->gdGrupper, Qt::Key_Return);
            }
            EXPECT_FALSE(picker->isVisible());
            return int(QDialog::Accepted);
        };
    }
    // A whole entry as the keyboard makes it: "Add", then each box left with Enter. An empty
    // date keeps the date proposed. Dates are typed with two-digit years: past six characters
    // "-" moves the date instead of separating its parts.
    void enter(const QString& date, const QString& text, const QString& group, const QString& sum)
    {
        window->btnLaggTill->click();
        // Add must put the focus in the date box; every key typed after this depends on it.
        EXPECT_EQ(QApplication::focusWidget(), window->edDatum);
        // With an empty date the proposed text stays, and Return accepts it.
        if (!date.isEmpty()) {
            window->edDatum->selectAll();
            type(date);
        }
        press(Qt::Key_Return);
        // Focus moves happen through events, so settle() runs before the focus is checked.
        settle();
        ASSERT_EQ(QApplication::focusWidget(), window->dbedNotering);
        type(text);
        press(Qt::Key_Return);
        type(group);
        press(Qt::Key_Return);
        // The group's Return may open the picker, which is answered by onModal before the focus
        // reaches the Sum box.
        settle();
        ASSERT_EQ(QApplication::focusWidget(), window->dbedSumma);
        type(sum);
        press(Qt::Key_Return);
        settle();
    }
    // Lets the focus moves that handlers ask for happen; after the picker has closed, the
    // entry window is active again, as the window manager makes it.
    void settle()
    {
        QCoreApplication::processEvents();
        // The picker's closing can leave the entry window inactive. Reactivating it keeps
        // focusWidget() inside that window.
        if (window && !window->isActiveWindow()) {
            EXPECT_TRUE(testsupport::showActive(*window));
            QCoreApplication::processEvents();
        }
    }
    bool boxesEnabled() const
    {
        // boxesEnabled() and boxesDisabled() are not opposites: a mix of enabled and disabled
        // boxes fails both.
        return window->edDatum->isEnabled() && window->dbedNotering->isEnabled() && window->dbedGrupp->isEnabled()
            && window->dbedSumma->isEnabled();
    }
    bool boxesDisabled() const
    {
        return !window->edDatum->isEnabled() && !window->dbedNotering->isEnabled() && !window->dbedGrupp->isEnabled()
            && !window->dbedSumma->isEnabled();
    }
    void goTo(const QString& note)
    {
        // Moves the current row to the first row with this note. The ASSERT ends only goTo on
        // failure, not the test.
        ASSERT_TRUE(window->table().locate({"Note"}, {data::Value(note)})) << note.toStdString();
    }

    std::unique_ptr<TfmAccounting> window;
    std::unique_ptr<TfmGetGroup> picker;
};

// The date 2024-03-01 holds numbers 1 and 7. The next number follows the highest, so it is 8, not
// 3.
TEST_F(TransactionEntryTest, RunningNumbersFollowTheHighestOfTheDate)
{
    addTransactions({{"2024-03-01", "First", 3010, "10.00", 1, "I"}, {"2024-03-01", "Seventh", 3010, "10.00", 7, "I"}});
    open();
    // "24-03-01" is read as 2024-03-01, and group 3010 makes the row "I".
    enter("24-03-01", "Eighth", "3010", "5.00");
    // A date with no rows starts at 1, and group 4010 makes the row "E".
    enter("24-03-02", "New day", "4010", "7.50");
    enter("", "Same day", "4010", "1.25");  // proposed: the date of the row just entered
    close();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-03-01", "First", 3010, "10.00", 1, "I"},
                                  {"2024-03-01", "Seventh", 3010, "10.00", 7, "I"},
                                  {"2024-03-01", "Eighth", 3010, "5.00", 8, "I"},
                                  {"2024-03-02", "New day", 4010, "7.50", 1, "E"},
                                  {"2024-03-02", "Same day", 4010, "1.25", 2, "E"}}));
    // On failure, all recorded message texts are shown joined by "|".
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// Checks the empty table first, then a table with rows, in new windows on the same folder.
TEST_F(TransactionEntryTest, OpensOnTheLatestAndAddProposesTheCurrentRowsDate)
{
    {
        TfmAccounting& w = open();
        EXPECT_TRUE(w.edDatum->text().isEmpty());  // nothing entered yet
        EXPECT_EQ(QApplication::focusWidget(), w.btnLaggTill);
        // Before Add, every entry box is disabled and the focus rests on Add.
        EXPECT_TRUE(boxesDisabled());
        w.btnLaggTill->click();
        EXPECT_EQ(w.edDatum->text(), core::formatDate(core::Date::today()));
        // Add writes today's date into the new row as well as into the box.
        EXPECT_EQ(w.table().fieldByName("Date").asDate(), core::Date::today());
        EXPECT_TRUE(boxesEnabled());
        close();
    }
    addTransactions({{"2024-02-10", "Early", 3010, "1.00", 1, "I"}, {"2024-05-20", "Late", 3010, "2.00", 1, "I"}});
    TfmAccounting& w = open();
    // The window opens on the row with the latest date, 2024-05-20, and shows its date.
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-05-20"));
    EXPECT_EQ(w.table().fieldByName("Note").asString(), QStringLiteral("Late"));
    // After moving to the first row, Add proposes that row's date, not the latest one.
    w.table().first();
    w.btnLaggTill->click();
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-02-10"));
}

TEST_F(TransactionEntryTest, PlusAndMinusMoveTheDateOnceAWholeDateIsInTheBox)
{
    addTransactions({{"2023-12-31", "Year end", 4010, "1.00", 1, "E"}});
    TfmAccounting& w = open();
    w.btnLaggTill->click();
    // "+" on a whole date moves it a day: 2023-12-31 becomes 2024-01-01, across the year.
    type(QStringLiteral("+"));
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(w.table().fieldByName("Date").asDate(), date("2024-01-01"));
    // Two "-" move it back two days, from 2024-01-01 to 2023-12-30.
    type(QStringLiteral("--"));
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2023-12-30"));

    // The row's date moves, whatever was typed since.
    w.edDatum->selectAll();
    // The "+" here comes ninth, so it moves the row's date from 2023-12-30 to 2023-12-31. The
    // typed "24-07-15" is not what moves.
    type(QStringLiteral("24-07-15+"));
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2023-12-31"));

    // Six characters or fewer: ordinary characters.
    w.edDatum->clear();
    // Here "+" is the sixth character, so it stays in the text.
    type(QStringLiteral("24-1-+"));
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("24-1-+"));
    w.edDatum->clear();
    // The second "-" comes seventh, but the test expects it kept, because "2024-1" is no whole
    // date.
    type(QStringLiteral("2024-1-5"));
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-1-5"));
    // Typing alone does not change the row: it keeps the date that "+" last set.
    EXPECT_EQ(w.table().fieldByName("Date").asDate(), date("2023-12-31"));
}

// A date that cannot be read is emptied from the box. The focus stays there, no message is shown,
// and the row keeps the date that Add proposed.
TEST_F(TransactionEntryTest, AnUnreadableDateIsEmptiedAndKeepsTheFocus)
{
    TfmAccounting& w = open();
    w.btnLaggTill->click();
    w.edDatum->selectAll();
    type(QStringLiteral("31/31/2024"));
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(w.edDatum->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.edDatum);
    EXPECT_EQ(w.table().fieldByName("Date").asDate(), core::Date::today());  // the row is unchanged
    // No running number is given while the date has not been accepted.
    EXPECT_TRUE(w.table().fieldByName("IntraDay").isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TransactionEntryTest, TheGroupTypeGivesTheCodeAndTheColour)
{
    TfmAccounting& w = open();
    enter("24-04-01", "Invoice 17 paid", "3010", "1000.00");
    EXPECT_EQ(w.dbedGruppnamn->text(), QStringLiteral("Sales"));
    enter("", "April rent", "4010", "-800.00");
    enter("", "Cash in till", "1010", "50.00");
    ASSERT_EQ(w.gdNoteringar->model()->rowCount(), 3);
    QList<QColor> colours;
    for (int row = 0; row < 3; ++row)
        colours << w.gdNoteringar->model()->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
    // Column 1 is coloured by the code: "I" is blue, "E" is red and an empty code is black.
    EXPECT_EQ(colours, (QList<QColor>{Qt::blue, Qt::red, Qt::black}));

    // A row moved from an expense group to an asset group keeps its code.
    goTo(QStringLiteral("April rent"));
    // Return passes the date and note boxes, the group becomes 1010, and the last Return keeps the
    // amount.
    w.btnAndra->click();
    press(Qt::Key_Return);
    settle();
    press(Qt::Key_Return);
    w.dbedGrupp->selectAll();
    type(QStringLiteral("1010"));
    press(Qt::Key_Return);
    settle();
    press(Qt::Key_Return);
    settle();
    close();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-04-01", "Invoice 17 paid", 3010, "1000.00", 1, "I"},
                                  {"2024-04-01", "April rent", 1010, "-800.00", 2, "E"},
                                  {"2024-04-01", "Cash in till", 1010, "50.00", 3, ""}}));
    // A code with a trailing space still gives blue.
    EXPECT_EQ(TfmAccounting::rowColour(QStringLiteral("I ")), QColor(Qt::blue));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// Group 999 does not exist. The message comes first, then the picker, and the choice 4010 goes
// into the box.
TEST_F(TransactionEntryTest, AnUnknownGroupOpensThePickerAndTheChoiceIsStored)
{
    TfmAccounting& w = open();
    pickInPicker(4010);
    w.btnLaggTill->click();
    press(Qt::Key_Return);
    settle();
    type(QStringLiteral("Electricity"));
    press(Qt::Key_Return);
    type(QStringLiteral("999"));
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"No such group!"});
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Plain);
    // Only the picker was shown as a modal dialog.
    EXPECT_EQ(modalsShown, QStringList{"fmGetGroup"});
    EXPECT_EQ(w.dbedGrupp->text(), QStringLiteral("4010"));
    EXPECT_EQ(QApplication::focusWidget(), w.dbedSumma);
    // The choice saved the row at once.
    ASSERT_EQ(transactions().size(), 1);
    EXPECT_EQ(transactions()[0].group, 4010);
    type(QStringLiteral("120.00"));
    press(Qt::Key_Return);
    settle();
    // Entering the amount completes that same row: number 1, code "E" from group 4010.
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{core::formatDate(core::Date::today()), "Electricity", 4010, "120.00", 1, "E"}}));
}

// "rent" is no number, so after the message and the escaped picker, the group is 0.
TEST_F(TransactionEntryTest, AGroupThatIsNotANumberBecomesZero)
{
    TfmAccounting& w = open();
    pickInPicker(0);  // the user escapes from the picker
    w.btnLaggTill->click();
    press(Qt::Key_Return);
    settle();
    type(QStringLiteral("Lunch"));
    press(Qt::Key_Return);
    type(QStringLiteral("rent"));
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"No such group!"}) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w.dbedGrupp->text(), QStringLiteral("0"));
    EXPECT_EQ(w.table().fieldByName("Group").asInt(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.dbedSumma);
    // With no group found, the row gets no code.
    EXPECT_TRUE(w.table().fieldByName("Type").isNull());
}

// An amount that is no amount, with a message box that takes the focus as a real one does:
// one message, the user stays in the Sum box, and nothing is stored until it is mended.
TEST_F(TransactionEntryTest, AnAmountThatIsNoAmountIsToldOnceAndKeepsTheUserOnIt)
{
    // For this test, messages go to boxes that take the focus, not to the fixture's recording
    // service.
    testsupport::FocusTakingMessages boxes;
    platform::ScopedMessageService scope(boxes);
    TfmAccounting& w = open();
    w.btnLaggTill->click();
    press(Qt::Key_Return);
    settle();
    type(QStringLiteral("Paper"));
    press(Qt::Key_Return);
    type(QStringLiteral("4010"));
    press(Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), w.dbedSumma);
    type(QStringLiteral("abc"));
    press(Qt::Key_Return);
    settle();
    // "abc" gives exactly one message. The text is kept and the focus stays on the Sum box.
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w.dbedSumma);
    EXPECT_EQ(w.dbedSumma->text(), QStringLiteral("abc"));
    // Neither Tab nor Add gets past the bad amount, and neither shows the message again.
    press(Qt::Key_Tab);
    w.btnLaggTill->click();  // neither moves on
    settle();
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.dbedSumma);
    // Nothing is stored while the amount cannot be read.
    EXPECT_TRUE(transactions().isEmpty());

    w.dbedSumma->selectAll();
    type(QStringLiteral("12.00"));
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{core::formatDate(core::Date::today()), "Paper", 4010, "12.00", 1, "E"}}));
    // The corrected amount stores the row without a second message.
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The group box looks the number up: whatever is no group is told once ("No such group!",
// then the picker), and no transaction is stored or changed by it.
TEST_F(TransactionEntryTest, TheGroupBoxTellsOnceWhatIsNoGroupAndStoresNothing)
{
    // The stored table must be exactly this before each round.
    addTransactions({{"2024-03-01", "Kept", 3010, "10.00", 1, "I"}});
    const QList<Transaction> before = transactions();
    TfmAccounting& w = open();
    // Each round escapes from the picker, so no group is chosen.
    pickInPicker(0);
    const QString nul = QStringLiteral("30") + QChar(0) + QStringLiteral("10");
    // The texts include letters, wildcard characters, a quoted number, 20 digits beyond the 64-bit
    // range, a text of 1,048,576 nines, and a number with a NUL inside.
    for (const QString& group :
         {QStringLiteral("abc"), QStringLiteral("%"), QStringLiteral("*"), QStringLiteral("'3010'"),
          QStringLiteral("99999999999999999999"), QString(1 << 20, QLatin1Char('9')), nul}) {
        // Only the first 30 characters are named in a failure, so the long text stays readable.
        SCOPED_TRACE(group.left(30).toStdString());
        messages.clear();
        w.btnLaggTill->click();
        press(Qt::Key_Return);
        settle();
        type(QStringLiteral("Slip"));
        press(Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), w.dbedGrupp);
        w.dbedGrupp->selectAll();
        QApplication::clipboard()->setText(group);
        // The text is pasted, not typed, so it arrives in the box in one piece.
        QTest::keyClick(w.dbedGrupp, Qt::Key_V, Qt::ControlModifier);
        // After pasting, the box holds no more than 24 characters, whatever was pasted.
        EXPECT_LE(w.dbedGrupp->text().size(), 24);
        press(Qt::Key_Return);
        settle();
        ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('|').toStdString();
        EXPECT_EQ(transactions(), before);
        // Drops the row begun in this round before the next round starts.
        w.table().cancel();
        settle();
    }
}

TEST_F(TransactionEntryTest, F10AndShowGroupsHandTheChosenGroupToTheEntry)
{
    TfmAccounting& w = open();
    pickInPicker(3010);
    w.btnLaggTill->click();
    press(Qt::Key_Return);
    settle();
    type(QStringLiteral("Cash sale"));
    press(Qt::Key_Return);
    // F10 in the group box opens the picker as a modal dialog, which onModal answers with 3010.
    press(Qt::Key_F10);
    settle();
    EXPECT_EQ(modalsShown, QStringList{"fmGetGroup"});
    EXPECT_EQ(w.dbedGrupp->text(), QStringLiteral("3010"));
    EXPECT_EQ(QApplication::focusWidget(), w.dbedSumma);
    type(QStringLiteral("15.00"));
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(transactions().value(0),
              (Transaction{core::formatDate(core::Date::today()), "Cash sale", 3010, "15.00", 1, "I"}));

    // "Show groups" shows the picker without waiting; a choice goes into the entry in progress.
    w.btnLaggTill->click();
    w.btnVisa->click();
    EXPECT_TRUE(picker->isVisible());
    // Shown without being modal, so the modal handler never sees it, and modalsShown keeps one
    // name.
    EXPECT_FALSE(picker->isModal());
    picker->table().locate({"No"}, {data::Value(4010)});
    // A double click in the picker hands 4010 to the current row of the entry window and closes
    // the picker.
    picker->gdGrupperDblClick();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(w.table().fieldByName("Group").asInt(), 4010);
    EXPECT_EQ(modalsShown.size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// Splits row 2 of 2024-05-03. The new part takes number 3, and the later row "Three" moves from 3
// to 4. The other dates keep their numbers.
TEST_F(TransactionEntryTest, SplitTakesTheNewPartOffTheSplitRow)
{
    addTransactions({{"2024-05-02", "Before", 4010, "5.00", 1, "E"},
                     {"2024-05-03", "One", 4010, "10.00", 1, "E"},
                     {"2024-05-03", "Invoice 12", 3010, "100.00", 2, "I"},
                     {"2024-05-03", "Three", 4010, "20.00", 3, "E"},
                     {"2024-05-04", "After", 4010, "5.00", 1, "E"}});
    TfmAccounting& w = open();
    goTo(QStringLiteral("Invoice 12"));
    w.btnDela->click();
    EXPECT_FALSE(w.edDatum->isEnabled());  // both parts keep the date
    EXPECT_TRUE(w.dbedNotering->isEnabled() && w.dbedGrupp->isEnabled() && w.dbedSumma->isEnabled());
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-05-03"));
    EXPECT_EQ(QApplication::focusWidget(), w.dbedNotering);
    // The new part's note starts with the split row's note and ", ", with the cursor at its end.
    EXPECT_EQ(w.dbedNotering->text(), QStringLiteral("Invoice 12, "));
    EXPECT_EQ(w.dbedNotering->cursorPosition(), w.dbedNotering->text().size());
    type(QStringLiteral("consulting part"));
    press(Qt::Key_Return);
    type(QStringLiteral("3010"));
    press(Qt::Key_Return);
    settle();
    type(QStringLiteral("30.00"));
    press(Qt::Key_Return);
    // 30.00 is taken off the 100.00 of the split row, which leaves 70.00.
    settle();
    // When the split is done, every box is disabled again.
    EXPECT_TRUE(boxesDisabled());
    close();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-05-02", "Before", 4010, "5.00", 1, "E"},
                                  {"2024-05-03", "One", 4010, "10.00", 1, "E"},
                                  {"2024-05-03", "Invoice 12", 3010, "70.00", 2, "I"},
                                  {"2024-05-03", "Invoice 12, consulting part", 3010, "30.00", 3, "I"},
                                  {"2024-05-03", "Three", 4010, "20.00", 4, "E"},
                                  {"2024-05-04", "After", 4010, "5.00", 1, "E"}}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(TransactionEntryTest, ASplitLeftUnfinishedTakesNothingOffLaterEntries)
{
    addTransactions({{"2024-05-03", "Invoice 12", 3010, "100.00", 1, "I"}});
    TfmAccounting& w = open();
    w.btnDela->click();
    // No current row was chosen, so the split is of the row the window opened on.
    w.btnLaggTill->click();  // the split is left for a new entry
    enter("", "Another", "4010", "50.00");
    // The date has the split row, the abandoned part and the new entry: the highest number is taken.
    close();
    // The abandoned part had no text or amount and is gone after closing. Numbers are not closed
    // up, so "Another" keeps 3.
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-05-03", "Invoice 12", 3010, "100.00", 1, "I"},
                                  {"2024-05-03", "Another", 4010, "50.00", 3, "E"}}));
}

// B keeps number 2 when moved to 2024-06-05, where D has 1. Deleting A leaves C at 3.
TEST_F(TransactionEntryTest, EditKeepsTheNumberAndDeleteLeavesTheOthers)
{
    addTransactions({{"2024-06-01", "A", 4010, "1.00", 1, "E"},
                     {"2024-06-01", "B", 4010, "2.00", 2, "E"},
                     {"2024-06-01", "C", 4010, "3.00", 3, "E"},
                     {"2024-06-05", "D", 4010, "4.00", 1, "E"}});
    TfmAccounting& w = open();
    goTo(QStringLiteral("B"));
    w.btnAndra->click();
    // Edit shows the current row's date, not today.
    EXPECT_EQ(w.edDatum->text(), QStringLiteral("2024-06-01"));  // the date of the row changed
    EXPECT_TRUE(boxesEnabled());
    w.edDatum->selectAll();
    type(QStringLiteral("24-06-05"));
    press(Qt::Key_Return);
    settle();
    // These Returns pass the note, group and sum boxes, keeping their values.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    settle();
    press(Qt::Key_Return);
    settle();
    goTo(QStringLiteral("A"));
    w.btnRadera->click();
    close();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-06-01", "C", 4010, "3.00", 3, "E"},
                                  {"2024-06-05", "D", 4010, "4.00", 1, "E"},
                                  {"2024-06-05", "B", 4010, "2.00", 2, "E"}}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(TransactionEntryTest, EditDeleteAndSplitOnAnEmptyTableDoNothing)
{
    TfmAccounting& w = open();
    // Each button is clicked with no current row.
    for (QPushButton* b : {w.btnAndra, w.btnRadera, w.btnDela})
        b->click();
    EXPECT_TRUE(boxesDisabled());
    // No row was put into editing by any of the three buttons.
    EXPECT_FALSE(w.table().isEditing());
    close();
    EXPECT_TRUE(transactions().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Closing deletes rows with an empty note, a zero or empty amount, or group 0. A row with an empty
// code is kept.
TEST_F(TransactionEntryTest, ClosingRemovesRowsWithoutTextAmountOrGroup)
{
    addTransactions({{"2024-01-02", "", 4010, "1.00", 1, "E"},
                     {"2024-01-02", "Kept", 4010, "2.00", 2, "E"},
                     {"2024-01-02", "No amount", 4010, "0.00", 3, "E"},
                     {"2024-01-02", "Empty amount", 4010, "", 4, "E"},
                     {"2024-01-02", "No group", 0, "3.00", 5, ""},
                     {"2024-01-03", "Also kept", 1010, "-4.00", 1, ""}});
    // The entry begun here has none of text, amount or group, so it is removed too.
    open().btnLaggTill->click();  // an entry begun and left
    close();
    EXPECT_EQ(transactions(),
              (QList<Transaction>{{"2024-01-02", "Kept", 4010, "2.00", 2, "E"},
                                  {"2024-01-03", "Also kept", 1010, "-4.00", 1, ""}}));
}

}  // namespace

// "Export transactions to CSV…": the period asked first (a reversed one refused), then the
// transactions of that period with their group names in the file the user names.
TEST_F(TransactionEntryTest, CsvExportWritesTheTransactionsOfTheChosenPeriod)
{
    // "Sale; cash" checks that a semicolon is written as it is. "1200" checks that sums are
    // written with two decimals. The April row lies outside the period.
    addTransactions({{"2024-03-01", "Sale; cash", 3010, "199.99", 1, "I"},
                     {"2024-03-01", "Rent", 4010, "1200", 2, "E"},
                     {"2024-04-01", "After", 3010, "1", 1, "I"}});
    TfmAccounting& w = open();
    const QString file = folder.path() + "/transactions.csv";
    // Any file dialog answers with this path.
    platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(file); });
    int periodsAsked = 0;
    onModal = [&](QDialog& dialog) {
        auto* period = qobject_cast<widgets::TfmPeriod*>(&dialog);
        if (!period)
            return int(QDialog::Rejected);
        ++periodsAsked;
        // From after to: pressing OK must be refused with a message, and the dialog must stay
        // open.
        period->edFrom->setDate(QDate(2024, 3, 31));
        period->edTo->setDate(QDate(2024, 3, 1));
        period->btnOk->click();  // reversed: refused, the window stays
        EXPECT_EQ(period->result(), int(QDialog::Rejected));
        period->edFrom->setDate(QDate(2024, 3, 1));
        period->edTo->setDate(QDate(2024, 3, 31));
        period->btnOk->click();
        return period->result();
    };
    w.mnCsvExport->trigger();
    // The refused OK did not show the dialog again.
    EXPECT_EQ(periodsAsked, 1);
    EXPECT_EQ(messages.texts().first(), QStringLiteral("The first date is after the last one."));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Header, then one line per row in the period, each ended by CRLF, with the group name taken
    // from Groups.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("Date,IntraDay,Note,Group,Group name,Sum,Type\r\n"
                             "2024-03-01,1,Sale; cash,3010,Sales,199.99,I\r\n"
                             "2024-03-01,2,Rent,4010,Rent,1200.00,E\r\n"));

    // Cancelled at the period: no file is asked for.
    written.remove();
    // Rejecting the period dialog stops the export before any file is asked for.
    onModal = [](QDialog&) { return int(QDialog::Rejected); };
    w.mnCsvExport->trigger();
    EXPECT_FALSE(QFileInfo::exists(file));
}
