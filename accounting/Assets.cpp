/*
 * Runs the fixed-assets window: a grid and navigator over the Assets table, boxes bound to the
 * current row's own fields and to ten schedule years, and a calculation panel under them.
 * FormCreate opens the session and table, binds each box by field name and hooks afterScroll, so
 * the suggested yearly amount in Edit1 follows the current row. Each action that moves, adds,
 * stores or prints first runs commitEdits to push typed text into the row, then asks the table to
 * leave editing; a data::Abort from that keeps the user on the row. btnSaveClick writes the
 * schedule into the row and leaves it in editing until the next move, close or print.
 */
#include "accounting/Assets.h"

#include "accounting/Depreciation.h"
#include "accounting/YearBox.h"
#include "accounting/qrAssets1.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Field names shared by the grid columns, the bound boxes and the calculation code.
const QString StartValue = QStringLiteral("Start value");
const QString StartYear = QStringLiteral("Start year");
const QString Years = QStringLiteral("Years");

// Field names of schedule year n, for n from 1 to MaxScheduleYears; yearField(3) gives "Year 3".
QString yearField(int n) { return QStringLiteral("Year %1").arg(n); }
QString depreciationField(int n) { return QStringLiteral("Depreciation  year %1").arg(n); }  // two blanks
QString restField(int n) { return QStringLiteral("Rest year %1").arg(n); }

// Pixel layout: the grid and its navigator on top, the asset's boxes at the left under
// them, the schedule in two blocks of five years at the right, the calculation under the
// asset's boxes.
constexpr int ClientWidth = 660;
constexpr int ClientHeight = 560;
constexpr int GridHeight = 190;
// The boxes start 36 pixels under the grid, which leaves room for the navigator placed at
// GridHeight + 2 and 26 pixels high; EditsTop is 190 + 36 = 226.
constexpr int EditsTop = GridHeight + 36;
// Rows step 26 pixels while boxes are 21 high, so each pair of rows has a 5-pixel gap.
constexpr int RowStep = 26;
constexpr int RowHeight = 21;
constexpr int LabelLeft = 8;
constexpr int EditLeft = 90;
constexpr int ScheduleLeft = 380;
constexpr int ScheduleRowStep = 24;
constexpr int YearWidth = 50;
constexpr int MoneyWidth = 100;

}  // namespace

// The menu comes first, then the controls, then FormCreate, which needs every box built before it
// can bind them.
TfmAssets::TfmAssets(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmAssets"));
    setWindowTitle(QStringLiteral("Fixed assets"));
    setHelpTopic(QStringLiteral("IDH_Assets"));

    // "Back" stores the asset shown before closing, as FormCloseQuery does for any close.
    mnBack = menuBar()->addAction(QStringLiteral("Back"));
    mnBack->setObjectName(QStringLiteral("mnBack"));
    platform::connectCommand(mnBack, &QAction::triggered, this, &TfmAssets::mnBackClick);
    setEscapeCloses(true);  // as "Back" does
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmAssets::mnPrintClick);
    mnOneYear = menuBar()->addAction(QStringLiteral("One year values"));
    mnOneYear->setObjectName(QStringLiteral("mnOneYear"));
    platform::connectCommand(mnOneYear, &QAction::triggered, this, &TfmAssets::mnOneYearClick);
    mnHelp = addHelpItem();

    buildControls();
    FormCreate();
}

TfmAssets::~TfmAssets()
{
    // The grid and the boxes read the table; they go before it does.
    delete gdAssets;
    // findChildren searches recursively by default, so this also deletes DBEdit16 and DBEdit17,
    // which live in pnlCalc.
    for (widgets::DbEdit* box : findChildren<widgets::DbEdit*>())
        delete box;
}

void TfmAssets::buildControls()
{
    QWidget* p = panel();
    gdAssets = new widgets::DbGrid(p);
    gdAssets->setObjectName(QStringLiteral("gdAssets"));
    dbnAssets = new widgets::DbNavigator(p);
    dbnAssets->setObjectName(QStringLiteral("dbnAssets"));
    // New assets come from btnAdd, which commits the boxes and handles a refused append.
    dbnAssets->button(widgets::DbNavigator::Button::Insert)->hide();  // first, previous, next, last

    // Labels take fixed pixel geometry in the panel, one RowHeight high.
    auto label = [p](const QString& text, int x, int y, int width) {
        auto* l = new QLabel(text, p);
        l->setGeometry(x, y, width, RowHeight);
        return l;
    };
    auto edit = [](QWidget* parent, const char* name, int x, int y, int width) {
        auto* box = new widgets::DbEdit(parent);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(x, y, width, RowHeight);
        return box;
    };

    // The asset's own boxes, in tab order.
    const struct {
        widgets::DbEdit** box;
        const char* name;
        const char* caption;
        int width;
    } own[] = {{&DBEdit11, "DBEdit11", "ID", 130},
               {&DBEdit12, "DBEdit12", "Description", 270},
               {&DBEdit13, "DBEdit13", "Start year", YearWidth},
               {&DBEdit15, "DBEdit15", "Years", 40},
               {&DBEdit14, "DBEdit14", "Start value", MoneyWidth}};
    // y moves down one RowStep per box; after the five boxes it is 226 + 5 * 26 = 356, so the
    // buttons sit at 360.
    int y = EditsTop;
    for (const auto& o : own) {
        // The caption fills the space left of the boxes: 90 - 8 - 4 = 78 pixels.
        label(QLatin1String(o.caption), LabelLeft, y, EditLeft - LabelLeft - 4);
        *o.box = edit(p, o.name, EditLeft, y, o.width);
        y += RowStep;
    }

    btnAdd = new QPushButton(QStringLiteral("Add"), p);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(EditLeft, y + 4, 75, 25);
    btnDelete = new QPushButton(QStringLiteral("Delete"), p);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setGeometry(EditLeft + 85, y + 4, 75, 25);

    // The schedule: the year boxes take the tab after the asset's boxes; depreciation and
    // rest are reached by clicking.
    widgets::DbEdit** years[] = {&DBEdit19, &DBEdit20, &DBEdit21, &DBEdit22, &DBEdit23,
                                 &DBEdit24, &DBEdit25, &DBEdit26, &DBEdit27, &DBEdit28};
    widgets::DbEdit** depreciations[] = {&DBEdit1,  &DBEdit2,  &DBEdit3,  &DBEdit4,  &DBEdit5,
                                         &DBEdit29, &DBEdit30, &DBEdit31, &DBEdit32, &DBEdit33};
    widgets::DbEdit** rests[] = {&DBEdit6,  &DBEdit7,  &DBEdit8,  &DBEdit9,  &DBEdit10,
                                 &DBEdit34, &DBEdit35, &DBEdit36, &DBEdit37, &DBEdit38};
    // These numbers mirror the pointer arrays, so each box's object name matches its member; index
    // n is schedule year n + 1, so n = 5 gives DBEdit24, DBEdit29 and DBEdit34 for year 6.
    const int yearNumbers[] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    const int depreciationNumbers[] = {1, 2, 3, 4, 5, 29, 30, 31, 32, 33};
    const int restNumbers[] = {6, 7, 8, 9, 10, 34, 35, 36, 37, 38};
    // Columns follow each other with 8-pixel gaps: depreciation at 380 + 50 + 8 = 438, rest at 438
    // + 100 + 8 = 546, ending at 646 inside the 660-pixel client.
    const int depreciationLeft = ScheduleLeft + YearWidth + 8;
    const int restLeft = depreciationLeft + MoneyWidth + 8;
    for (int block = 0; block < 2; ++block) {
        // A block is six rows, a caption row and five years, so block 1 starts at 226 + 6 * 24 =
        // 370.
        const int top = EditsTop + block * 6 * ScheduleRowStep;
        label(QStringLiteral("Year"), ScheduleLeft, top, YearWidth);
        label(QStringLiteral("Depreciation"), depreciationLeft, top, MoneyWidth);
        label(QStringLiteral("Rest value"), restLeft, top, MoneyWidth);
        for (int i = 0; i < 5; ++i) {
            // block 0 holds years 1 to 5 and block 1 years 6 to 10.
            const int n = block * 5 + i;
            const int rowTop = top + (i + 1) * ScheduleRowStep;
            const QByteArray yearName = "DBEdit" + QByteArray::number(yearNumbers[n]);
            const QByteArray depreciationName = "DBEdit" + QByteArray::number(depreciationNumbers[n]);
            const QByteArray restName = "DBEdit" + QByteArray::number(restNumbers[n]);
            *years[n] = m_yearEdits[n] = edit(p, yearName.constData(), ScheduleLeft, rowTop, YearWidth);
            *depreciations[n] = m_depreciationEdits[n] =
                edit(p, depreciationName.constData(), depreciationLeft, rowTop, MoneyWidth);
            *rests[n] = m_restEdits[n] = edit(p, restName.constData(), restLeft, rowTop, MoneyWidth);
            // Click focus keeps the computed depreciation and rest boxes out of the tab chain, so
            // Tab goes from year box to year box.
            m_depreciationEdits[n]->setFocusPolicy(Qt::ClickFocus);
            m_restEdits[n]->setFocusPolicy(Qt::ClickFocus);
        }
    }

    pnlCalc = new QGroupBox(QStringLiteral("Calculation"), p);
    pnlCalc->setObjectName(QStringLiteral("pnlCalc"));
    // The panel starts at 356 + 44 = 400, is 560 - 400 - 8 = 152 high and 380 - 16 = 364 wide,
    // stopping short of the schedule.
    const int calcTop = y + 44;
    pnlCalc->setGeometry(LabelLeft, calcTop, ScheduleLeft - 2 * LabelLeft, ClientHeight - calcTop - 8);
    const struct {
        const char* caption;
        int top;
    } calcRows[] = {
        {"Start value", 24}, {"Depreciation schedule (years)", 24 + RowStep}, {"Depreciation", 24 + 2 * RowStep}};
    for (const auto& row : calcRows) {
        auto* l = new QLabel(QLatin1String(row.caption), pnlCalc);
        l->setGeometry(8, row.top, 190, RowHeight);
    }
    // DBEdit16 and DBEdit17 are bound in FormCreate to the same Start value and Years fields as
    // DBEdit14 and DBEdit15, so both pairs show one row's values.
    DBEdit16 = edit(pnlCalc, "DBEdit16", 200, calcRows[0].top, MoneyWidth);
    DBEdit17 = edit(pnlCalc, "DBEdit17", 200, calcRows[1].top, 40);
    // Edit1 is not bound to the table; dbAssetsAfterScroll fills it.
    Edit1 = new QLineEdit(pnlCalc);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setGeometry(200, calcRows[2].top, MoneyWidth, RowHeight);
    btnSave = new QPushButton(QStringLiteral("Save this depreciation"), pnlCalc);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(8, calcRows[2].top + RowStep + 6, 190, 25);

    // Keeps these buttons from being made the form's default button.
    for (QPushButton* b : {btnAdd, btnDelete, btnSave})
        b->setAutoDefault(false);
    platform::connectCommand(btnAdd, &QPushButton::clicked, this, &TfmAssets::btnAddClick);
    platform::connectCommand(btnDelete, &QPushButton::clicked, this, &TfmAssets::btnDeleteClick);
    platform::connectCommand(btnSave, &QPushButton::clicked, this, &TfmAssets::btnSaveClick);
}

void TfmAssets::FormCreate()
{
    setClientSize(ClientWidth, ClientHeight);
    gdAssets->setGeometry(0, 0, ClientWidth, GridHeight);
    // The navigator shows four buttons of 28 pixels each, since Insert is hidden.
    dbnAssets->setGeometry(0, GridHeight + 2, 4 * 28, 26);

    // The table is opened before any box or the grid is bound to it.
    sAssets = std::make_unique<data::Session>(QStringLiteral("sAssets"), core::startupValues().dataFolder);
    dbAssets = std::make_unique<data::Table>(*sAssets, QStringLiteral("Assets"));
    // Each row change recomputes the suggestion in Edit1.
    dbAssets->afterScroll = [this](data::Table&) { dbAssetsAfterScroll(); };
    dbAssets->open();

    // The grid shows four columns, with Start value 90 pixels wide.
    gdAssets->setDataSet(*dbAssets,
                         {{QStringLiteral("ID")}, {QStringLiteral("Description")}, {StartYear}, {StartValue, {}, 90}});
    dbnAssets->bind(*dbAssets);
    // A navigator move that cannot store the asset being edited ends there.
    dbnAssets->beforeAction = [this](widgets::DbNavigator::Button) {
        commitEdits();
        try {
            dbAssets->checkBrowseMode();
        } catch (const data::Abort&) {
            return false;
        }
        return true;
    };
    // Start value and Years appear twice, once among the asset's boxes and once in the calculation
    // panel.
    const std::pair<widgets::DbEdit*, QString> own[] = {{DBEdit11, QStringLiteral("ID")},
                                                        {DBEdit12, QStringLiteral("Description")},
                                                        {DBEdit13, StartYear},
                                                        {DBEdit15, Years},
                                                        {DBEdit14, StartValue},
                                                        {DBEdit16, StartValue},
                                                        {DBEdit17, Years}};
    for (const auto& [box, field] : own)
        box->bind(*dbAssets, field);
    // yearEdit(n) reads index n - 1, so n runs from 1 as the field names do.
    for (int n = 1; n <= accounting::MaxScheduleYears; ++n) {
        yearEdit(n)->bind(*dbAssets, yearField(n));
        depreciationEdit(n)->bind(*dbAssets, depreciationField(n));
        restEdit(n)->bind(*dbAssets, restField(n));
    }
    DBEdit13->setValidator(accounting::fourDigitYearValidator(DBEdit13));
    // Called once by hand so Edit1 is filled for the first row before any scroll happens.
    dbAssetsAfterScroll();
}

// Copies the text of every bound box into the current row; callers run this before storing, moving
// or appending so unfinished typing is not lost.
void TfmAssets::commitEdits()
{
    for (widgets::DbEdit* box : findChildren<widgets::DbEdit*>())
        box->commit();
}

void TfmAssets::dbAssetsAfterScroll()
{
    // A freshly appended row counts even when the table has no stored rows yet.
    const bool hasRow = !dbAssets->isEmpty() || dbAssets->isEditing();
    const core::Money start = hasRow ? dbAssets->fieldByName(StartValue).asMoney() : core::Money();
    const int years = hasRow ? int(dbAssets->fieldByName(Years).asInt()) : 0;
    // Only a positive start value with at least one year gets a suggestion; otherwise the box is
    // emptied so no figure from the previous row stays.
    if (start > core::Money() && years > 0)
        Edit1->setText(core::formatCurrency(accounting::yearlyDepreciation(start, years)));
    else
        Edit1->clear();
}

// Edit1 is cleared because the new row has no values yet, and the boxes are committed so typing
// goes into the row being left, not the new one.
void TfmAssets::btnAddClick()
{
    Edit1->clear();
    commitEdits();
    try {
        // A refused append, returned as false or thrown as Abort, leaves focus where it was.
        if (!dbAssets->append())
            return;
    } catch (const data::Abort&) {
        return;
    }
    DBEdit11->setFocus();
}

void TfmAssets::btnDeleteClick()
{
    // The question comes before the emptiness check, so it is asked even with nothing to delete.
    if (!platform::messages().confirm(QStringLiteral("Delete this item?")))
        return;
    if (dbAssets->isEmpty() && !dbAssets->isEditing())
        return;
    dbAssets->remove();
}

// Puts the row into editing and empties all thirty schedule fields, so a shorter schedule keeps
// none of a longer one: a switch from eight years to five clears years 6 to 8.
void TfmAssets::ClearSchedule()
{
    widgets::beginEditing(*dbAssets);
    for (int n = 1; n <= accounting::MaxScheduleYears; ++n) {
        dbAssets->fieldByName(yearField(n)).clear();
        dbAssets->fieldByName(depreciationField(n)).clear();
        dbAssets->fieldByName(restField(n)).clear();
    }
}

void TfmAssets::btnSaveClick()
{
    commitEdits();
    // With no stored row and none being added there is no row to write into.
    if (dbAssets->isEmpty() && !dbAssets->isEditing())
        return;
    ClearSchedule();
    data::Table& t = *dbAssets;
    const int years = int(t.fieldByName(Years).asInt());
    const auto schedule = accounting::depreciationSchedule(t.fieldByName(StartValue).asMoney(),
                                                           int(t.fieldByName(StartYear).asInt()), years);
    // Entry i of the schedule goes to year i + 1.
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const int n = int(i) + 1;
        t.fieldByName(yearField(n)).setInt(schedule[i].year);
        t.fieldByName(depreciationField(n)).setMoney(schedule[i].depreciation);
        t.fieldByName(restField(n)).setMoney(schedule[i].rest);
    }
    // The row stays in editing: the next move, "Back" or a print stores it.
}

// Commits the boxes, then leaves editing; an Abort returns false without a message, an engine
// error is shown and also returns false. Closing and printing both depend on it.
bool TfmAssets::storeCurrentAsset()
{
    commitEdits();
    try {
        dbAssets->checkBrowseMode();  // a new asset nobody typed into is dropped
    } catch (const data::Abort&) {
        return false;
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return false;
    }
    return true;
}

// close runs FormCloseQuery, which stores the asset or keeps the window open.
void TfmAssets::mnBackClick() { close(); }

bool TfmAssets::FormCloseQuery() { return storeCurrentAsset(); }

void TfmAssets::FormClose()
{
    // The grid is detached before the table it reads is closed.
    gdAssets->clearDataSet();
    dbAssets->close();
}

void TfmAssets::mnPrintClick()
{
    // Nothing is printed when the current asset cannot be stored.
    if (!storeCurrentAsset())
        return;
    // The list reads the table from its first row; the window comes back to the asset it showed.
    const data::Bookmark shown = dbAssets->bookmark();
    {
        TfmqrAssets1 list;
        list.preview(*dbAssets);
    }
    // The return is skipped when no valid bookmark was taken.
    if (shown.isValid())
        dbAssets->gotoBookmark(shown);
}

void TfmAssets::mnOneYearClick()
{
    // The one-year window is shown only when it has been set.
    if (fmOneYear)
        platform::execModal(*fmOneYear);
}
