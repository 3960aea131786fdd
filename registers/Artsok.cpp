/*
 * Builds the product search window: a sort label and search box above a navigator and a grid over
 * the products table, which uses a data session of its own. Each time the window is shown or
 * activated, FormActivate opens the table if it is closed, sets the order back to Code and reruns
 * the remembered search text. Enter or a double click in the grid copies the current product into
 * the invoice editor's current row, closes the window and moves the editor's cursor to the
 * quantity column. FormClose undoes the opening in reverse order, so the table is open only while
 * the window is.
 */
#include "registers/Artsok.h"

#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "registers/Artreg.h"
#include "registers/IncrementalSearch.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each name is used as a grid column, as a table index and as the sort label's text.
const QString Code = QStringLiteral("Code");
const QString Description = QStringLiteral("Description");

// The editor's rows grid column the cursor goes to after a fetch, counting the hidden
// "Discount": Item, Code, Description, Qty.
constexpr int QtyColumn = 3;

// Return and keypad Enter count alike, both in the search box and in the grid.
bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

TfmArtsok::TfmArtsok(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmArtsok"));
    setWindowTitle(QStringLiteral("Search for product"));
    setHelpTopic(QStringLiteral("IDH_InvoicingProducts"));
    setHelpContext(34);
    mnBack = addBackItem();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Sort order:"), panel()));
    lbSortorder2 = new QLabel(Code, panel());
    lbSortorder2->setObjectName(QStringLiteral("lbSortorder2"));
    bar->addWidget(lbSortorder2);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Search:"), panel()));
    edSearch = new QLineEdit(panel());
    edSearch->setObjectName(QStringLiteral("edSearch"));
    // The window filters the search box's keys so that Enter moves focus to the grid (see
    // eventFilter).
    edSearch->installEventFilter(this);
    platform::connectCommand(edSearch, &QLineEdit::textChanged, this, &TfmArtsok::edSearchChange);
    bar->addWidget(edSearch, 1);

    btnNew = new QPushButton(QStringLiteral("Register new product"), panel());
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setToolTip(QStringLiteral("Open products register"));
    btnNew->setAutoDefault(false);
    QFont bold = btnNew->font();
    bold.setBold(true);
    btnNew->setFont(bold);
    platform::connectCommand(btnNew, &QPushButton::clicked, this, &TfmArtsok::btnNewClick);
    dbnArtSok = new widgets::DbNavigator(panel());
    dbnArtSok->setObjectName(QStringLiteral("dbnArtSok"));
    // Insert is hidden because this window adds no product; btnNew opens the register instead.
    dbnArtSok->button(widgets::DbNavigator::Button::Insert)->hide();
    auto* tools = new QHBoxLayout;
    tools->addWidget(btnNew);
    tools->addSpacing(16);
    tools->addWidget(dbnArtSok);
    tools->addStretch();

    gdArtsok = new widgets::DbGrid(panel());
    gdArtsok->setObjectName(QStringLiteral("gdArtsok"));
    gdArtsok->setToolTip(QStringLiteral("Double click to fetch product"));
    gdArtsok->setFitColumns(true);
    platform::connectCommand(gdArtsok, &widgets::DbGrid::titleClick, this, &TfmArtsok::gdArtsokTitleClick);
    platform::connectCommand(gdArtsok, &widgets::DbGrid::dblClick, this, &TfmArtsok::gdArtsokDblClick);
    // Returns true only for Enter, which fetches like a double click; false leaves every other key
    // to the grid.
    gdArtsok->onKeyDown = [this](QKeyEvent* event) {  // gdArtsokKeyDown
        if (!isEnter(event))
            return false;
        gdArtsokDblClick();
        return true;
    };

    auto* layout = new QVBoxLayout(panel());
    layout->addLayout(bar);
    layout->addLayout(tools);
    layout->addWidget(gdArtsok, 1);
    setTabOrder(edSearch, gdArtsok);

    // The right third of the screen, as high as the main window.
    const platform::ScreenSize screen = platform::screenSize();
    // Example: a screen 1920 wide gives a window 640 wide at x 1280; the height is at least 240
    // even on a smaller usable height.
    const int width = screen.width / 3;
    const int height = std::max(screen.usableHeight, 240);
    setGeometry(screen.width * 2 / 3, 0, width, height);
    // The client area leaves out the menu bar, so the panel fits inside the window's height.
    setClientSize(width, height - menuBar()->sizeHint().height());

    // The products table password is added to this session only between FormActivate and
    // FormClose.
    sArtsok = std::make_unique<data::Session>(QStringLiteral("sArtsok"), core::startupValues().dataFolder);
    dbArtsok = std::make_unique<data::Table>(*sArtsok, QStringLiteral("Products"));
    // The order is set before the first open, so the table opens in Code order.
    dbArtsok->setIndexName(Code);
    m_search = std::make_unique<registers::IncrementalSearch>(*dbArtsok);
    dbnArtSok->bind(*dbArtsok);
}

TfmArtsok::~TfmArtsok()
{
    // The grid goes before the unique_ptr members destroy the table, because member destruction
    // runs after this body.
    delete gdArtsok;  // its model reads the table
    gdArtsok = nullptr;
}

bool TfmArtsok::event(QEvent* event)
{
    // The base handles the event first; activation and showing both call FormActivate, and a
    // second call in a row only resets the order, focus and search.
    const bool handled = widgets::Form::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfmArtsok::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    FormActivate();
}

void TfmArtsok::FormActivate()
{
    // Kept in a local because open() changes isOpen before the later checks.
    const bool opening = !dbArtsok->isOpen();
    if (opening) {
        sArtsok->addTablePassword(QStringLiteral("Products"));
        dbArtsok->open();
        gdArtsok->setDataSet(*dbArtsok,
                             {{Code, {}, 60},
                              {Description, {}, 150},
                              {QStringLiteral("Unit"), {}, 40},
                              {QStringLiteral("Price"), {}, 60}});
    }
    // Every activation returns to Code order, even if the user picked Description last time.
    setOrder(Code);
    edSearch->setFocus();
    // A table opened afresh shows the product the remembered search text finds.
    if (opening && !edSearch->text().isEmpty())
        edSearchChange();
    // The search is prepared after control returns to the event loop; the lambda checks isOpen
    // again because the window may have closed by then.
    if (opening)
        QTimer::singleShot(0, this, [this] {
            if (dbArtsok->isOpen())
                m_search->prepare(dbArtsok->indexName());
        });
}

void TfmArtsok::setOrder(const QString& index)
{
    // The same order again is no change: setting it would read the grid anew at every
    // activation of the dialog.
    if (dbArtsok->indexName() != index)
        dbArtsok->setIndexName(index);
    lbSortorder2->setText(index);
}

void TfmArtsok::edSearchChange()
{
    // Text typed while the table is closed is not searched; FormActivate reruns it on reopening.
    if (dbArtsok->isOpen())
        m_search->find(dbArtsok->indexName(), edSearch->text());
}

bool TfmArtsok::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSearch && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        gdArtsok->setFocus();  // edSearchKeyDown
        return true;
    }
    return widgets::Form::eventFilter(watched, event);
}

void TfmArtsok::gdArtsokTitleClick(const QString& field)
{
    // Only Description is kept; a click on Unit or Price, for example, sorts by Code.
    if (dbArtsok->isOpen())
        setOrder(field == Description ? Description : Code);
}

void TfmArtsok::gdArtsokDblClick()
{
    // The fetch comes before close() because it reads the product table.
    FetchProduct();
    close();
    if (fmInvoice)
        fmInvoice->setRowsColumn(QtyColumn);
}

void TfmArtsok::FetchProduct()
{
    // With no editor, a closed table or no products nothing is copied, yet the double click still
    // closes the window.
    if (!fmInvoice || !dbArtsok->isOpen() || dbArtsok->isEmpty())
        return;
    data::Table& rows = fmInvoice->invoiceRows();
    // An edit already in progress on the row is continued, not restarted.
    if (!rows.isEditing())
        rows.edit();
    // Item, quantity and discount stay; the sum follows at the next column exit. Each value
    // goes through its text, so an empty price leaves the row's price empty.
    for (const char* field : {"Code", "Description", "Unit", "Price"}) {
        const QString name = QLatin1String(field);
        // Fields are matched by name, so both tables need Code, Description, Unit and Price.
        rows.fieldByName(name).setString(dbArtsok->fieldByName(name).asString());
    }
}

void TfmArtsok::btnNewClick()
{
    {
        // The register lives only inside this block, so it is gone before the refresh below.
        TfmArtReg products(this);
        platform::execModal(products);
    }
    if (dbArtsok->isOpen())
        dbArtsok->refresh();  // new and changed products show
}

void TfmArtsok::FormClose()
{
    // The search is released and the grid detached before the table closes, and the password goes
    // last.
    m_search->release();
    gdArtsok->clearDataSet();  // the grid shows the table only while it is open
    dbArtsok->close();
    sArtsok->removeTablePassword(QStringLiteral("Products"));
}
