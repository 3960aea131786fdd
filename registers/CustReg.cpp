/*
 * Builds and runs the customer register window: a grid over the Customers table with an edit panel
 * below, whose optional address rows are laid out by country code. FormCreate sizes the window,
 * opens the session and table, binds every edit box by field name and reads the automatic-number
 * settings. The table's before-post hook fills the registration date, normalises the country and
 * VAT codes and numbers a first customer. Closing first stores the current customer, then gives
 * back an unused automatic number, deletes customers without company and reference, and writes the
 * counter to the settings file. Buttons open the invoice history and the printouts as modal
 * windows.
 */
#include "registers/CustReg.h"

#include "core/Country.h"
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
#include "registers/CustInvoices.h"
#include "registers/CustOut.h"
#include "registers/RegisterCsvCommands.h"
#include "registers/SalesStatistics.h"
#include "registers/qrCustInv.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/PostErrors.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

const QString CustNo = QStringLiteral("Cust. no");
const QString Company = QStringLiteral("Company");
const QString Reference = QStringLiteral("Reference");

// Asked by Resetstatistics1Click before the totals of every customer are changed.
const QString ResetQuestion =
    QStringLiteral("This will add \"Periods sales\" to \"Total sales\" and then reset \"Periods sales\" to zero.\n\r"
                   "It applies to all customers!\n\rDo you want to continue?");

// The edit panel's grid of positions: rows 25 pixels apart, labels left of their fields.
constexpr int PanelWidth = 780;
constexpr int PanelHeight = 225;
constexpr int RowHeight = 21;
constexpr int RowStep = 25;
constexpr int FirstRow = 4;
constexpr int LeftLabel = 8;
constexpr int LeftField = 100;
constexpr int WideField = 350;
// The right column: labels from x 458 and boxes from 530, so each right label is 530 - 458 = 72
// pixels wide.
constexpr int RightLabel = 458;
constexpr int RightField = 530;
// The second label and box of the statistics rows, wide enough for a caption and a date.
constexpr int PairLabel = 614;
// The pair's label is 698 - 614 = 84 wide, and its box ends at 698 + 78 = 776, inside the
// 780-pixel panel.
constexpr int PairField = 698;
constexpr int PairFieldWidth = 78;
constexpr int ButtonWidth = 75;

}  // namespace

TfmCustreg::TfmCustreg(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmCustreg"));
    setWindowTitle(QStringLiteral("Customers"));
    setHelpTopic(QStringLiteral("IDH_Customers"));
    setHelpContext(9);

    mnBack = addBackItem();
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmCustreg::mnPrintClick);
    Resetstatistics1 = menuBar()->addAction(QStringLiteral("Reset statistics"));
    Resetstatistics1->setObjectName(QStringLiteral("Resetstatistics1"));
    platform::connectCommand(Resetstatistics1, &QAction::triggered, this, &TfmCustreg::Resetstatistics1Click);
    mnHelp = addHelpItem();

    gdCustreg = new widgets::DbGrid(panel());
    gdCustreg->setObjectName(QStringLiteral("gdCustreg"));
    gdCustreg->setToolTip(QStringLiteral("Click on the title to sort"));
    gdCustreg->setFitColumns(true);
    platform::connectCommand(gdCustreg, &widgets::DbGrid::titleClick, this, &TfmCustreg::gdCustregTitleClick);
    // The panel is built before FormCreate, which positions it, lays out its country rows and
    // binds its boxes to the table.
    buildPanel();
    FormCreate();
}

TfmCustreg::~TfmCustreg()
{
    // The grid and the edit boxes read the table; they go before it does.
    delete gdCustreg;
    delete pnlEdit;
}

void TfmCustreg::buildPanel()
{
    pnlEdit = new QWidget(panel());
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    pnlEdit->setFixedSize(PanelWidth, PanelHeight);

    auto edit = [this](const char* name) {
        auto* box = new widgets::DbEdit(pnlEdit);
        box->setObjectName(QLatin1String(name));
        box->setFixedHeight(RowHeight);
        return box;
    };
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, pnlEdit);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Created in tab order: the left column, then the right one.
    DBEdit1 = edit("DBEdit1");
    DBEdit2 = edit("DBEdit2");
    DBEdit3 = edit("DBEdit3");
    DBEdit4 = edit("DBEdit4");
    dbedAddressLine2 = edit("dbedAddressLine2");
    dbedState = edit("dbedState");
    dbedZip = edit("dbedZip");
    DBEdit8 = edit("DBEdit8");
    DBEdit12 = edit("DBEdit12");
    dbedPhone = edit("dbedPhone");
    DBEdit10 = edit("DBEdit10");
    DBEdit11 = edit("DBEdit11");
    DBEdit13 = edit("DBEdit13");
    DBEdit14 = edit("DBEdit14");
    DBEdit15 = edit("DBEdit15");
    DBEdit16 = edit("DBEdit16");
    dbedNote = edit("dbedNote");
    dbedCountryCode = edit("dbedCountryCode");
    dbedVatNo = edit("dbedVatNo");
    dbedCountryCode->setToolTip(QStringLiteral("Two letters, e.g. DE; empty when the customer is in your own country"));
    dbedVatNo->setToolTip(QStringLiteral("With the country letters, e.g. DE123456789; needed for reverse charge"));
    cbEmail = new widgets::DbCheckBox(QStringLiteral("Use E-mail"), pnlEdit);
    cbEmail->setObjectName(QStringLiteral("cbEmail"));
    cbEmail->hide();  // kept for the e-mail invoices, never shown
    // Totals and the two dates are shown but cannot be typed in; Periods sales gets focus only by
    // a click, so Tab passes over it.
    DBEdit13->setEnabled(false);
    DBEdit14->setFocusPolicy(Qt::ClickFocus);
    DBEdit15->setEnabled(false);
    DBEdit16->setEnabled(false);

    // Row r sits at y = 4 + 25 r; row 3, for instance, at 79, and boxes 21 high leave 4 pixels
    // between rows.
    auto place = [](QWidget* w, int x, int row, int width) {
        w->setGeometry(x, FirstRow + row * RowStep, width, RowHeight);
    };
    place(label("lbCustNo", QStringLiteral("Customer no.:")), LeftLabel, 0, 90);
    place(label("lbCompany", QStringLiteral("Company:")), LeftLabel, 1, 90);
    place(label("lbReference", QStringLiteral("Reference:")), LeftLabel, 2, 90);
    place(label("lbAddressLine1", QStringLiteral("Address line 1:")), LeftLabel, 3, 90);
    place(DBEdit1, LeftField, 0, 150);
    place(DBEdit2, LeftField, 1, WideField);
    place(DBEdit3, LeftField, 2, WideField);
    place(DBEdit4, LeftField, 3, WideField);
    // These rows get their places in layOutPanel, because their rows depend on the country.
    lbAddressLine2 = label("lbAddressLine2", QStringLiteral("Address line 2:"));
    lbState = label("lbState", QStringLiteral("State:"));
    lbZip = label("lbZip", QStringLiteral("Postcode:"));
    lbCity = label("lbCity", QStringLiteral("City:"));
    lbEmail = label("lbEmail", QStringLiteral("E-mail"));

    const struct {
        const char* name;
        const char* text;
        widgets::DbEdit* box;
        int row;
    } right[] = {
        {"lbPhone", "Phone:", dbedPhone, 0}, {"lbFax", "Fax:", DBEdit10, 1}, {"lbMobile", "Mobile:", DBEdit11, 2}};
    // Phone, Fax and Mobile take rows 0 to 2 of the right column, with labels 72 wide and boxes
    // 220 wide.
    for (const auto& r : right) {
        place(label(r.name, QLatin1String(r.text)), RightLabel, r.row, RightField - RightLabel);
        place(r.box, RightField, r.row, 220);
    }
    // Two pairs side by side, then the note.
    place(label("lbTotalSales", QStringLiteral("Total sales:")), RightLabel, 3, RightField - RightLabel);
    place(DBEdit13, RightField, 3, 80);
    place(label("lbPeriodsSales", QStringLiteral("Periods sales:")), PairLabel, 3, PairField - PairLabel);
    place(DBEdit14, PairField, 3, PairFieldWidth);
    place(label("lbRegistered", QStringLiteral("Registered:")), RightLabel, 4, RightField - RightLabel);
    place(DBEdit15, RightField, 4, 80);
    place(label("lbLastInvoice", QStringLiteral("Last invoice:")), PairLabel, 4, PairField - PairLabel);
    place(DBEdit16, PairField, 4, PairFieldWidth);
    place(label("lbNote", QStringLiteral("Note:")), RightLabel, 5, RightField - RightLabel);
    place(dbedNote, RightField, 5, 100);
    place(label("lbCountryCode", QStringLiteral("Country:")), PairLabel, 5, PairField - PairLabel);
    place(dbedCountryCode, PairField, 5, 30);
    place(label("lbVatNo", QStringLiteral("VAT no:")), RightLabel, 6, RightField - RightLabel);
    place(dbedVatNo, RightField, 6, 180);

    btnNew = new QPushButton(QStringLiteral("New"), pnlEdit);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setToolTip(QStringLiteral("New customer"));
    btnDelete = new QPushButton(QStringLiteral("Delete"), pnlEdit);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("Delete all about the customer"));
    btnShow = new QPushButton(QStringLiteral("Invoices"), pnlEdit);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setToolTip(QStringLiteral("Show all invoices to the customer"));
    // The buttons sit 25 pixels above the panel bottom with Delete centred: (780 - 75) / 2 = 352,
    // so New starts at 277 and Invoices at 427.
    const int buttonTop = PanelHeight - 25;
    const int deleteLeft = (PanelWidth - ButtonWidth) / 2;
    btnNew->setGeometry(deleteLeft - ButtonWidth, buttonTop, ButtonWidth, 23);
    btnDelete->setGeometry(deleteLeft, buttonTop, ButtonWidth, 23);
    btnShow->setGeometry(deleteLeft + ButtonWidth, buttonTop, ButtonWidth, 23);
    // No button becomes the default button when it gets focus.
    for (QPushButton* b : {btnNew, btnDelete, btnShow})
        b->setAutoDefault(false);
    platform::connectCommand(btnNew, &QPushButton::clicked, this, &TfmCustreg::btnNewClick);
    platform::connectCommand(btnDelete, &QPushButton::clicked, this, &TfmCustreg::btnDeleteClick);
    platform::connectCommand(btnShow, &QPushButton::clicked, this, &TfmCustreg::btnShowClick);
}

// Rows the country does not use take no room: the rows below them move up.
void TfmCustreg::layOutPanel(const QString& countryCode)
{
    using namespace core::country;
    const bool us = countryCode == US;
    const bool showLine2 = !us;
    const bool showState = us || countryCode == AU || countryCode == UK;
    const bool showZip = countryCode != NZ;

    auto place = [](QWidget* w, int x, int row, int width) {
        w->setGeometry(x, FirstRow + row * RowStep, width, RowHeight);
    };
    int row = 4;
    lbAddressLine2->setVisible(showLine2);
    dbedAddressLine2->setVisible(showLine2);
    if (showLine2) {
        place(lbAddressLine2, LeftLabel, row, 90);
        place(dbedAddressLine2, LeftField, row, WideField);
        ++row;
    }
    lbState->setVisible(showState);
    dbedState->setVisible(showState);
    if (showState) {
        lbState->setText(countryCode == UK ? QStringLiteral("County:") : QStringLiteral("State:"));
        place(lbState, LeftLabel, row, 90);
        // A US or AU state box is 60 wide; a UK county gets the wide box.
        place(dbedState, LeftField, row, us || countryCode == AU ? 60 : WideField);
        ++row;
    }
    lbZip->setVisible(showZip);
    dbedZip->setVisible(showZip);
    // With a postcode, City shares its row at x 190; without one, City takes the label and field
    // columns.
    if (showZip) {
        lbZip->setText(us ? QStringLiteral("Zip:") : QStringLiteral("Postcode:"));
        place(lbZip, LeftLabel, row, 90);
        place(dbedZip, LeftField, row, 80);
        place(lbCity, 190, row, 35);
        place(DBEdit8, 230, row, 220);
    } else {
        place(lbCity, LeftLabel, row, 90);
        place(DBEdit8, LeftField, row, 220);
    }
    // E-mail always takes the row after the last address row; the hidden check box is placed to
    // its right.
    ++row;
    place(lbEmail, LeftLabel, row, 90);
    place(DBEdit12, LeftField, row, WideField);
    place(cbEmail, LeftField + WideField + 8, row, 90);
}

void TfmCustreg::FormCreate()
{
    // The window is at least as wide as the panel, and at least 200 pixels taller than it so the
    // grid keeps room.
    const platform::ScreenSize screen = platform::screenSize();
    const int width = std::max(screen.width, PanelWidth);
    const int height = std::max(screen.usableHeight - 60, PanelHeight + 200);
    setClientSize(width, height);
    move(0, 0);
    // The grid fills the top. With a height of 700, for example, the grid is 700 - 225 - 12 = 463
    // high and the panel starts at 469.
    const int gridHeight = height - PanelHeight - 12;
    gdCustreg->setGeometry(0, 0, width, gridHeight);
    pnlEdit->move((width - PanelWidth) / 2, gridHeight + 6);
    layOutPanel(core::startupValues().countryCode);

    const QString dataFolder = core::startupValues().dataFolder;
    // The session gets the Customers password before the table is opened on it; FormClose removes
    // it only after closing the table.
    sCustReg = std::make_unique<data::Session>(QStringLiteral("sCustReg"), dataFolder);
    sCustReg->addTablePassword(QStringLiteral("Customers"));
    dbCustReg = std::make_unique<data::Table>(*sCustReg, QStringLiteral("Customers"));
    dbCustReg->setIndexName(Company);
    // Every post of this table passes through dbCustRegBeforePost first.
    dbCustReg->beforePost = [this](data::Table& t) { return dbCustRegBeforePost(t); };
    // The lambda given for these post errors empties the customer number, redraws its box and puts
    // the cursor there so another number can be typed.
    widgets::handlePostErrors(*dbCustReg, QStringLiteral("This customer number already in use!"),
                              QStringLiteral("You must supply a customer number!"), [this] {
                                  dbCustReg->fieldByName(CustNo).clear();
                                  DBEdit1->showField();
                                  DBEdit1->setFocus();
                              });
    dbCustReg->open();
    // The CSV commands are placed on the menu bar relative to the Help item; their callback
    // refreshes the table so the grid shows changed rows.
    addRegisterCsvMenu(menuBar(), mnHelp, this, *sCustReg, exchange::Register::Customers,
                       [this] { dbCustReg->refresh(); });

    gdCustreg->setDataSet(
        *dbCustReg, {{CustNo, {}, 80}, {Company, {}, 250}, {Reference, {}, 150}, {QStringLiteral("City"), {}, 150}});
    const struct {
        widgets::DbEdit* box;
        const char* field;
    } bindings[] = {{DBEdit1, "Cust. no"},
                    {DBEdit2, "Company"},
                    {DBEdit3, "Reference"},
                    {DBEdit4, "Address line 1"},
                    {dbedAddressLine2, "Address line 2"},
                    {dbedState, "State"},
                    {dbedZip, "Zip"},
                    {DBEdit8, "City"},
                    {dbedPhone, "Phone"},
                    {DBEdit10, "Fax"},
                    {DBEdit11, "Mobile"},
                    {DBEdit12, "E-mail"},
                    {DBEdit13, "Total sales"},
                    {DBEdit14, "Periods sales"},
                    {DBEdit15, "Registered"},
                    {DBEdit16, "Last invoice"},
                    {dbedNote, "Note"},
                    {dbedCountryCode, "Country code"},
                    {dbedVatNo, "VAT no"}};
    // Every box is bound by field name to the same table; the hidden check box holds the E-invoice
    // flag.
    for (const auto& b : bindings)
        b.box->bind(*dbCustReg, QLatin1String(b.field));
    cbEmail->bind(*dbCustReg, QStringLiteral("E-invoice"));

    // Without AutoCust the counter stays 0, New leaves the number to the user, and FormClose never
    // writes the counter.
    m_settings = std::make_unique<settings::IniFile>(settings::invoiceFilePath(dataFolder));
    m_autoCust = m_settings->readBool(settings::InvoiceSection, QStringLiteral("AutoCust"), false);
    if (m_autoCust)
        m_counter = m_settings->readInteger(settings::InvoiceSection, QStringLiteral("LastCustNo"), 0);
}

QList<widgets::DbEdit*> TfmCustreg::edits() const { return pnlEdit->findChildren<widgets::DbEdit*>(); }

// Runs before each step that posts or moves the table, so that text still in a box reaches the
// record and is not lost.
void TfmCustreg::commitEdits()
{
    for (widgets::DbEdit* box : edits())
        box->commit();
}

// Always returns true, so the post goes on; the hook only fills and normalises fields.
bool TfmCustreg::dbCustRegBeforePost(data::Table& t)
{
    // A customer without a registration date gets today; a date already set is kept.
    if (t.fieldByName(QStringLiteral("Registered")).isNull())
        t.fieldByName(QStringLiteral("Registered")).setDate(core::Date::today());
    // Codes as the e-invoice wants them, however they were typed.
    for (const char* field : {"Country code", "VAT no"}) {
        data::Field f = t.fieldByName(QLatin1String(field));
        // For example " de 12 345 " becomes "DE12345"; the field is written only when the result
        // differs from what it holds.
        const QString code = f.asString().trimmed().toUpper().remove(QLatin1Char(' '));
        if (code != f.asString())
            f.setString(code);
    }
    // A first customer begun by typing rather than by New gets a number it can be stored
    // under; a number the user typed stays.
    if (t.bof() && t.eof() && t.fieldByName(CustNo).isNull())
        t.fieldByName(CustNo).setString(QStringLiteral("0"));
    return true;
}

void TfmCustreg::btnNewClick()
{
    // The boxes are committed first so that the customer being edited is stored as the append
    // leaves it.
    commitEdits();
    try {
        // If append returns false or raises Abort, for example when the current customer cannot be
        // stored, nothing else happens and the counter is untouched.
        if (!dbCustReg->append())
            return;
    } catch (const data::Abort&) {
        return;
    }
    if (m_autoCust) {
        // The counter rises before it numbers: with LastCustNo 41 the new customer gets 42, and
        // FormClose writes 42 back unless it gives that number back.
        ++m_counter;
        // Once set, this stays set until the window closes; FormCloseQuery pairs it with the
        // insert state.
        m_numberGiven = true;
        dbCustReg->fieldByName(CustNo).setString(QString::number(m_counter));
        DBEdit1->showField();
    }
    DBEdit1->setFocus();
}

void TfmCustreg::btnDeleteClick()
{
    // On an empty table with no customer being begun there is nothing to delete; a customer being
    // inserted is removed even when the table is empty.
    if (dbCustReg->isEmpty() && !dbCustReg->isEditing())
        return;
    dbCustReg->remove();
}

void TfmCustreg::btnShowClick()
{
    // The customer as the edit panel shows it.
    TfmqrCustInv report;
    // The report is declared first, so it is destroyed after the window that uses it.
    TfmCustInvoices history(&report, this);
    history.setCustomer(DBEdit1->text(), DBEdit2->text());
    platform::execModal(history);
}

void TfmCustreg::mnPrintClick()
{
    // The printouts window opens the Customers table in its own session; nothing of this window's
    // table is handed to it.
    TfmCustOut printouts(this);
    platform::execModal(printouts);
}

void TfmCustreg::gdCustregTitleClick(const QString& field)
{
    // Any title other than Company or Reference, City included, sorts by customer number.
    const QString index = field == Company || field == Reference ? field : CustNo;
    commitEdits();
    // If changing the order raises Abort, the click is dropped and the window stays as it is.
    try {
        dbCustReg->setIndexName(index);
    } catch (const data::Abort&) { }
}

void TfmCustreg::Resetstatistics1Click()
{
    if (!platform::messages().confirm(ResetQuestion))
        return;
    commitEdits();
    try {
        // The customer being edited is stored before the statistics of all rows are reset.
        dbCustReg->checkBrowseMode();
    } catch (const data::Abort&) {
        return;  // the customer being edited could not be stored; its message is shown
    }
    // The reset runs on the session, not through this table, so the table is refreshed afterwards
    // to show the new totals.
    registers::resetSalesStatistics(*sCustReg, registers::SalesRegister::Customers);
    dbCustReg->refresh();
}

bool TfmCustreg::FormCloseQuery()
{
    commitEdits();
    data::Table& t = *dbCustReg;
    widgets::beginEditing(t);  // on an empty table this begins a blank customer
    // Recorded before the post: only a customer still being inserted after New counts, so
    // FormClose knows whether the counter's number may be given back.
    m_closingNewCustomer = m_numberGiven && t.state() == data::DataSet::State::Insert;
    if (t.fieldByName(CustNo).isNull()) {
        // Stored only so that it can be removed with the other empty customers below.
        t.fieldByName(Company).clear();
        t.fieldByName(Reference).clear();
        t.fieldByName(CustNo).setString(QStringLiteral("."));
    }
    // The post also runs dbCustRegBeforePost, so the closing customer gets its registration date
    // and normalised codes.
    return t.post();
}

void TfmCustreg::FormClose()
{
    data::Table& t = *dbCustReg;
    // The number of a new customer left without company and reference is given back. Only
    // a customer begun by New has a number of the counter: a blank customer stored earlier,
    // or the first customer of an empty register, has none to give back.
    if (m_autoCust && m_closingNewCustomer && t.fieldByName(Company).isNull() && t.fieldByName(Reference).isNull())
        --m_counter;
    try {
        // An engine error in the delete is shown but does not stop the closing, so the counter is
        // still written.
        DeleteEmptyCustomers();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    // The grid lets go of the table before the table is closed, and the password is removed only
    // after that.
    gdCustreg->clearDataSet();
    t.close();
    sCustReg->removeTablePassword(QStringLiteral("Customers"));
    if (m_autoCust) {
        // The counter is written even when it has not changed; a failed write is reported and
        // closing goes on.
        m_settings->writeInteger(settings::InvoiceSection, QStringLiteral("LastCustNo"), m_counter);
        QString error;
        if (!m_settings->updateFile(&error))
            platform::messages().error(error);
    }
    m_settings.reset();
}

void TfmCustreg::DeleteEmptyCustomers()
{
    // Every customer with neither company nor reference, stored now or earlier. The
    // comparison in the index's collation lets the "Company" index find them.
    data::Query empty(*sCustReg);
    empty.setSql(QStringList{"DELETE FROM Customers WHERE (Company IS NULL OR Company COLLATE NOCASE = '')",
                             "AND (Reference IS NULL OR Reference = '')"});
    // This also removes the "." placeholder stored by FormCloseQuery, whose company and reference
    // were cleared.
    empty.execute();
}
