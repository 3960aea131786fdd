/*
 * Edits the Products register: a grid over the whole table, an edit panel under it bound to the
 * current row, and menus to print, reset sales statistics and exchange CSV. The constructor builds
 * menus and widgets, then FormCreate sizes the window, opens a session holding the table password,
 * opens the table and binds grid and edit boxes. Before an action that sorts, appends, resets or
 * closes, commitEdits pushes typed text into the table, and a data::Abort from a failed store ends
 * that action. On close, blank products are deleted and the table password is removed again.
 */
#include "registers/Artreg.h"
#include "registers/RegisterCsvCommands.h"

#include "core/Date.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "registers/ArtUt.h"
#include "registers/SalesStatistics.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/PostErrors.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

const QString Code = QStringLiteral("Code");
const QString Description = QStringLiteral("Description");

const QString ResetQuestion =
    QStringLiteral("This adds \"Periods sales\" to \"Total sales\" and resets \"Periods sales\".\n\r"
                   "All products are reset!\n\rContinue?");

// Fixed size of the edit panel; FormCreate centres it under the grid and keeps the window at least
// this wide and 200 higher.
constexpr int PanelWidth = 560;
constexpr int PanelHeight = 170;

}  // namespace

TfmArtReg::TfmArtReg(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmArtReg"));
    setWindowTitle(QStringLiteral("Products"));
    setHelpTopic(QStringLiteral("IDH_Products"));
    setHelpContext(35);

    mnBack = addBackItem();
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmArtReg::mnPrintClick);
    mnStatistics = menuBar()->addAction(QStringLiteral("Reset Statistics"));
    mnStatistics->setObjectName(QStringLiteral("mnStatistics"));
    platform::connectCommand(mnStatistics, &QAction::triggered, this, &TfmArtReg::mnStatisticsClick);
    mnHelp = addHelpItem();

    gdArtReg = new widgets::DbGrid(panel());
    gdArtReg->setObjectName(QStringLiteral("gdArtReg"));
    gdArtReg->setToolTip(QStringLiteral("Click on the title to sort"));
    gdArtReg->setFitColumns(true);
    platform::connectCommand(gdArtReg, &widgets::DbGrid::titleClick, this, &TfmArtReg::gdArtRegTitleClick);
    buildPanel();
    FormCreate();
}

// Done here because the table and session members are destroyed after this body, before the base
// would delete its child widgets.
TfmArtReg::~TfmArtReg()
{
    // The grid and the edit boxes read the table; they go before it does.
    delete gdArtReg;
    delete pnlEdit;
}

void TfmArtReg::buildPanel()
{
    pnlEdit = new QWidget(panel());
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    pnlEdit->setFixedSize(PanelWidth, PanelHeight);
    auto* grid = new QGridLayout(pnlEdit);
    // Each field takes two grid rows, the caption in row and the box in row + 1, so the calls use
    // rows 0, 2 and 4.
    auto edit = [this, grid](const char* name, const QString& caption, int row, int column, int width) {
        auto* box = new widgets::DbEdit(pnlEdit);
        box->setObjectName(QLatin1String(name));
        box->setFixedWidth(width);
        grid->addWidget(new QLabel(caption, pnlEdit), row, column);
        grid->addWidget(box, row + 1, column, Qt::AlignLeft);
        return box;
    };
    dbedCode = edit("dbedCode", QStringLiteral("Code"), 0, 0, 130);
    dbedDescription = edit("dbedDescription", QStringLiteral("Description"), 0, 1, 300);
    dbedUnit = edit("dbedUnit", QStringLiteral("Unit"), 2, 0, 60);
    dbedPrice = edit("dbedPrice", QStringLiteral("Price"), 2, 1, 100);
    dbedTotalSales = edit("dbedTotalSales", QStringLiteral("Total sales"), 4, 0, 100);
    dbedPeriodsSales = edit("dbedPeriodsSales", QStringLiteral("Periods sales"), 4, 1, 100);
    dbedRegistered = edit("dbedRegistered", QStringLiteral("Registrered"), 4, 2, 90);
    dbedLastInvoice = edit("dbedLastInvoice", QStringLiteral("Last invoice"), 4, 3, 90);
    // These three are read-only here: Registered is filled by beforePost and Total sales changes
    // through the statistics reset, while Periods sales stays editable.
    for (widgets::DbEdit* statistic : {dbedTotalSales, dbedRegistered, dbedLastInvoice})
        statistic->setEnabled(false);

    btnNy = new QPushButton(QStringLiteral("New"), pnlEdit);
    btnNy->setObjectName(QStringLiteral("btnNy"));
    btnNy->setToolTip(QStringLiteral("New product"));
    btnRadera = new QPushButton(QStringLiteral("Delete"), pnlEdit);
    btnRadera->setObjectName(QStringLiteral("btnRadera"));
    btnRadera->setToolTip(QStringLiteral("Delete the product"));
    // Off so that pressing Enter in an edit box does not press New or Delete.
    for (QPushButton* b : {btnNy, btnRadera})
        b->setAutoDefault(false);
    // Row 2, columns 2 and 3: beside the Unit and Price captions, over the Registered and Last
    // invoice captions in row 4.
    grid->addWidget(btnNy, 2, 2);
    grid->addWidget(btnRadera, 2, 3);
    platform::connectCommand(btnNy, &QPushButton::clicked, this, &TfmArtReg::btnNyClick);
    platform::connectCommand(btnRadera, &QPushButton::clicked, this, &TfmArtReg::btnRaderaClick);
}

void TfmArtReg::FormCreate()
{
    const platform::ScreenSize screen = platform::screenSize();
    // The window keeps 60 of the usable height free but is never smaller than 560 by 370; with
    // 1000 usable it is 940 high, the grid 940 - 170 - 12 = 758, and the panel starts 6 below it.
    const int width = std::max(screen.width, PanelWidth);
    const int height = std::max(screen.usableHeight - 60, PanelHeight + 200);
    setClientSize(width, height);
    move(0, 0);
    const int gridHeight = height - PanelHeight - 12;
    gdArtReg->setGeometry(0, 0, width, gridHeight);
    // Centred: on a 1280 wide screen the panel starts at (1280 - 560) / 2 = 360.
    pnlEdit->move((width - PanelWidth) / 2, gridHeight + 6);

    // The table password added here is removed in FormClose.
    sArtReg = std::make_unique<data::Session>(QStringLiteral("sArtReg"), core::startupValues().dataFolder);
    sArtReg->addTablePassword(QStringLiteral("Products"));
    dbArtReg = std::make_unique<data::Table>(*sArtReg, QStringLiteral("Products"));
    dbArtReg->setIndexName(Code);
    // Registered is stamped only while empty, so later edits keep the first date; returning true
    // lets the post go on.
    dbArtReg->beforePost = [](data::Table& t) {  // dbArtRegBeforePost
        if (t.fieldByName(QStringLiteral("Registered")).isNull())
            t.fieldByName(QStringLiteral("Registered")).setDate(core::Date::today());
        return true;
    };
    // On a duplicate or missing code the message is shown, the code is cleared and focus goes back
    // to it so another can be typed.
    widgets::handlePostErrors(*dbArtReg, QStringLiteral("Code already in use!"), QStringLiteral("Code must exist!"),
                              [this] {  // dbArtRegPostError
                                  dbArtReg->fieldByName(Code).clear();
                                  dbedCode->showField();
                                  dbedCode->setFocus();
                              });
    dbArtReg->open();
    // Placed by the menu's mnHelp entry; after an import the table is refreshed so the grid shows
    // the new rows.
    addRegisterCsvMenu(menuBar(), mnHelp, this, *sArtReg, exchange::Register::Products,
                       [this] { dbArtReg->refresh(); });

    gdArtReg->setDataSet(*dbArtReg,
                         {{Code, {}, 100},
                          {Description, {}, 300},
                          {QStringLiteral("Unit"), {}, 60},
                          {QStringLiteral("Price"), {}, 100}});
    const std::pair<widgets::DbEdit*, const char*> bindings[] = {{dbedCode, "Code"},
                                                                 {dbedDescription, "Description"},
                                                                 {dbedUnit, "Unit"},
                                                                 {dbedPrice, "Price"},
                                                                 {dbedTotalSales, "Total sales"},
                                                                 {dbedPeriodsSales, "Periods sales"},
                                                                 {dbedRegistered, "Registered"},
                                                                 {dbedLastInvoice, "Last invoice"}};
    for (const auto& [box, field] : bindings)
        box->bind(*dbArtReg, QLatin1String(field));
}

void TfmArtReg::commitEdits()
{
    // Pushes text still in each panel box into the current record, so a sort, append or close does
    // not lose what was typed.
    for (widgets::DbEdit* box : pnlEdit->findChildren<widgets::DbEdit*>())
        box->commit();
}

void TfmArtReg::gdArtRegTitleClick(const QString& field)
{
    commitEdits();
    try {
        // If storing the edited row fails, its message is shown and the sort order stays as it
        // was.
        dbArtReg->setIndexName(field == Description ? Description : Code);
    } catch (const data::Abort&) { }
}

void TfmArtReg::btnNyClick()
{
    commitEdits();
    try {
        // When append declines, no new row exists and focus is left where it was.
        if (!dbArtReg->append())
            return;
    } catch (const data::Abort&) {
        return;
    }
    dbedCode->setFocus();
}

void TfmArtReg::btnRaderaClick()
{
    // With an empty table Delete does nothing, unless a new row is being edited, which remove then
    // drops.
    if (dbArtReg->isEmpty() && !dbArtReg->isEditing())
        return;
    dbArtReg->remove();
}

void TfmArtReg::mnPrintClick()
{
    // Modal: the printout window lives on the stack until the user closes it.
    TfmArtut printouts(this);
    platform::execModal(printouts);
}

void TfmArtReg::mnStatisticsClick()
{
    // Asked first because the reset touches every product.
    if (!platform::messages().confirm(ResetQuestion))
        return;
    commitEdits();
    try {
        dbArtReg->checkBrowseMode();
    } catch (const data::Abort&) {
        return;  // the product being edited could not be stored; its message is shown
    }
    // The reset goes through the session rather than the open table, so refresh is needed to show
    // the new totals.
    registers::resetSalesStatistics(*sArtReg, registers::SalesRegister::Products);
    dbArtReg->refresh();
}

bool TfmArtReg::FormCloseQuery()
{
    commitEdits();
    try {
        dbArtReg->checkBrowseMode();  // a new product nobody typed into is dropped
    } catch (const data::Abort&) {
        // Returning false keeps the window open with the row still in edit.
        return false;
    }
    return true;
}

void TfmArtReg::FormClose()
{
    try {
        // Products with neither code nor description do not stay.
        data::Query empty(*sArtReg);
        // Removes rows where both code and description are null or empty; a row with only one of
        // them stays.
        empty.setSql(QStringList{"DELETE FROM Products WHERE (Code IS NULL OR Code = '')",
                                 "AND (Description IS NULL OR Description = '')"});
        empty.execute();
    } catch (const data::EngineError& e) {
        // The message is shown but the close goes on.
        platform::messages().error(e.message());
    }
    // The grid is detached before the table closes, and the password is removed last, once nothing
    // reads the table.
    gdArtReg->clearDataSet();
    dbArtReg->close();
    sArtReg->removeTablePassword(QStringLiteral("Products"));
}
