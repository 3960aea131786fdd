/*
 * Runs the cash-book window: a grid of Notes rows above a row of entry boxes and five buttons, all
 * on tables in the window's own session. "Add", "Edit" and "Split" open the boxes. Leaving the
 * date box writes the date and, for a new row, the date's next running number. Leaving the group
 * box checks the group and copies its type code. Leaving the amount box posts the row, takes a
 * split's new amount off the split row and closes the boxes. Closing and m_closingBoxes keep the
 * exit handlers quiet whenever a box loses the focus without the user leaving it.
 */
#include "accounting/Accounting.h"
#include "core/Money.h"

#include "accounting/GroupTypes.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "exchange/TransactionCsv.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "widgets/CsvExportCommand.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/ExitWatcher.h"
#include "widgets/PeriodDialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Field names shared by the grid columns, the bound boxes, the type colouring and the lookups
// below.
const QString Date = QStringLiteral("Date");
const QString Note = QStringLiteral("Note");
const QString Group = QStringLiteral("Group");
const QString Sum = QStringLiteral("Sum");
const QString IntraDay = QStringLiteral("IntraDay");
const QString Type = QStringLiteral("Type");

// Pixel sizes used by layOut() for every box, label and button.
constexpr int BoxHeight = 21;
constexpr int ButtonHeight = 25;
constexpr int ButtonWidth = 90;

// Every row is drawn on the grid's own background, the selected one too, so the colour of
// its type code stays readable; only the focus frame shows where the cursor is.
class UnhighlightedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        // Only the selected bit is cleared, so the focus state and everything else in the option
        // still reach the base painter.
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

// Padding is trimmed first, so "I " still counts as "I"; an empty or unknown code falls through to
// black.
QColor TfmAccounting::rowColour(const QString& typeCode)
{
    const QString code = typeCode.trimmed();
    if (code == QLatin1String("I"))
        return Qt::blue;
    if (code == QLatin1String("E"))
        return Qt::red;
    return Qt::black;
}

TfmAccounting::TfmAccounting(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmAccounting"));
    setWindowTitle(QStringLiteral("Enter transactions"));
    setHelpTopic(QStringLiteral("IDH_EnterTrans"));
    setHelpContext(43);
    mnAter = addBackItem(QStringLiteral("mnAter"));
    QMenu* csv = menuBar()->addMenu(QStringLiteral("CSV"));
    csv->setObjectName(QStringLiteral("mnCsv"));
    mnCsvExport = csv->addAction(QStringLiteral("Export transactions to CSV…"));
    mnCsvExport->setObjectName(QStringLiteral("mnCsvExport"));
    connect(mnCsvExport, &QAction::triggered, this, &TfmAccounting::mnCsvExportClick);
    Hjlp1 = addHelpItem(QStringLiteral("Hjlp1"));

    // Created in tab order.
    edDatum = new QLineEdit(panel());
    edDatum->setObjectName(QStringLiteral("edDatum"));
    // The filter turns "+" and "-" into day steps once a whole date is in the box
    // (edDatumKeyPress).
    edDatum->installEventFilter(this);
    auto dbEdit = [this](const char* name) {
        auto* box = new widgets::DbEdit(panel());
        box->setObjectName(QLatin1String(name));
        return box;
    };
    dbedNotering = dbEdit("dbedNotering");
    dbedGrupp = dbEdit("dbedGrupp");
    // The filter opens the group picker on F10 and replaces a non-numeric group with 0 on Enter.
    dbedGrupp->installEventFilter(this);
    dbedGruppnamn = dbEdit("dbedGruppnamn");
    // The group name is display only: it is bound to dbGrupper3, never to the transaction, and
    // takes no focus.
    dbedGruppnamn->setEnabled(false);
    dbedGruppnamn->setReadOnly(true);
    dbedGruppnamn->setFocusPolicy(Qt::NoFocus);
    dbedSumma = dbEdit("dbedSumma");
    // The date box is not bound to a field, so its exit handler is what writes the date into the
    // row.
    widgets::onExit(edDatum, [this] { edDatumExit(); });
    widgets::onExit(dbedGrupp, [this] { dbedGruppExit(); });
    widgets::onExit(dbedSumma, [this] { dbedSummaExit(); });

    auto button = [this](const char* name, const QString& caption, const QString& hint,
                         void (TfmAccounting::*handler)()) {
        auto* b = new QPushButton(caption, panel());
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // Not an autodefault button, so Enter pressed in an entry box is not taken as a click on a
        // button.
        b->setAutoDefault(false);
        platform::connectCommand(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnLaggTill =
        button("btnLaggTill", QStringLiteral("Add"), QStringLiteral("Add new note"), &TfmAccounting::btnLaggTillClick);
    btnAndra =
        button("btnAndra", QStringLiteral("Edit"), QStringLiteral("Edit marked note"), &TfmAccounting::btnAndraClick);
    btnRadera = button("btnRadera", QStringLiteral("Delete"), QStringLiteral("Delete marked note"),
                       &TfmAccounting::btnRaderaClick);
    btnVisa = button("btnVisa", QStringLiteral("Show groups"), QStringLiteral("Show existing groups"),
                     &TfmAccounting::btnVisaClick);
    btnDela =
        button("btnDela", QStringLiteral("Split"), QStringLiteral("Split marked note"), &TfmAccounting::btnDelaClick);

    gdNoteringar = new widgets::DbGrid(panel());
    gdNoteringar->setObjectName(QStringLiteral("gdNoteringar"));
    gdNoteringar->setReadOnly(true);
    // Colours come from the row foreground set in FormCreate(); this delegate only keeps selection
    // from hiding them.
    gdNoteringar->setItemDelegate(new UnhighlightedRows(gdNoteringar));  // gdNoteringarDrawColumnCell
    platform::connectCommand(gdNoteringar, &QAbstractItemView::clicked, this, &TfmAccounting::gdNoteringarCellClick);

    // Runs last because it binds the boxes and the grid created above.
    FormCreate();
}

// m_session is declared before the tables, so it is destroyed after them.
TfmAccounting::~TfmAccounting()
{
    // The grid and the boxes read the tables; they go before the tables do.
    delete gdNoteringar;
    delete dbedNotering;
    delete dbedGrupp;
    delete dbedGruppnamn;
    delete dbedSumma;
    dbGrupper3.reset();  // linked to the transactions
}

void TfmAccounting::FormCreate()
{
    const QString dataFolder = core::startupValues().dataFolder;
    // A session of its own, so the deletes, queries and the intraday transaction of this window
    // run on it alone.
    m_session = std::make_unique<data::Session>(QStringLiteral("sAccounting"), dataFolder);
    // dbNoteringar is the cursor the grid, the bound boxes and every button work on.
    dbNoteringar = std::make_unique<data::Table>(*m_session, QStringLiteral("Notes"));
    dbNoteringar->setIndexName(QStringLiteral("Intraday"));
    // Each move of this cursor closes the boxes and ends a split.
    dbNoteringar->afterScroll = [this](data::Table&) { dbNoteringarAfterScroll(); };
    dbNoteringar->open();
    // A second cursor on the same table, ordered by date, so LastIntraDay() can search without
    // moving the grid's row.
    dbNoter = std::make_unique<data::Table>(*m_session, QStringLiteral("Notes"));
    dbNoter->setIndexName(QStringLiteral("Date"));
    dbNoter->open();
    dbGrupper3 = std::make_unique<data::Table>(*m_session, QStringLiteral("Groups"));
    dbGrupper3->setIndexName(QString());
    // Links Groups.No to the Group field of the current transaction, so dbGrupper3 holds that
    // transaction's group.
    dbGrupper3->setMaster(*dbNoteringar, Group, QStringLiteral("No"));
    dbGrupper3->open();

    // Column widths in pixels: 90 for the date, 300 for the text, 40 for the group and 120 for the
    // sum.
    gdNoteringar->setDataSet(*dbNoteringar, {{Date, {}, 90}, {Note, {}, 300}, {Group, {}, 40}, {Sum, {}, 120}});
    gdNoteringar->tableModel()->setRowForeground(
        [](const data::RowView& row) { return rowColour(row.fieldByName(Type).asString()); });
    dbedNotering->bind(*dbNoteringar, Note);
    dbedGrupp->bind(*dbNoteringar, Group);
    dbedSumma->bind(*dbNoteringar, Sum);
    dbedGruppnamn->bind(*dbGrupper3, QStringLiteral("Name"));

    // The boxes stay closed until "Add", "Edit" or "Split" opens them.
    Splitting = false;
    EditingExisting = false;
    Closing = false;
    setBoxesEnabled(false);
    layOut();
}

// Example on a 1280-pixel screen with 1000 usable pixels and a 25-pixel menu bar: height 975, grid
// 650 high at y 325, boxes at y 98, buttons at y 204.
void TfmAccounting::layOut()
{
    // Top left, as wide as the screen and as high as its usable part.
    const platform::ScreenSize screen = platform::screenSize();
    // The window is at least 800 by 400 pixels, even on a smaller screen.
    const int width = std::max(screen.width, 800);
    const int height = std::max(screen.usableHeight - menuBar()->sizeHint().height(), 400);
    setClientSize(width, height);
    move(0, 0);

    const int gridHeight = height * 2 / 3;
    const int rest = height - gridHeight;
    // Boxes sit centred on the first third of the strip above the grid, buttons on its second
    // third.
    const int boxTop = rest / 3 - BoxHeight / 2;
    const int buttonTop = rest * 2 / 3 - ButtonHeight / 2;
    gdNoteringar->setGeometry(0, rest, width, gridHeight);

    // The boxes in one row, each after its label, the group name right after the number.
    struct Item {
        const char* label;
        QWidget* box;
        int width;
    };
    const Item items[] = {{"Date: ", edDatum, 90},
                          {"Text: ", dbedNotering, 280},
                          {"Group: ", dbedGrupp, 50},
                          {nullptr, dbedGruppnamn, 180},
                          {"Sum: ", dbedSumma, 110}};
    constexpr int LabelWidth = 45;
    int used = 0;
    int groups = 0;
    for (const Item& item : items) {
        used += item.width + (item.label ? LabelWidth : 0);
        groups += item.label ? 1 : 0;
    }
    // Boxes and labels take 890 pixels; a 1280-wide window leaves 390 for 5 gaps of 78 each. The
    // gap is never under 4 pixels on narrow screens.
    const int gap = std::max((width - used) / (groups + 1), 4);
    int x = gap;
    for (const Item& item : items) {
        if (item.label) {
            auto* label = new QLabel(QLatin1String(item.label), panel());
            label->setGeometry(x, boxTop, LabelWidth, BoxHeight);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            x += LabelWidth;
        }
        item.box->setGeometry(x, boxTop, item.width, BoxHeight);
        x += item.width;
        // The Group box gets no gap after it, so the name touches the number; five gaps remain,
        // matching groups + 1.
        if (item.box != dbedGrupp)
            x += gap;
    }
    QPushButton* const buttons[] = {btnLaggTill, btnAndra, btnRadera, btnVisa, btnDela};
    // Six equal gaps around five buttons: (1280 - 450) / 6 = 138 pixels on a 1280-wide window.
    const int buttonGap = (width - 5 * ButtonWidth) / 6;
    for (int i = 0; i < 5; ++i)
        buttons[i]->setGeometry(buttonGap + i * (ButtonWidth + buttonGap), buttonTop, ButtonWidth, ButtonHeight);
}

void TfmAccounting::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    // FormActivate runs on the first show only; later shows, after hiding, leave the cursor and
    // the date box alone.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TfmAccounting::FormActivate()
{
    Closing = false;
    // The last row in Intraday order is the latest transaction; an empty table leaves the date box
    // blank.
    dbNoteringar->last();
    edDatum->setText(dbNoteringar->isEmpty() ? QString() : core::formatDate(dbNoteringar->fieldByName(Date).asDate()));
    m_focus.now(btnLaggTill);
}

void TfmAccounting::setBoxesEnabled(bool enabled)
{
    // A box that loses the focus by being closed is not left by the user: its exit must not
    // act on the row the cursor has moved to. Closed from the last, the focus skips the others.
    m_closingBoxes = !enabled;
    for (QWidget* box : std::initializer_list<QWidget*>{dbedSumma, dbedGrupp, dbedNotering, edDatum})
        box->setEnabled(enabled);
    m_closingBoxes = false;
}

void TfmAccounting::commitEdits()
{
    // The date box is not in the list: it is unbound and written only by edDatumExit().
    for (widgets::DbEdit* box : {dbedNotering, dbedGrupp, dbedSumma})
        box->commit();
}

void TfmAccounting::dbNoteringarAfterScroll()
{
    // Closing the boxes here, with m_closingBoxes set, keeps their exit handlers off the row just
    // moved to.
    setBoxesEnabled(false);
    // Moving off the new part ends a split: no later entry may take its amount off the
    // split row.
    Splitting = false;
}

// Setting the master again makes the name box follow a Group value that is typed but not yet
// posted.
void TfmAccounting::showGroupName() { dbGrupper3->setMaster(*dbNoteringar, Group, QStringLiteral("No")); }

bool TfmAccounting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The date box is checked first; a key it does not take still reaches the checks below and
        // then the base filter.
        if (watched == edDatum && edDatumKeyPress(key))
            return true;
        if (watched == dbedGrupp && key->key() == Qt::Key_F10) {
            dbedGruppKeyDown(key);
            return true;
        }
        // Enter stores the box's text before it is left: a group that is not a number is 0.
        if (watched == dbedGrupp && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            bool isNumber = false;
            dbedGrupp->text().trimmed().toInt(&isNumber);
            if (!isNumber)
                dbedGrupp->setText(QStringLiteral("0"));
        }
    }
    return widgets::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the entry

void TfmAccounting::btnLaggTillClick()
{
    // Pending edits are written first, so the date read below is the one the user typed.
    commitEdits();
    data::Table& t = *dbNoteringar;
    // A row being appended to an empty table still counts, so its date carries over to the next
    // entry.
    const bool hasRow = !t.isEmpty() || t.isEditing();
    const core::Date date =
        hasRow && !t.fieldByName(Date).isNull() ? t.fieldByName(Date).asDate() : core::Date::today();
    try {
        // append() returning false means no row was added; the boxes stay closed.
        if (!t.append())
            return;
        setBoxesEnabled(true);
        edDatum->setText(core::formatDate(date));
        t.fieldByName(Date).setDate(date);
    } catch (const data::Abort&) {
        return;
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return;
    }
    m_focus.now(edDatum);
}

bool TfmAccounting::edDatumKeyPress(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed != QLatin1String("+") && typed != QLatin1String("-"))
        return false;
    // While the box holds six characters or fewer, "+" and "-" are still typed into it; from seven
    // on they step the date.
    if (edDatum->text().length() <= 6)
        return false;  // typed as a character: "-" also separates the parts of a date
    data::Table& t = *dbNoteringar;
    std::optional<core::Date> date;
    // While a row is being edited its stored date is stepped; otherwise the box text is parsed,
    // and a box that does not parse swallows the key.
    if (t.isEditing() && !t.fieldByName(Date).isNull())
        date = t.fieldByName(Date).asDate();
    else
        date = core::parseDate(edDatum->text());
    if (!date)
        return true;
    // Example: "+" on a row dated D writes D + 1 to the row and to the box; the key is consumed
    // either way.
    const core::Date moved = date->addDays(typed == QLatin1String("+") ? 1 : -1);
    try {
        widgets::beginEditing(t);
        t.fieldByName(Date).setDate(moved);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return true;
    }
    edDatum->setText(core::formatDate(moved));
    return true;
}

void TfmAccounting::edDatumExit()
{
    if (Closing || m_closingBoxes)
        return;
    // A text that does not parse empties the box and asks the focus back, so no row gets an
    // invalid date.
    const std::optional<core::Date> date = core::parseDate(edDatum->text());
    if (!date) {
        edDatum->clear();
        m_focus.request(edDatum);
        return;
    }
    try {
        data::Table& t = *dbNoteringar;
        widgets::beginEditing(t);
        t.fieldByName(Date).setDate(*date);
        // Only a new row gets a number: when the date holds 1, 2 and 4, it gets 5. A row opened by
        // "Edit" keeps its number, even under a new date.
        if (!EditingExisting)
            t.fieldByName(IntraDay).setInt(LastIntraDay(*date) + 1);
    } catch (const data::EngineError&) {
        platform::messages().plain(QStringLiteral("Unexpexted error (intraday error)"));
        edDatum->clear();
    }
    // EditingExisting is reset here, so only the first exit after "Edit" skips numbering.
    setBoxesEnabled(true);
    EditingExisting = false;
    m_focus.request(dbedNotering);
}

int TfmAccounting::LastIntraDay(core::Date date)
{
    // The highest number of the date: the last row in the index's order of entry is not
    // always it (a split gives the new part the number after the split row).
    data::Table& t = *dbNoter;
    // findKey on the Date index puts the cursor on the first row of the date; a date with no rows
    // gives 0, so its first transaction gets 1.
    if (!t.findKey({data::Value(date)}))
        return 0;
    std::int64_t last = 0;
    // The walk stops at the end of the table, at an undated row or at the first row of another
    // date.
    for (; !t.eof() && !t.fieldByName(Date).isNull() && t.fieldByName(Date).asDate() == date; t.next())
        last = std::max(last, t.fieldByName(IntraDay).asInt());
    return int(last);
}

void TfmAccounting::dbedGruppExit()
{
    if (Closing || m_closingBoxes)
        return;
    bool isNumber = false;
    // Trimmed, so " 7 " counts as the number 7.
    dbedGrupp->text().trimmed().toInt(&isNumber);
    try {
        if (isNumber) {
            // A number is written into the row as typed; anything else is replaced by group 0 and
            // the box is refreshed from the field.
            dbedGrupp->commit();
        } else {
            widgets::beginEditing(*dbNoteringar);
            dbNoteringar->fieldByName(Group).setInt(0);
            dbedGrupp->showField();
        }
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return;
    }
    // The group is read back from the box, so a replaced entry is checked as 0.
    if (!GroupExists(dbedGrupp->text().trimmed().toInt())) {
        platform::messages().plain(QStringLiteral("No such group!"));
        // A missing group opens the picker modally; the exit continues only after the picker
        // closes.
        showPicker(true);
        m_focus.request(dbedSumma);
    }
    // The picker may have changed the group.
    ApplyGroupType(dbedGrupp->text().trimmed().toInt());
    showGroupName();
}

bool TfmAccounting::GroupExists(int groupNumber)
{
    // fmGetGroup answers when it is set; otherwise Groups is queried for the number in this
    // window's session.
    if (fmGetGroup)
        return fmGetGroup->groupExists(groupNumber);
    data::Query q(*m_session);
    q.setSql(QStringList{"SELECT No FROM Groups WHERE No = :No"});
    q.setParam(QStringLiteral("No"), data::Value(groupNumber));
    q.open();
    return !q.isEmpty();
}

void TfmAccounting::ApplyGroupType(int groupNumber)
{
    try {
        // The row is put into editing before the lookup, so the code can be written into it; a
        // group that is not found leaves the row in editing.
        widgets::beginEditing(*dbNoteringar);
        data::Query group(*m_session);
        group.setSql(QStringList{"SELECT Type FROM Groups WHERE No = :No"});
        group.setParam(QStringLiteral("No"), data::Value(groupNumber));
        group.open();
        if (group.isEmpty())
            return;
        // Balance-sheet groups have no code: a code the row already has stays.
        const QString code = accounting::transactionTypeCode(group.fieldByName(Type).asString());
        if (!code.isEmpty())
            dbNoteringar->fieldByName(Type).setString(code);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmAccounting::dbedGruppKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F10)
        return;
    // Runs modally, like the picker a missing group opens; the amount box is next once it closes.
    showPicker(true);
    m_focus.request(dbedSumma);
}

void TfmAccounting::showPicker(bool modal)
{
    if (!fmGetGroup)
        return;
    // The handler is set on every opening, so a choice always lands in this window's
    // groupChosen().
    fmGetGroup->setChoiceHandler([this](const QString& groupNumber) { groupChosen(groupNumber); });
    QDialog& picker = fmGetGroup->pickerWindow();
    // From the group box the picker blocks until a choice is made; "Show groups" opens it modeless
    // beside the grid.
    if (modal) {
        picker.hide();  // shown without waiting before: a modal run needs a fresh show
        platform::execModal(picker);
    } else {
        picker.setModal(false);
        picker.show();
        picker.raise();
        picker.activateWindow();
    }
}

void TfmAccounting::groupChosen(const QString& groupNumber)
{
    try {
        // The Group box takes the number only while a transaction is being entered.
        if (dbNoteringar->isEditing()) {
            commitEdits();
            dbNoteringar->fieldByName(Group).setString(groupNumber);
            dbedGrupp->showField();
        }
        dbNoteringar->refresh();  // stores the transaction being entered
    } catch (const data::Abort&) {
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmAccounting::dbedSummaExit()
{
    if (Closing || m_closingBoxes)
        return;
    // commit() is false for an amount that is not a number; the box keeps the focus and the row
    // stays unposted.
    if (!dbedSumma->commit()) {
        m_focus.request(dbedSumma);  // an amount that is not a number: its message is shown
        return;
    }
    data::Table& t = *dbNoteringar;
    try {
        widgets::beginEditing(t);
        // A refused post returns with the boxes open, so the entry can be corrected.
        if (!t.post())
            return;
        if (Splitting) {
            Splitting = false;
            const core::Money newPart = t.fieldByName(Sum).asMoney();
            const data::Bookmark splitRow = SplitBookmark;
            // The bookmark is cleared before jumping, so no later entry can reach the split row
            // through it.
            SplitBookmark = data::Bookmark();
            if (t.gotoBookmark(splitRow)) {
                t.edit();
                // Example: a split row of 500 and a new part of 120 leave 380 on the split row, so
                // the two still add up to 500.
                t.fieldByName(Sum).setMoney(SplitOriginalSum - newPart);
                t.post();
            }
        }
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // Runs after a post and after a caught error too, closing the boxes and ending any split.
    dbNoteringarAfterScroll();
}

void TfmAccounting::btnAndraClick()
{
    data::Table& t = *dbNoteringar;
    if (t.isEmpty())
        return;
    // The date box shows the date of the row being changed, however the user came to it.
    if (!t.fieldByName(Date).isNull())
        edDatum->setText(core::formatDate(t.fieldByName(Date).asDate()));
    // Marks the row as existing, so leaving the date box keeps its running number.
    EditingExisting = true;
    setBoxesEnabled(true);
    m_focus.now(edDatum);
    // Editing starts after the boxes open and the focus moves to the date box.
    widgets::beginEditing(t);
}

void TfmAccounting::btnRaderaClick()
{
    data::Table& t = *dbNoteringar;
    // A row being appended can be removed even when no row is stored yet.
    if (t.isEmpty() && !t.isEditing())
        return;
    // Example: deleting number 2 of a date holding 1, 2 and 3 leaves 1 and 3; the next entry still
    // gets 4.
    t.remove();  // the other numbers of the date stay as they are
}

void TfmAccounting::btnVisaClick() { showPicker(false); }

void TfmAccounting::btnDelaClick()
{
    // Edits still in the boxes are written before the split row's values are read.
    commitEdits();
    data::Table& t = *dbNoteringar;
    if (t.isEmpty())
        return;
    try {
        t.checkBrowseMode();
        const data::Bookmark splitRow = t.bookmark();
        const bool dated = !t.fieldByName(Date).isNull();
        // Every value is read before ShiftIntraDays() moves the cursor away from the split row.
        const core::Date date = t.fieldByName(Date).asDate();
        const int n = int(t.fieldByName(IntraDay).asInt());
        const QString note = t.fieldByName(Note).asString();
        const core::Money original = t.fieldByName(Sum).asMoney();
        // Set before the shift too, because ShiftIntraDays() finds the split row through it.
        SplitBookmark = splitRow;
        if (dated)
            ShiftIntraDays(n, date);
        if (!t.append())
            return;
        if (dated)
            t.fieldByName(Date).setDate(date);
        t.fieldByName(IntraDay).setInt(n + 1);
        // The new part starts with the split row's text and ", ", and the cursor is put at its end
        // for the rest of the text.
        t.fieldByName(Note).setString(note + QStringLiteral(", "));
        Splitting = true;
        SplitBookmark = splitRow;
        // Kept for dbedSummaExit(), which sets the split row to this amount less the new part's.
        SplitOriginalSum = original;
        edDatum->setText(dated ? core::formatDate(date) : QString());
    } catch (const data::Abort&) {
        return;
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return;
    }
    // Both parts keep the date: the date box stays closed.
    for (QWidget* box : std::initializer_list<QWidget*>{dbedNotering, dbedGrupp, dbedSumma})
        box->setEnabled(true);
    m_focus.now(dbedNotering);
    dbedNotering->deselect();
    dbedNotering->end(false);
}

void TfmAccounting::ShiftIntraDays(int intraDay, core::Date date)
{
    // The rows after the split row within its date, collected first: raising a number moves
    // the row within the order being walked.
    data::Table& t = *dbNoteringar;
    // The bookmark is tried first; the key of date and number serves when the bookmark cannot be
    // reached, and nothing is shifted when neither finds the row.
    if (!t.gotoBookmark(SplitBookmark) && !t.findKey({data::Value(date), data::Value(intraDay)}))
        return;
    std::vector<data::Bookmark> later;
    for (t.next(); !t.eof() && !t.fieldByName(Date).isNull() && t.fieldByName(Date).asDate() == date; t.next())
        later.push_back(t.bookmark());
    // All the raises run in one session transaction and are committed together.
    data::Session::Transaction transaction(*m_session);
    for (const data::Bookmark& row : later) {
        t.gotoBookmark(row);
        t.edit();
        t.fieldByName(IntraDay).setInt(t.fieldByName(IntraDay).asInt() + 1);
        t.post();
    }
    transaction.commit();
}

void TfmAccounting::gdNoteringarCellClick()
{
    data::Table& t = *dbNoteringar;
    // The date box is unbound, so a click copies the clicked row's date into it.
    if (!t.isEmpty() && !t.fieldByName(Date).isNull())
        edDatum->setText(core::formatDate(t.fieldByName(Date).asDate()));
}

// ---------------------------------------------------------------- closing

void TfmAccounting::RemoveIncompleteNotes()
{
    data::Table& t = *dbNoteringar;
    // Moving the cursor also closes the boxes through dbNoteringarAfterScroll().
    t.first();  // stores the transaction being entered
    // One statement, with the result of walking every row: quick on a large cash book.
    data::Query remove(*m_session);
    remove.setSql(
        QStringList{"DELETE FROM Notes",
                    "WHERE Note IS NULL OR Note = '' OR COALESCE(\"Sum\", 0) = 0 OR COALESCE(\"Group\", 0) = 0"});
    remove.execute();
    // The refresh lets the table see the rows the statement removed.
    t.refresh();
}

void TfmAccounting::mnCsvExportClick()
{
    const auto period = widgets::askPeriod(this, QStringLiteral("Transactions to export"));
    // A cancelled period dialog exports nothing.
    if (!period)
        return;
    const exchange::Period dates{core::Date::fromQDate(period->first), core::Date::fromQDate(period->second)};
    widgets::exportCsv(this, QStringLiteral("transactions"), QStringLiteral("Transactions.csv"), 0,
                       [&](const QString& path, QChar separator, QString* error, const exchange::ProgressStep& step) {
                           // The export reads through this window's session.
                           return exchange::exportTransactions(*m_session, dates, path, separator, error, step);
                       });
}

void TfmAccounting::FormClose()
{
    // Set first, so the boxes losing the focus while the window closes do not run their exit
    // handlers.
    Closing = true;
    commitEdits();
    // Errors are shown but do not stop the closing; the tables are closed either way.
    try {
        RemoveIncompleteNotes();
    } catch (const data::Abort&) {
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // The grid lets go of the table first; dbGrupper3 closes before dbNoteringar, the table it is
    // linked to.
    gdNoteringar->clearDataSet();
    dbGrupper3->close();
    dbNoter->close();
    dbNoteringar->close();
}
