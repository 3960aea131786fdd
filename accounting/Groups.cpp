/*
 * Builds the groups window: a grid over the "Groups" table, with number and name boxes and a type
 * list above it and Add, Edit and Delete buttons below. FormCreate opens the window's own session
 * and table and binds the widgets to them. The boxes stay disabled until Add or Edit and are
 * disabled again whenever the table moves to another row. An event filter drives the focus steps:
 * entering the type list refills it for the number's first character, and leaving it writes the
 * choice to the table. Delete refuses a group that any transaction names, and closing removes
 * incomplete groups before the table closes.
 */
#include "accounting/Groups.h"
#include "core/Money.h"

#include "accounting/GroupTypes.h"
#include "accounting/qrGroupList.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/ExitWatcher.h"
#include "widgets/PostErrors.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace {

const QString No = QStringLiteral("No");
const QString Name = QStringLiteral("Name");
const QString Type = QStringLiteral("Type");

constexpr int BoxHeight = 21;
constexpr int ListHeight = 62;  // three types at a time
constexpr int ButtonHeight = 25;
constexpr int ButtonWidth = 75;

}  // namespace

TfmGroups::TfmGroups(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmGroups"));
    setWindowTitle(QStringLiteral("Groups"));
    setHelpTopic(QStringLiteral("IDH_Groupregister"));
    setHelpContext(42);
    mnAter = addBackItem(QStringLiteral("mnAter"));
    mnUtskrift = menuBar()->addAction(QStringLiteral("Print"));
    mnUtskrift->setObjectName(QStringLiteral("mnUtskrift"));
    platform::connectCommand(mnUtskrift, &QAction::triggered, this, &TfmGroups::mnUtskriftClick);
    mnHelp = addHelpItem();

    // Created in tab order.
    dbedNummer = new widgets::DbEdit(panel());
    dbedNummer->setObjectName(QStringLiteral("dbedNummer"));
    dbedNamn = new widgets::DbEdit(panel());
    dbedNamn->setObjectName(QStringLiteral("dbedNamn"));
    // The filter watches the name box only for focus-in, to run dbedNamnEnter.
    dbedNamn->installEventFilter(this);
    LBoxTypes = new QListWidget(panel());
    LBoxTypes->setObjectName(QStringLiteral("LBoxTypes"));
    // The filter watches the list for focus-in, which refills it, and for Return or Enter, which
    // moves on to the next control.
    LBoxTypes->installEventFilter(this);
    // Leaving the list writes the chosen type into the current row.
    widgets::onExit(LBoxTypes, [this] { LBoxTypesExit(); });
    gdGroups = new widgets::DbGrid(panel());
    gdGroups->setObjectName(QStringLiteral("gdGroups"));
    gdGroups->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    gdGroups->setFitColumns(true);

    auto button = [this](const char* name, const QString& caption, const QString& hint, void (TfmGroups::*handler)()) {
        auto* b = new QPushButton(caption, panel());
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        platform::connectCommand(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnLaggTill =
        button("btnLaggTill", QStringLiteral("Add"), QStringLiteral("New group"), &TfmGroups::btnLaggTillClick);
    btnAndra = button("btnAndra", QStringLiteral("Edit"), QStringLiteral("Change group"), &TfmGroups::btnAndraClick);
    btnRadera = button("btnRadera", QStringLiteral("Delete"), QStringLiteral("Delete marked group"),
                       &TfmGroups::btnRaderaClick);

    // Runs last because it binds the boxes and grid made above to the table and lays them out.
    FormCreate();
}

TfmGroups::~TfmGroups()
{
    // The grid and the boxes read the table; they go before it does.
    delete gdGroups;
    delete dbedNummer;
    delete dbedNamn;
}

void TfmGroups::FormCreate()
{
    // The window has its own session on the data folder, shared by the table and by the in-use
    // query.
    m_session = std::make_unique<data::Session>(QStringLiteral("sGroups"), core::startupValues().dataFolder);
    dbGroups = std::make_unique<data::Table>(*m_session, QStringLiteral("Groups"));
    dbGroups->setIndexName(QString());  // by number
    // Any move to another row disables the boxes again, so changing a group needs a fresh Add or
    // Edit.
    dbGroups->afterScroll = [this](data::Table&) { dbGroupsAfterScroll(); };
    // The two messages cover a number already in use and a missing number. Afterwards the number
    // is emptied and shown, and the boxes reopen with focus on the number so it can be retyped.
    widgets::handlePostErrors(*dbGroups, QStringLiteral("This number is already in use!"),
                              QStringLiteral("You must supply a number!"), [this] {
                                  dbGroups->fieldByName(No).clear();
                                  dbedNummer->showField();
                                  setInputsEnabled(true);
                                  m_focus.now(dbedNummer);
                              });
    dbGroups->open();

    gdGroups->setDataSet(*dbGroups, {{No, {}, 60}, {Name, {}, 300}, {Type, {}, 200}});
    dbedNummer->bind(*dbGroups, No);
    dbedNamn->bind(*dbGroups, Name);
    // All eleven types show until the list is entered, when LBoxTypesEnter narrows them.
    LBoxTypes->addItems(accounting::groupTypes());
    setInputsEnabled(false);
    layOut();
}

void TfmGroups::layOut()
{
    // Top left, as wide as the screen and two thirds of the usable height.
    const platform::ScreenSize screen = platform::screenSize();
    const int width = std::max(screen.width, 640);
    // The height is two thirds of the usable height less the menu bar, and at least 300. For
    // example, a usable height of 900 with a 20-pixel menu bar gives 600 - 20 = 580.
    const int height = std::max(screen.usableHeight * 2 / 3 - menuBar()->sizeHint().height(), 300);
    setClientSize(width, height);
    move(0, 0);

    // The inputs above the grid, the buttons below it, the room left spread evenly.
    const int gridHeight = height * 2 / 3;
    // The space the list, grid and buttons leave is split into four equal gaps, each at least 2.
    // For example, height 580 gives a grid of 386 and gaps of (580 - 386 - 62 - 25) / 4 = 26.
    const int gap = std::max((height - gridHeight - ListHeight - ButtonHeight) / 4, 2);
    const int inputTop = gap;
    const int gridTop = inputTop + ListHeight + gap;
    const int buttonTop = gridTop + gridHeight + gap;
    gdGroups->setGeometry(0, gridTop, width, gridHeight);

    // The width splits into three equal cells: each holds one input above and one button below.
    const int cell = width / 3;
    const struct {
        const char* label;
        QWidget* box;
        int boxWidth;
        int boxHeight;
    } inputs[] = {{"No:", dbedNummer, 80, BoxHeight},
                  {"Name:", dbedNamn, std::min(cell - 60, 300), BoxHeight},
                  {"Type:", LBoxTypes, std::min(cell - 60, 200), ListHeight}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QLatin1String(inputs[i].label), panel());
        // The 45-wide label, a 5-pixel gap and the box are centred together in their cell. For
        // example, a cell of 213 and the 80-wide number box give left = (213 - 80 - 50) / 2 = 41.
        const int left = i * cell + (cell - inputs[i].boxWidth - 50) / 2;
        label->setGeometry(left, inputTop, 45, BoxHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        inputs[i].box->setGeometry(left + 50, inputTop, inputs[i].boxWidth, inputs[i].boxHeight);
    }
    QPushButton* const buttons[] = {btnLaggTill, btnAndra, btnRadera};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(i * cell + (cell - ButtonWidth) / 2, buttonTop, ButtonWidth, ButtonHeight);
}

void TfmGroups::setInputsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dbedNummer, dbedNamn, LBoxTypes})
        w->setEnabled(enabled);
}

void TfmGroups::commitEdits()
{
    // Called before every action that stores, moves or deletes the current row, and before
    // closing.
    dbedNummer->commit();
    dbedNamn->commit();
}

void TfmGroups::dbGroupsAfterScroll() { setInputsEnabled(false); }

bool TfmGroups::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbedNamn && event->type() == QEvent::FocusIn)
        dbedNamnEnter();
    if (watched == LBoxTypes) {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus returning from a popup or from window activation is not an entry, so the list
            // is not refilled and the user's choice stays.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                LBoxTypesEnter();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {  // LBoxTypesKeyPress
                // The key is consumed, so the list never sees it; focus moves on as it would with
                // Tab.
                focusNextChild();
                return true;
            }
        }
    }
    return widgets::Form::eventFilter(watched, event);
}

void TfmGroups::dbedNamnEnter()
{
    if (dbedNummer->text().isEmpty())
        m_focus.request(dbedNummer);
}

void TfmGroups::LBoxTypesEnter()
{
    // The list is refilled from the trimmed number each time it is entered, and the first offered
    // type is preselected. For example, number "210" offers the three liability types with
    // "Current liabilities" selected.
    LBoxTypes->clear();
    LBoxTypes->addItems(accounting::typesOfferedFor(dbedNummer->text().trimmed()));
    LBoxTypes->setCurrentRow(0);
}

void TfmGroups::LBoxTypesExit()
{
    // With no item chosen, the row is left as it is.
    if (!LBoxTypes->currentItem())
        return;
    try {
        // Puts the table into editing before the type is written; engine and money errors are
        // caught here and shown as messages.
        widgets::beginEditing(*dbGroups);
        dbGroups->fieldByName(Type).setString(LBoxTypes->currentItem()->text());
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmGroups::btnLaggTillClick()
{
    commitEdits();
    try {
        if (!dbGroups->append())
            return;  // the group being edited could not be stored; its message is shown
    } catch (const data::Abort&) {
        return;
    }
    // Only once the new row exists are the boxes opened, with focus on the number.
    setInputsEnabled(true);
    m_focus.now(dbedNummer);
}

void TfmGroups::btnAndraClick()
{
    setInputsEnabled(true);
    m_focus.now(dbedNummer);
}

std::optional<std::int64_t> TfmGroups::storedNumber()
{
    // A row being inserted has no stored copy, and without a valid bookmark there is no row to
    // read back.
    if (dbGroups->state() == data::DataSet::State::Insert || !dbGroups->bookmark().isValid())
        return std::nullopt;
    // Reads the row as stored, not as edited, so a retyped number still yields the number on
    // record. For example, group 40 retyped as 41 gives 40 here.
    const std::vector<data::DataSet::StoredRow> rows = dbGroups->readRows({dbGroups->bookmark()});
    if (rows.empty())
        return std::nullopt;
    const data::StoredRowView row(*dbGroups, rows.front().values);
    const data::FieldRef number = row.fieldByName(No);
    if (number.isNull())
        return std::nullopt;
    return number.asInt();
}

bool TfmGroups::GroupInUse(std::int64_t groupNumber)
{
    data::Query used(*m_session);
    // One matching transaction is enough to answer, hence LIMIT 1; the number is bound as a
    // parameter.
    used.setSql(QStringList{"SELECT 1 AS Used FROM Notes", "WHERE \"Group\" = :No LIMIT 1"});
    used.setParam(QStringLiteral("No"), data::Value(groupNumber));
    used.open();
    return !used.isEmpty();
}

void TfmGroups::btnRaderaClick()
{
    commitEdits();
    // There is nothing to delete when the table is empty and no row is being added.
    if (dbGroups->isEmpty() && !dbGroups->isEditing())
        return;
    // The number as typed and, for a group being changed, the number its transactions carry.
    std::vector<std::int64_t> numbers;
    // Both numbers are checked, so a group with transactions under either its typed or its stored
    // number is refused. For example, 41 typed over stored 40 checks 41, then 40.
    if (!dbGroups->fieldByName(No).isNull())
        numbers.push_back(dbGroups->fieldByName(No).asInt());
    if (const auto stored = storedNumber())
        numbers.push_back(*stored);
    for (std::int64_t number : numbers) {
        if (GroupInUse(number)) {
            platform::messages().plain(QStringLiteral("The group is in use and cannot be deleted."));
            // The group stays as its transactions know it: a number typed before Delete is not
            // stored later as a renumbering, and the next keys do not land in its boxes.
            dbGroups->cancel();
            setInputsEnabled(false);
            m_focus.now(gdGroups);
            return;
        }
    }
    // Reached only when no checked number is in use.
    dbGroups->remove();
}

void TfmGroups::mnUtskriftClick()
{
    commitEdits();
    try {
        // The edited group must be stored first; an Abort stops the printout.
        dbGroups->checkBrowseMode();
    } catch (const data::Abort&) {
        return;
    }
    // The report is given this same table, so the current group is remembered and returned to
    // afterwards.
    const data::Bookmark here = dbGroups->bookmark();
    {
        // The report lives only in this block, so it is gone before the table is moved back.
        TfmqrGrouplist list(*dbGroups);
        list.preview();
    }
    if (here.isValid())
        dbGroups->gotoBookmark(here);
}

bool TfmGroups::FormCloseQuery()
{
    commitEdits();
    try {
        dbGroups->checkBrowseMode();
    } catch (const data::Abort&) {
        return false;
    }
    return true;
}

void TfmGroups::RemoveIncompleteGroups()
{
    data::Table& t = *dbGroups;
    t.first();
    while (!t.eof()) {
        // A group is incomplete with no number, number 0, an empty name or an empty type. For
        // example, a group added and left with only its number is removed here.
        const bool incomplete = t.fieldByName(No).isNull() || t.fieldByName(No).asInt() == 0
            || t.fieldByName(Name).asString().isEmpty() || t.fieldByName(Type).asString().isEmpty();
        if (incomplete)
            t.remove();  // the walk goes on with the group after it
        else
            t.next();
    }
}

void TfmGroups::FormClose()
{
    try {
        // Errors while removing are shown, and the grid and table are still detached and closed
        // after them.
        RemoveIncompleteGroups();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // The grid lets go of the table before the table closes.
    gdGroups->clearDataSet();
    dbGroups->close();
}
