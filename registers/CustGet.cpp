/*
 * Builds the customer search window: a sort label and search box above a navigator, a register
 * button and a grid over the customers table, which uses a data session of its own. Each show or
 * activation opens the table if it is closed, sets Company order and reruns the remembered search.
 * Enter or a double click copies the current customer's number, company, reference and three
 * address lines into the invoice editor's head, closes the window and focuses the invoice date.
 * The navigator's insert opens the customer register, every navigator click refreshes the table,
 * and FormClose undoes the opening in reverse order.
 */
#include "registers/CustGet.h"

#include "contracts/Windows.h"
#include "core/AddressLines.h"
#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "registers/CustReg.h"
#include "registers/IncrementalSearch.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These names are grid columns and table indexes alike; only they can become the sort order.
const QString CustNo = QStringLiteral("Cust. no");
const QString Company = QStringLiteral("Company");
const QString Reference = QStringLiteral("Reference");

// Return and keypad Enter count alike, both in the search box and in the grid.
bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

TfmCustGet::TfmCustGet(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmCustGet"));
    setWindowTitle(QStringLiteral("Get customer"));
    setHelpTopic(QStringLiteral("IDH_InvoicingCustomers"));
    setHelpContext(27);
    // The Close item calls mnCloseClick, which closes the window.
    mnClose = menuBar()->addAction(QStringLiteral("Close"));
    mnClose->setObjectName(QStringLiteral("mnClose"));
    platform::connectCommand(mnClose, &QAction::triggered, this, &TfmCustGet::mnCloseClick);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Sort order:"), panel()));
    lbSortorder2 = new QLabel(Company, panel());
    lbSortorder2->setObjectName(QStringLiteral("lbSortorder2"));
    bar->addWidget(lbSortorder2);
    bar->addSpacing(24);
    bar->addWidget(new QLabel(QStringLiteral("Search:"), panel()));
    edSearch = new QLineEdit(panel());
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->installEventFilter(this);
    platform::connectCommand(edSearch, &QLineEdit::textChanged, this, &TfmCustGet::edSearchChange);
    bar->addWidget(edSearch, 1);

    dbnCustGet = new widgets::DbNavigator(panel());
    dbnCustGet->setObjectName(QStringLiteral("dbnCustGet"));
    // The dialog adds no customer itself: insert opens the register.
    dbnCustGet->beforeAction = [this](widgets::DbNavigator::Button b) {
        if (b != widgets::DbNavigator::Button::Insert)
            return true;
        btnNewClick();
        return false;
    };
    // dbnCustGetClick ignores which button it gets: every click refreshes the table.
    platform::connectCommand(dbnCustGet, &widgets::DbNavigator::clicked, this, &TfmCustGet::dbnCustGetClick);
    btnNew = new QPushButton(QStringLiteral("Register new customer"), panel());
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setToolTip(QStringLiteral("Open customer register"));
    btnNew->setAutoDefault(false);
    QFont bold = btnNew->font();
    bold.setBold(true);
    btnNew->setFont(bold);
    platform::connectCommand(btnNew, &QPushButton::clicked, this, &TfmCustGet::btnNewClick);
    auto* tools = new QHBoxLayout;
    tools->addWidget(dbnCustGet);
    tools->addSpacing(16);
    tools->addWidget(btnNew);
    tools->addStretch();

    gdCustGet = new widgets::DbGrid(panel());
    gdCustGet->setObjectName(QStringLiteral("gdCustGet"));
    gdCustGet->setToolTip(QStringLiteral("Double click to fetch customer"));
    gdCustGet->setFitColumns(true);
    platform::connectCommand(gdCustGet, &widgets::DbGrid::titleClick, this, &TfmCustGet::gdCustGetTitleClick);
    platform::connectCommand(gdCustGet, &widgets::DbGrid::dblClick, this, &TfmCustGet::gdCustGetDblClick);
    // Returns true only for Enter, which fetches like a double click; false leaves every other key
    // to the grid.
    gdCustGet->onKeyDown = [this](QKeyEvent* event) {
        if (!isEnter(event))
            return false;
        gdCustGetDblClick();
        return true;
    };

    auto* layout = new QVBoxLayout(panel());
    layout->addLayout(bar);
    layout->addLayout(tools);
    layout->addWidget(gdCustGet, 1);
    setTabOrder(edSearch, gdCustGet);

    // The right half of the screen, as high as the main window.
    const platform::ScreenSize screen = platform::screenSize();
    // Example: a screen 1920 wide gives a window 960 wide at x 960, the width doubling as the left
    // edge.
    const int width = screen.width / 2;
    const int height = std::max(screen.usableHeight, 240);
    setGeometry(width, 0, width, height);
    setClientSize(width, height - menuBar()->sizeHint().height());

    // The customers table password is added to this session only between FormActivate and
    // FormClose.
    sCustGet = std::make_unique<data::Session>(QStringLiteral("sCustGet"), core::startupValues().dataFolder);
    dbCustGet = std::make_unique<data::Table>(*sCustGet, QStringLiteral("Customers"));
    // The order is set before the first open, so the table opens in Company order.
    dbCustGet->setIndexName(Company);
    m_search = std::make_unique<registers::IncrementalSearch>(*dbCustGet);
    dbnCustGet->bind(*dbCustGet);
}

TfmCustGet::~TfmCustGet()
{
    // The grid goes before the unique_ptr members destroy the table, because member destruction
    // runs after this body.
    delete gdCustGet;  // its model reads the table
    gdCustGet = nullptr;
}

bool TfmCustGet::event(QEvent* event)
{
    // The base handles the event first; activation and showing both call FormActivate, and a
    // second call in a row only resets the order, focus and search.
    const bool handled = widgets::Form::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfmCustGet::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    FormActivate();
}

void TfmCustGet::FormActivate()
{
    // Kept in a local because open() changes isOpen before the later checks.
    const bool opening = !dbCustGet->isOpen();
    if (opening) {
        sCustGet->addTablePassword(QStringLiteral("Customers"));
        dbCustGet->open();
        gdCustGet->setDataSet(*dbCustGet,
                              {{CustNo, {}, 50}, {Company, {}, 100}, {Reference}, {QStringLiteral("Note")}});
    }
    // Every activation returns to Company order, whatever the user chose before.
    setOrder(Company);
    edSearch->setFocus();
    // A table opened afresh shows the customer the remembered search text finds.
    if (opening && !edSearch->text().isEmpty())
        edSearchChange();
    if (opening)
        QTimer::singleShot(0, this, [this] {
            if (dbCustGet->isOpen())
                m_search->prepare(dbCustGet->indexName());
        });
}

void TfmCustGet::setOrder(const QString& index)
{
    // The same order again is no change: setting it would read the order anew, and the grid
    // and its position bar with it, at every activation of the dialog.
    if (dbCustGet->indexName() != index)
        dbCustGet->setIndexName(index);
    lbSortorder2->setText(index);
}

void TfmCustGet::edSearchChange()
{
    // Text typed while the table is closed is not searched; FormActivate reruns it on reopening.
    if (dbCustGet->isOpen())
        m_search->find(dbCustGet->indexName(), edSearch->text());
}

bool TfmCustGet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSearch && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        gdCustGet->setFocus();  // edSearchKeyDown
        return true;
    }
    return widgets::Form::eventFilter(watched, event);
}

void TfmCustGet::gdCustGetTitleClick(const QString& field)
{
    if (dbCustGet->isOpen())
        setOrder(field == CustNo || field == Reference ? field : Company);
}

void TfmCustGet::gdCustGetDblClick()
{
    // The fetch comes before close() because it reads the customer table.
    FetchCustomer();
    close();
    if (fmInvoice)
        fmInvoice->focusInvoiceDate();
}

void TfmCustGet::FetchCustomer()
{
    // With no editor, a closed table or no customers nothing is copied, yet the window still
    // closes.
    if (!fmInvoice || !dbCustGet->isOpen() || dbCustGet->isEmpty())
        return;
    data::Table& c = *dbCustGet;
    auto text = [&c](const char* field) { return c.fieldByName(QLatin1String(field)).asString(); };
    // The five address fields and the startup country code become the three invoice address lines;
    // invoiceAddressLines decides their layout.
    const core::InvoiceAddressLines lines = core::invoiceAddressLines(
        {text("Address line 1"), text("Address line 2"), text("City"), text("State"), text("Zip")},
        core::startupValues().countryCode);
    fmInvoice->setCustomer(text("Cust. no"), text("Company"), text("Reference"), lines.line1, lines.line2, lines.line3);
}

void TfmCustGet::btnNewClick()
{
    {
        // The register lives only inside this block, so it is gone before the refresh below.
        TfmCustreg customers(this);
        platform::execModal(customers);
    }
    if (dbCustGet->isOpen())
        dbCustGet->refresh();  // new and changed customers show
}

void TfmCustGet::dbnCustGetClick(widgets::DbNavigator::Button)
{
    if (dbCustGet->isOpen())
        dbCustGet->refresh();
}

void TfmCustGet::FormClose()
{
    // The search is released and the grid detached before the table closes, and the password goes
    // last.
    m_search->release();
    gdCustGet->clearDataSet();  // the grid shows the table only while it is open
    dbCustGet->close();
    sCustGet->removeTablePassword(QStringLiteral("Customers"));
}
