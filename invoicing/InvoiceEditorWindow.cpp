// The invoice editor's widgets: the head, the command buttons, the rows grid with the total
// and terms under it, the company's foot, and their places on the screen.
#include "invoicing/Invoice.h"

#include "invoicing/InvoiceRules.h"
#include "platform/Screen.h"
#include "widgets/DateBox.h"
#include "widgets/DbGrid.h"
#include "widgets/ExitWatcher.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each box gets an object name and a character limit. The limits are 15 for the invoice number, 25
// for the customer number and the two references, and 50 for the customer's name and address
// lines.
QLineEdit* headBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

widgets::DateBox* dateBox(QWidget* parent, const char* name)
{
    auto* box = new widgets::DateBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Click focus leaves the command buttons out of the tab chain, so Tab moves only through the
// head's boxes and the rows grid. Turning auto-default off keeps a focused button from becoming
// the one the Enter key presses.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::ClickFocus);  // none takes the focus on tabbing
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Builds the head panel with its white background: logo, document kind, invoice number, customer,
// dates and references. It must run before buildRows, which chains the grid's tab order after
// edOurReference. It must also run before layOutForScreen, which finds this panel by its object
// name "pnlHead".
void TfmInvoice::buildHead()
{
    auto* head = new QWidget(panel());
    head->setObjectName(QStringLiteral("pnlHead"));
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);

    imgLogo = new QLabel(head);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(190, 95);
    imgLogo->setScaledContents(true);
    imgLogo->setCursor(Qt::PointingHandCursor);
    // The logo's events reach this window's eventFilter; the pointing-hand cursor shows that it
    // reacts to the mouse.
    imgLogo->installEventFilter(this);

    cbDocument = new QComboBox(head);
    cbDocument->setObjectName(QStringLiteral("cbDocument"));
    // The order of the items matters: LoadInvoice falls back to index 0, the plain invoice, when a
    // saved document kind is not in this list.
    cbDocument->addItems({invoicing::DocInvoice, invoicing::DocCreditInvoice, invoicing::DocReceipt});
    QFont bold = cbDocument->font();
    bold.setBold(true);
    cbDocument->setFont(bold);
    // The handler also runs when LoadInvoice changes the index in code, not only when the user
    // picks a kind.
    connect(cbDocument, &QComboBox::currentIndexChanged, this, &TfmInvoice::cbDocumentChange);

    edInvNo = headBox(head, "edInvNo", 15);
    lbInvDate = new QLabel(QStringLiteral("Invoice date:"), head);
    lbInvDate->setObjectName(QStringLiteral("lbInvDate"));
    edInvDate = dateBox(head, "edInvDate");
    lbDueDate = new QLabel(QStringLiteral("Due date:"), head);
    lbDueDate->setObjectName(QStringLiteral("lbDueDate"));
    edDueDate = dateBox(head, "edDueDate");
    edCustNo = headBox(head, "edCustNo", 25);
    edCust = headBox(head, "edCust", 50);
    edCustAddressLine1 = headBox(head, "edCustAddressLine1", 50);
    edCustAddressLine2 = headBox(head, "edCustAddressLine2", 50);
    edCustAddressLine3 = headBox(head, "edCustAddressLine3", 50);
    edYourReference = headBox(head, "edYourReference", 25);
    edOurReference = headBox(head, "edOurReference", 25);

    // The logo spans rows 0 to 3 of columns 0 and 1, and column 2 holds the customer-number
    // caption. Column 3 is the only column that stretches, so the customer boxes take any spare
    // width. The dates and references sit under the logo on the left.
    auto* grid = new QGridLayout(head);
    grid->addWidget(imgLogo, 0, 0, 4, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(cbDocument, 0, 3);
    grid->addWidget(edInvNo, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Customer no:"), head), 2, 2);
    grid->addWidget(edCustNo, 2, 3);
    grid->addWidget(edCust, 3, 3);
    grid->addWidget(edCustAddressLine1, 4, 3);
    grid->addWidget(edCustAddressLine2, 5, 3);
    grid->addWidget(edCustAddressLine3, 6, 3);
    grid->addWidget(lbInvDate, 4, 0);
    grid->addWidget(edInvDate, 4, 1);
    grid->addWidget(lbDueDate, 5, 0);
    grid->addWidget(edDueDate, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Your reference:"), head), 7, 0);
    grid->addWidget(edYourReference, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Our reference:"), head), 8, 0);
    grid->addWidget(edOurReference, 8, 1);
    grid->setColumnStretch(3, 1);

    // Tab goes down the right-hand customer column first and then back to the dates and references
    // on the left, which is not the order the grid shows them in.
    setTabOrder(cbDocument, edInvNo);
    setTabOrder(edInvNo, edCustNo);
    setTabOrder(edCustNo, edCust);
    setTabOrder(edCust, edCustAddressLine1);
    setTabOrder(edCustAddressLine1, edCustAddressLine2);
    setTabOrder(edCustAddressLine2, edCustAddressLine3);
    setTabOrder(edCustAddressLine3, edInvDate);
    setTabOrder(edInvDate, edDueDate);
    setTabOrder(edDueDate, edYourReference);
    setTabOrder(edYourReference, edOurReference);

    // These handlers run when the focus leaves the box, not on each keystroke.
    widgets::onExit(edInvDate, [this] { edInvDateExit(); });
    widgets::onExit(edDueDate, [this] { edDueDateExit(); });
    widgets::onExit(edCustNo, [this] { edCustNoExit(); });
    edCustNo->installEventFilter(this);
    edCustNo->setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the search
}

// Creates the nine command buttons on the panel. Only New, Open saved, Print and Abort are wired
// to their own slots; layOutForScreen stacks the buttons in those two groups.
void TfmInvoice::buildButtons()
{
    btnNewInvoice = commandButton(panel(), "btnNewInvoice", QStringLiteral("&New"));
    btnOpen = commandButton(panel(), "btnOpen", QStringLiteral("&Open saved"));
    btnPrint = commandButton(panel(), "btnPrint", QStringLiteral("&Print"));
    btnAbort = commandButton(panel(), "btnAbort", QStringLiteral("&Abort"));
    btnAddRow = commandButton(panel(), "btnAddRow", QStringLiteral("Add row"));
    btnDeleterow = commandButton(panel(), "btnDeleterow", QStringLiteral("Delete row"));
    btnProducts = commandButton(panel(), "btnProducts", QStringLiteral("Products"));
    btnCustomers = commandButton(panel(), "btnCustomers", QStringLiteral("Customers"));
    btnTaxes = commandButton(panel(), "btnTaxes", QStringLiteral("Taxes"));
    connect(btnNewInvoice, &QPushButton::clicked, this, &TfmInvoice::btnNewInvoiceClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfmInvoice::btnOpenClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfmInvoice::btnPrintClick);
    connect(btnAbort, &QPushButton::clicked, this, &TfmInvoice::btnAbortClick);
    // The row buttons explain how the keyboard does it.
    const std::pair<QPushButton*, const char*> helpButtons[] = {
        {btnAddRow, "IDH_InvoiceAddRow"},       {btnDeleterow, "IDH_InvoiceDeleteRow"},
        {btnProducts, "IDH_InvoicingProducts"}, {btnCustomers, "IDH_InvoicingCustomers"},
        {btnTaxes, "IDH_InvoicingTaxes"},
    };
    for (const auto& [button, topic] : helpButtons) {
        const QString t = QLatin1String(topic);
        // The topic is copied into each lambda, so every button keeps its own help topic after the
        // loop ends.
        connect(button, &QPushButton::clicked, this, [this, t] { showHelp(t); });
    }
}

// The rows grid is editable and deletes a row without asking first. Column enter and exit go to
// the editor's handlers, and key and mouse presses go to the editor before the grid's own
// handling.
void TfmInvoice::buildRows()
{
    gdInvoiceRows = new widgets::DbGrid(panel());
    gdInvoiceRows->setObjectName(QStringLiteral("gdInvoiceRows"));
    gdInvoiceRows->setReadOnly(false);
    gdInvoiceRows->setConfirmDelete(false);
    connect(gdInvoiceRows, &widgets::DbGrid::colExit, this, &TfmInvoice::gdInvoiceRowsColExit);
    connect(gdInvoiceRows, &widgets::DbGrid::colEnter, this, &TfmInvoice::gdInvoiceRowsColEnter);
    gdInvoiceRows->onKeyDown = [this](QKeyEvent* e) {
        gdInvoiceRowsKeyDown(e);
        return false;  // the grid's own handling follows
    };
    gdInvoiceRows->onMouseDown = [this](QMouseEvent* e) { gdInvoiceRowsMouseDown(e); };
    // This continues the head's tab chain from the last reference box into the grid, so
    // edOurReference must already exist.
    setTabOrder(edOurReference, gdInvoiceRows);

    // The total is shown only: it is read-only, cannot take focus, and is right-aligned in bold.
    edTotal = new QLineEdit(panel());
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    edTotal->setAlignment(Qt::AlignRight);
    QFont bold = edTotal->font();
    bold.setBold(true);
    edTotal->setFont(bold);

    mTotal = new QPlainTextEdit(panel());
    mTotal->setObjectName(QStringLiteral("mTotal"));
    mTotal->setReadOnly(true);
    mTotal->setFrameShape(QFrame::NoFrame);
    mTotal->setFocusPolicy(Qt::NoFocus);
    // The height fits three lines plus 8 pixels of frame room; with a line spacing of 16 that is
    // 56 pixels. With the scroll bar off, any text past three lines is cut off.
    mTotal->setFixedHeight(mTotal->fontMetrics().lineSpacing() * 3 + 8);
    mTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The row reads "Terms: N days net"; lbTermsDays is created empty here for N.
    pnlTerms = new QWidget(panel());
    pnlTerms->setObjectName(QStringLiteral("pnlTerms"));
    auto* terms = new QHBoxLayout(pnlTerms);
    terms->setContentsMargins(0, 0, 0, 0);
    terms->addWidget(new QLabel(QStringLiteral("Terms:"), pnlTerms));
    lbTermsDays = new QLabel(pnlTerms);
    lbTermsDays->setObjectName(QStringLiteral("lbTermsDays"));
    terms->addWidget(lbTermsDays);
    terms->addWidget(new QLabel(QStringLiteral("days net"), pnlTerms));
    terms->addStretch();
}

// The company's foot labels are created empty. layOutForScreen places them in three columns, with
// the bank label spanning all three rows at the right, wrapped.
void TfmInvoice::buildFoot()
{
    auto label = [this](const char* name) {
        auto* l = new QLabel(panel());
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lbFootName = label("lbFootName");
    lbFootAddress = label("lbFootAddress");
    lbFootCity = label("lbFootCity");
    lbFootZip = label("lbFootZip");
    lbFootPhone = label("lbFootPhone");
    lbFootFax = label("lbFootFax");
    lbFootEmail = label("lbFootEmail");
    lbFootBank = label("lbFootBank");
    lbFootBank->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lbFootBank->setWordWrap(true);
}

// Needs buildHead, buildButtons, buildRows and buildFoot to have run already, since it uses their
// widgets. findChild would return null here if pnlHead did not exist.
void TfmInvoice::layOutForScreen()
{
    const platform::ScreenSize screen = platform::screenSize();
    // Maximised: the whole usable screen, also where no window manager maximises it.
    setGeometry(0, 0, std::max(screen.width, 800), std::max(screen.usableHeight, 600));
    setWindowState(windowState() | Qt::WindowMaximized);
    const int headWidth = 725;
    const int left = screen.width <= 800 ? 0 : (screen.width - headWidth) / 2 - 75;
    // The grid's minimum height is this value less 340, but never under 120. A short screen (450)
    // gives 120, and a taller one (550) gives 210.
    const int rowsHeight = screen.usableHeight <= 600 ? 450 : 550;

    auto* outer = new QVBoxLayout(panel());
    outer->setContentsMargins(screen.width <= 800 ? 0 : std::max(left, 4), 4, 4, 4);

    auto* top = new QHBoxLayout;
    QWidget* head = panel()->findChild<QWidget*>(QStringLiteral("pnlHead"));
    head->setFixedWidth(headWidth);
    top->addWidget(head);
    auto* buttons = new QVBoxLayout;
    // The four document commands come first, then a 16-pixel gap, then the five row and help
    // buttons. The final stretch keeps them all at the top.
    for (QPushButton* b : {btnNewInvoice, btnOpen, btnPrint, btnAbort})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    for (QPushButton* b : {btnAddRow, btnDeleterow, btnProducts, btnCustomers, btnTaxes})
        buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    top->addStretch();
    outer->addLayout(top);

    gdInvoiceRows->setFixedWidth(headWidth);
    gdInvoiceRows->setMinimumHeight(std::max(120, rowsHeight - 250 - 90));
    // The grid has the same fixed width as the head and the only stretch factor, so it takes all
    // the spare height.
    outer->addWidget(gdInvoiceRows, 1);

    // The terms panel stretches in column 0 and pushes "Total:" and its box to the right. mTotal
    // spans the full width of the row under them.
    auto* totals = new QGridLayout;
    totals->addWidget(pnlTerms, 0, 0);
    totals->addWidget(new QLabel(QStringLiteral("Total:"), panel()), 0, 1, Qt::AlignRight);
    totals->addWidget(edTotal, 0, 2);
    totals->addWidget(mTotal, 1, 0, 1, 3);
    totals->setColumnStretch(0, 1);
    auto* totalPanel = new QWidget(panel());
    totalPanel->setFixedWidth(headWidth);
    totalPanel->setLayout(totals);
    outer->addWidget(totalPanel);

    // Name, address, and city with zip go in column 0, and phone, fax and email in column 1. The
    // bank text fills the stretching column 2 across all three rows.
    auto* foot = new QGridLayout;
    auto* cityLine = new QHBoxLayout;
    cityLine->setSpacing(10);
    cityLine->addWidget(lbFootCity);
    cityLine->addWidget(lbFootZip);
    cityLine->addStretch();
    foot->addWidget(lbFootName, 0, 0);
    foot->addWidget(lbFootAddress, 1, 0);
    foot->addLayout(cityLine, 2, 0);
    foot->addWidget(lbFootPhone, 0, 1);
    foot->addWidget(lbFootFax, 1, 1);
    foot->addWidget(lbFootEmail, 2, 1);
    foot->addWidget(lbFootBank, 0, 2, 3, 1);
    foot->setColumnStretch(2, 1);
    auto* footPanel = new QWidget(panel());
    footPanel->setObjectName(QStringLiteral("pnlFoot"));
    footPanel->setFixedWidth(headWidth);
    footPanel->setLayout(foot);
    outer->addWidget(footPanel);
}
