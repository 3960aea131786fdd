// Every kind of box of the data-aware kit fed what users type, paste and slip into: a value
// the field cannot take is told once and keeps the user on the box and on the record, with
// no row changed; a value it can take is stored as typed, no longer than the field.

#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "widgets/DateBox.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/Form.h"
#include "widgets/RefusedValue.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString CustNo = QStringLiteral("Cust. no");

// A register in small: the grid of customers and boxes on the current one, as the windows
// lay them out, and a date box beside them.
class EntryWindow : public widgets::Form {
public:
    explicit EntryWindow(data::Table& table)
    {
        auto* layout = new QVBoxLayout(panel());
        grid = new widgets::DbGrid(panel());
        grid->setDataSet(table, {{CustNo}, {QStringLiteral("Company")}});
        layout->addWidget(grid);
        for (const char* field : {"Cust. no", "Company", "Note", "Discount", "Periods sales", "Registered"}) {
            auto* box = new widgets::DbEdit(panel());
            box->setObjectName(QLatin1String(field));
            box->bind(table, QLatin1String(field));
            layout->addWidget(box);
        }
        date = new widgets::DateBox(panel());
        layout->addWidget(date);
        command = new QPushButton(QStringLiteral("New"), panel());
        layout->addWidget(command);
        QObject::connect(command, &QPushButton::clicked, [this] { ++commands; });
    }
    widgets::DbEdit* box(const QString& field) { return panel()->findChild<widgets::DbEdit*>(field); }
    widgets::DbGrid* grid;
    widgets::DateBox* date;
    QPushButton* command;
    int commands = 0;
};

class RefusedEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::SystemFormats f;
        f.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        f.currency = {QStringLiteral("$1"), QStringLiteral("-$1"), QLatin1Char('.'), QLatin1Char(',')};
        core::setSystemFormats(f);
        data::createDataFolder(folder.path());
        session = std::make_unique<data::Session>(QStringLiteral("sRefused"), folder.dataFolder());
        session->addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")));
        table = std::make_unique<data::Table>(*session, QStringLiteral("Customers"));
        table->setIndexName(CustNo);
        table->open();
        for (const char* no : {"1", "2", "3"}) {
            table->append();
            table->fieldByName(CustNo).setString(QLatin1String(no));
            table->fieldByName("Company").setString(QStringLiteral("Company %1").arg(QLatin1String(no)));
            table->fieldByName("Note").setString(QStringLiteral("Note %1").arg(QLatin1String(no)));
            table->fieldByName("Discount").setDouble(2.5);
            table->fieldByName("Periods sales").setMoney(core::Money::fromCents(123450));
            table->fieldByName("Registered").setDate(core::Date::fromQDate(QDate(2026, 1, 1)));
            table->post();
        }
        table->first();
        window = std::make_unique<EntryWindow>(*table);
        ASSERT_TRUE(testsupport::showActive(*window));
    }
    void TearDown() override
    {
        window.reset();
        table.reset();
        session.reset();
        core::setSystemFormats(core::SystemFormats{});
    }

    // Every stored field of every customer, read by a cursor of its own.
    QList<QStringList> storedRows()
    {
        data::Table reader(*session, QStringLiteral("Customers"));
        reader.setIndexName(CustNo);
        reader.open();
        QList<QStringList> rows;
        for (reader.first(); !reader.eof(); reader.next()) {
            QStringList row;
            for (int i = 0; i < reader.storedFieldCount(); ++i)
                row << reader.field(i).asString();
            rows << row;
        }
        return rows;
    }
    // What the user puts into a box: typed when it is short, else pasted over the selection.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (text.size() <= 12 && !text.contains(QChar(0))) {
            QTest::keyClicks(box, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
    }
    void clickRow(int row)
    {
        QAbstractItemView* grid = window->grid;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<data::Session> session;
    std::unique_ptr<data::Table> table;
    std::unique_ptr<EntryWindow> window;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
};

const QString OneMegabyte = QString(1 << 20, QLatin1Char('x'));
const QString Nul = QStringLiteral("12") + QChar(0) + QStringLiteral("34");

enum class Outcome {
    Refused,  // one message; the user stays on the box and the row; no row changes
    KeptOut,  // the box does not take it: nothing changes, nothing is said
    Stored,   // stored as `stored` when the row is left, no message
};

struct Case {
    const char* kind;
    const char* field;
    QString input;
    Outcome outcome;
    QString stored;  // the field's text afterwards (for Stored)
};

}  // namespace

TEST_F(RefusedEntryTest, EveryKindOfBoxKeepsTheUserOnARefusedValueAndTheRowsAsTheyWere)
{
    const QList<Case> cases = {
        // text: anything printable is a name, up to the field's 50 characters
        {"text", "Company", "", Outcome::Stored, ""},
        {"text", "Company", "abc", Outcome::Stored, "abc"},
        {"text", "Company", QString(60, QLatin1Char('n')), Outcome::Stored, QString(50, QLatin1Char('n'))},
        {"text", "Company", OneMegabyte, Outcome::Stored, OneMegabyte.left(50)},
        {"text", "Company", Nul, Outcome::KeptOut, {}},
        {"text", "Company", "O'Brien \"&\" Co", Outcome::Stored, "O'Brien \"&\" Co"},
        {"text", "Company", "100%", Outcome::Stored, "100%"},
        {"text", "Company", "*", Outcome::Stored, "*"},
        // memo: the free note, ten characters
        {"memo", "Note", "Note longer than ten chars", Outcome::Stored, "Note longe"},
        {"memo", "Note", OneMegabyte, Outcome::Stored, OneMegabyte.left(10)},
        {"memo", "Note", Nul, Outcome::KeptOut, {}},
        {"memo", "Note", "'%*\"", Outcome::Stored, "'%*\""},
        // number
        {"number", "Discount", "", Outcome::Stored, ""},
        {"number", "Discount", "abc", Outcome::Refused, {}},
        {"number", "Discount", "12,5", Outcome::Refused, {}},
        {"number", "Discount", "%", Outcome::Refused, {}},
        {"number", "Discount", "*", Outcome::Refused, {}},
        {"number", "Discount", "'5'", Outcome::Refused, {}},
        {"number", "Discount", "1e999", Outcome::Refused, {}},
        {"number", "Discount", OneMegabyte, Outcome::Refused, {}},
        {"number", "Discount", Nul, Outcome::KeptOut, {}},
        {"number", "Discount", "7.25", Outcome::Stored, "7.25"},
        // money: up to the largest amount a field holds, none past it
        {"money", "Periods sales", "", Outcome::Stored, ""},
        {"money", "Periods sales", "abc", Outcome::Refused, {}},
        {"money", "Periods sales", "%", Outcome::Refused, {}},
        {"money", "Periods sales", "*", Outcome::Refused, {}},
        {"money", "Periods sales", "\"1\"", Outcome::Refused, {}},
        {"money", "Periods sales", "1.2.3", Outcome::Refused, {}},
        {"money", "Periods sales", "99999999999999.99", Outcome::Stored, "99999999999999.99"},
        {"money", "Periods sales", "-99999999999999.99", Outcome::Stored, "-99999999999999.99"},
        {"money", "Periods sales", "99999999999999999999", Outcome::Refused, {}},
        {"money", "Periods sales", QString(40, QLatin1Char('9')), Outcome::Refused, {}},
        {"money", "Periods sales", OneMegabyte, Outcome::Refused, {}},
        {"money", "Periods sales", Nul, Outcome::KeptOut, {}},
        // date, in the system's short format
        {"date", "Registered", "29/02/2024", Outcome::Stored, "29/02/2024"},
        {"date", "Registered", "31/02/2024", Outcome::Refused, {}},
        {"date", "Registered", "31.02.", Outcome::Refused, {}},
        {"date", "Registered", "abc", Outcome::Refused, {}},
        {"date", "Registered", "01/01/10000", Outcome::Refused, {}},
        {"date", "Registered", "31/12/9999", Outcome::Stored, "31/12/9999"},
        {"date", "Registered", "%", Outcome::Refused, {}},
        {"date", "Registered", OneMegabyte, Outcome::Refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 box, input %2").arg(QLatin1String(c.kind), c.input.left(40)).toStdString());
        messages.clear();
        table->first();
        const data::Bookmark first = table->bookmark();
        const QList<QStringList> before = storedRows();
        std::vector<data::Value> firstRow;
        for (int i = 0; i < table->storedFieldCount(); ++i)
            firstRow.push_back(table->value(i));
        widgets::DbEdit* box = window->box(QLatin1String(c.field));
        box->setFocus();
        const QString shown = box->text();
        enter(box, c.input);
        const QString typed = box->text();
        EXPECT_LE(typed.size(), widgets::maxInputLength(table->fieldDefs()[table->fieldIndex(QLatin1String(c.field))]));
        clickRow(1);  // the user goes to another customer

        switch (c.outcome) {
        case Outcome::Refused: {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
            EXPECT_LT(messages.shown[0].text.size(), 300);  // a pasted megabyte is not quoted whole
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), typed);
            EXPECT_TRUE(box->holdsRefused());
            EXPECT_EQ(table->bookmark(), first);
            EXPECT_EQ(window->grid->currentIndex().row(), 0);
            EXPECT_EQ(storedRows(), before);
            // Going on as the user would: Tab and a second click stay; no second message.
            QTest::keyClick(box, Qt::Key_Tab);
            clickRow(2);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(table->bookmark(), first);
            EXPECT_EQ(storedRows(), before);
            // Esc gives the field back; then the user may leave, and nothing was stored.
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_FALSE(box->holdsRefused());
            EXPECT_EQ(window->box(CustNo)->text(), QStringLiteral("1"));
            clickRow(1);
            EXPECT_NE(table->bookmark(), first);
            EXPECT_EQ(storedRows(), before);
            EXPECT_EQ(messages.shown.size(), 1);
            break;
        }
        case Outcome::KeptOut:
            EXPECT_EQ(typed, shown);
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_NE(table->bookmark(), first);
            EXPECT_EQ(storedRows(), before);
            break;
        case Outcome::Stored: {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_NE(table->bookmark(), first);
            QList<QStringList> expected = before;
            expected[0][table->fieldIndex(QLatin1String(c.field))] = c.stored;
            EXPECT_EQ(storedRows(), expected);
            break;
        }
        }
        // The next case starts from the rows as they were.
        table->first();
        table->edit();
        for (int i = 0; i < table->storedFieldCount(); ++i)
            table->field(i).setValue(firstRow[size_t(i)]);
        table->post();
        ASSERT_EQ(storedRows(), before);
    }
}

TEST_F(RefusedEntryTest, ARefusedValueVetoesEveryWayOffTheRow)
{
    // New, a number, "abc" in an amount: the window's own steps may not store the row either.
    table->append();
    enter(window->box(CustNo), QStringLiteral("X1"));
    widgets::DbEdit* sales = window->box(QStringLiteral("Periods sales"));
    enter(sales, QStringLiteral("abc"));
    QTest::keyClick(sales, Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), sales);

    // A click on a command of the window does not reach it.
    QTest::mouseClick(window->command, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->commands, 0);
    EXPECT_EQ(QApplication::focusWidget(), sales);

    // Moving the cursor, posting and closing are all abandoned; the row stays in insert state.
    EXPECT_THROW(table->next(), data::Abort);
    EXPECT_FALSE(table->post());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(table->state(), data::DataSet::State::Insert);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(window->box(CustNo)->text(), QStringLiteral("X1"));

    // Mended, the row is stored with what was typed.
    enter(sales, QStringLiteral("12.5"));
    EXPECT_TRUE(table->post());
    EXPECT_TRUE(table->locate({CustNo}, {data::Value(QStringLiteral("X1"))}));
    EXPECT_EQ(table->fieldByName("Periods sales").asMoney(), core::Money::fromCents(1250));
    EXPECT_EQ(widgets::refusedBoxIn(window.get()), nullptr);
    QTest::mouseClick(window->command, Qt::LeftButton);
    EXPECT_EQ(window->commands, 1);
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(RefusedEntryTest, DateBoxTakesAWholeTypedDateAndRefusesAnImpossibleOne)
{
    widgets::DateBox* box = window->date;
    QLineEdit* other = window->box(QStringLiteral("Company"));
    box->setInvalidMessage(QStringLiteral("Not a date: %1"));
    const QDate start(2026, 1, 1);
    struct DateCase {
        QString input;
        QDate taken;  // invalid: refused
    };
    const QList<DateCase> cases = {
        {"29/02/2024", QDate(2024, 2, 29)},
        {"15/03/2024", QDate(2024, 3, 15)},
        {"1/2/24", QDate(2024, 2, 1)},
        {"31/12/9999", QDate(9999, 12, 31)},
        {"31/02/2024", {}},
        {"31.02.", {}},
        {"29/02/2023", {}},
        {"", {}},
        {"abc", {}},
        {"%", {}},
        {"*", {}},
        {"'1/1/24'", {}},
        {"01/01/0000", {}},
        {"01/01/10000", {}},
        {OneMegabyte, {}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.input.left(40).toStdString());
        messages.clear();
        box->setDate(start);
        enter(box, c.input);
        other->setFocus(Qt::TabFocusReason);  // leaving the box reads it
        QCoreApplication::processEvents();
        if (c.taken.isValid()) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(box->date(), c.taken);
            EXPECT_EQ(box->text(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Not a date: %1").arg(box->text()));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->date(), start);  // the date is not changed behind the user's back
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), QStringLiteral("01/01/2026"));
    }

    // A NUL never gets in; "+" and "-" move a whole date by a day where a window asks for it.
    box->setDate(start);
    enter(box, Nul);
    EXPECT_EQ(box->text(), QStringLiteral("01/01/2026"));
    box->setDayKeys(true);
    QTest::keyClicks(box, QStringLiteral("+"));
    EXPECT_EQ(box->date(), QDate(2026, 1, 2));
    QTest::keyClicks(box, QStringLiteral("--"));
    EXPECT_EQ(box->date(), QDate(2025, 12, 31));

    // The calendar drops down with the date and gives back the day chosen.
    box->showCalendar();
    ASSERT_TRUE(box->calendar()->isVisible());
    EXPECT_EQ(box->calendar()->selectedDate(), QDate(2025, 12, 31));
    emit box->calendar()->clicked(QDate(2025, 6, 30));
    EXPECT_FALSE(box->calendar()->isVisible());
    EXPECT_EQ(box->date(), QDate(2025, 6, 30));
    EXPECT_EQ(box->text(), QStringLiteral("30/06/2025"));
}

// The grid's cell editors, as in the invoice rows and the registers' grids: an amount that is
// no amount keeps its editor, the cell cursor and the row; Esc drops it.
TEST_F(RefusedEntryTest, GridCellEditorKeepsARefusedValueAndTheCellCursor)
{
    widgets::DbGrid* grid = window->grid;
    grid->setDataSet(*table, {{CustNo}, {QStringLiteral("Note")}, {QStringLiteral("Periods sales")}});
    grid->setReadOnly(false);
    const QList<QStringList> before = storedRows();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_A);  // any key opens the editor
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->isAncestorOf(editor));

    QTest::keyClicks(editor, QStringLiteral("bc"));
    QPointer<QLineEdit> alive = editor;
    QTest::keyClick(editor, Qt::Key_Down);
    const QRect other = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    ASSERT_TRUE(alive);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
    EXPECT_EQ(table->fieldByName(CustNo).asString(), QStringLiteral("1"));
    EXPECT_EQ(storedRows(), before);

    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(widgets::refusedBoxIn(window.get()), nullptr);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(table->fieldByName(CustNo).asString(), QStringLiteral("2"));
    EXPECT_EQ(storedRows(), before);

    // A note longer than its field stops at ten characters in the cell too.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, 'N');
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ote longer than ten chars"));
    EXPECT_EQ(editor->text(), QStringLiteral("Note longe"));
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(storedRows()[1][table->fieldIndex(QStringLiteral("Note"))], QStringLiteral("Note longe"));
    EXPECT_EQ(messages.shown.size(), 1);
}
