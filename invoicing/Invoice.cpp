#include "invoicing/Invoice.h"

#include "core/AddressLines.h"
#include "core/Country.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceData.h"
#include "invoicing/EInvoiceExport.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/InvoiceOutput.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/RowComputation.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "platform/SystemFormats.h"
#include "printing/DataSetSource.h"
#include "settings/IniFile.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"
#include "widgets/DateBox.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/ExitWatcher.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Invoice = settings::InvoiceSection;

// The texts the head shows until the first "New" or "Open saved".
const QString DesignInvoiceNo = QStringLiteral("Invoice no");
const QString DesignCustomer = QStringLiteral("Customer");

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

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::ClickFocus);  // none takes the focus on tabbing
    button->setAutoDefault(false);
    return button;
}

bool sameRowValues(const std::optional<core::Money>& a, const data::FieldRef& field)
{
    return a.has_value() ? (!field.isNull() && field.asMoney() == *a) : field.isNull();
}

}  // namespace

TfmInvoice::TfmInvoice(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmInvoice"));
    setWindowTitle(QStringLiteral("Zovidu"));
    setHelpTopic(QStringLiteral("IDH_WriteInvoice"));
    setHelpContext(3);
    addBackItem();
    mnSavePdf = menuBar()->addAction(QStringLiteral("Save as PDF…"));
    mnSavePdf->setObjectName(QStringLiteral("mnSavePdf"));
    connect(mnSavePdf, &QAction::triggered, this, &TfmInvoice::mnSavePdfClick);
    addHelpItem();

    buildHead();
    buildButtons();
    buildRows();
    buildFoot();
    layOutForScreen();
    FormCreate();
}

TfmInvoice::~TfmInvoice()
{
    // The grid's model reads the rows table; it goes before the tables do.
    delete gdInvoiceRows;
    gdInvoiceRows = nullptr;
    // Withdrawn when the editor goes, not when it closes: finance charging shows the same
    // editor again for the next interest invoice, and Products opens at each print.
    for (const QString& password : m_passwords)
        m_session->removePassword(password);
}

// ---------------------------------------------------------------- building the window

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
    imgLogo->installEventFilter(this);

    cbDocument = new QComboBox(head);
    cbDocument->setObjectName(QStringLiteral("cbDocument"));
    cbDocument->addItems({invoicing::DocInvoice, invoicing::DocCreditInvoice, invoicing::DocReceipt});
    QFont bold = cbDocument->font();
    bold.setBold(true);
    cbDocument->setFont(bold);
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

    widgets::onExit(edInvDate, [this] { edInvDateExit(); });
    widgets::onExit(edDueDate, [this] { edDueDateExit(); });
    widgets::onExit(edCustNo, [this] { edCustNoExit(); });
    edCustNo->installEventFilter(this);
    edCustNo->setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the search
}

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
        connect(button, &QPushButton::clicked, this, [this, t] { showHelp(t); });
    }
}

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
    setTabOrder(edOurReference, gdInvoiceRows);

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
    mTotal->setFixedHeight(mTotal->fontMetrics().lineSpacing() * 3 + 8);
    mTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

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

void TfmInvoice::layOutForScreen()
{
    const platform::ScreenSize screen = platform::screenSize();
    // Maximised: the whole usable screen, also where no window manager maximises it.
    setGeometry(0, 0, std::max(screen.width, 800), std::max(screen.usableHeight, 600));
    setWindowState(windowState() | Qt::WindowMaximized);
    const int headWidth = 725;
    const int left = screen.width <= 800 ? 0 : (screen.width - headWidth) / 2 - 75;
    const int rowsHeight = screen.usableHeight <= 600 ? 450 : 550;

    auto* outer = new QVBoxLayout(panel());
    outer->setContentsMargins(screen.width <= 800 ? 0 : std::max(left, 4), 4, 4, 4);

    auto* top = new QHBoxLayout;
    QWidget* head = panel()->findChild<QWidget*>(QStringLiteral("pnlHead"));
    head->setFixedWidth(headWidth);
    top->addWidget(head);
    auto* buttons = new QVBoxLayout;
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
    outer->addWidget(gdInvoiceRows, 1);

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

// ---------------------------------------------------------------- creation

void TfmInvoice::FormCreate()
{
    IsSaved = true;
    IsPrinted = true;
    IsOpened = false;
    OpenedStandard = false;
    ViewOnly = false;
    CallerMode.clear();

    // Foot panel from the company data.
    const core::CompanyData& company = core::startupValues().company;
    lbFootName->setText(company.name);
    lbFootAddress->setText(company.address);
    lbFootCity->setText(company.city);
    lbFootZip->setText(company.zip.isEmpty() ? QString() : QStringLiteral(", ") + company.zip);
    lbFootZip->setVisible(!company.zip.isEmpty());
    lbFootPhone->setText(company.phone.isEmpty() ? QString() : QStringLiteral("Phone ") + company.phone);
    lbFootFax->setText(company.fax.isEmpty() ? QString() : QStringLiteral("Fax ") + company.fax);
    lbFootEmail->setText(company.email);
    lbFootBank->setText(company.bank.isEmpty() ? QString() : QStringLiteral("Bank ") + company.bank);

    cbDocument->setCurrentIndex(0);
    openTables();
    setInvoiceDate(core::Date::today());

    LockEditing();
    edInvNo->setText(DesignInvoiceNo);
    edCust->setText(DesignCustomer);
    edCustAddressLine1->setText(QStringLiteral("Address line 1"));
    edCustAddressLine2->setText(QStringLiteral("Address line 2"));
    edCustAddressLine3->setText(QStringLiteral("Address line 3"));
    if (core::startupValues().countryCode == core::country::US)
        edCustAddressLine3->hide();

    readSettings();
    setDueDate(invoiceDate().addDays(Terms));  // a sensible date to show until "New" sets it
    showLogo();
    showTerms();
    Totalsums();
}

void TfmInvoice::openTables()
{
    const QString dataFolder = core::startupValues().dataFolder;
    m_session = std::make_unique<data::Session>(QStringLiteral("sInvoice"), dataFolder);
    for (const char* table : {"IHead", "IRow", "Customers", "Products"}) {
        m_passwords << data::tablePassword(dataFolder, QLatin1String(table));
        m_session->addPassword(m_passwords.last(), QLatin1String(table));  // tried first for its table
    }

    m_TRow = std::make_unique<data::Table>(*m_session, QStringLiteral("TRow"));
    m_TRow->afterDelete = [this](data::Table&) { dbTRowAfterDelete(); };
    m_TRow->open();
    m_total = std::make_unique<data::Query>(*m_session);
    m_total->setSql(QStringLiteral("SELECT Sum(\"Sum\")AS Total FROM TRow"));

    m_customers = std::make_unique<data::Table>(*m_session, QStringLiteral("Customers"));
    m_customers->setIndexName(QStringLiteral("Cust. no"));
    m_customers->open();
    m_IHead = std::make_unique<data::Table>(*m_session, QStringLiteral("IHead"));
    m_IHead->setIndexName(QStringLiteral("Invoice no"));
    m_IHead->open();
    m_IRow = std::make_unique<data::Table>(*m_session, QStringLiteral("IRow"));
    m_IRow->setIndexName(QStringLiteral("ID"));
    m_IRow->setMaster(*m_IHead, QStringLiteral("ID"), QStringLiteral("ID"));
    m_IRow->open();
    m_products = std::make_unique<data::Table>(*m_session, QStringLiteral("Products"));
    m_products->setIndexName(QStringLiteral("Code"));

    gdInvoiceRows->setDataSet(*m_TRow,
                              {{QStringLiteral("Item"), {}, 34},
                               {QStringLiteral("Code"), {}, 100},
                               {QStringLiteral("Description"), {}, 304},
                               {QStringLiteral("Qty"), {}, 40},
                               {QStringLiteral("Unit"), {}, 40},
                               {QStringLiteral("Price"), {}, 71},
                               {QStringLiteral("Discount"), {}, 40, false},
                               {QStringLiteral("Sum"), {}, 105}});
}

void TfmInvoice::readSettings()
{
    m_settings = std::make_unique<settings::IniFile>(settings::invoiceFilePath(core::startupValues().dataFolder));
    const settings::IniFile& f = *m_settings;
    Terms = f.readInteger(Invoice, QStringLiteral("Terms"), 0);
    m_autonum = f.readBool(Invoice, QStringLiteral("Autonum"), false);
    m_rounding = f.readBool(Invoice, QStringLiteral("Rounding"), false);
    m_counter = invoicing::readDayCounter(f, platform::systemFormats().shortDateFormat);
    core::startupValues().envelope = f.readString(Invoice, QStringLiteral("Envelope"), QString());
    mTotal->setPlainText(settings::memoPlainText(
        TdmService::DecodeSettingsText(f.readString(Invoice, QStringLiteral("Free Text"), QString()))));
    QTextCursor all(mTotal->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}

void TfmInvoice::showLogo()
{
    const QString folder = core::startupValues().dataFolder;
    const QString logo = settings::logoFilePath(folder);
    const QString standard = folder + QStringLiteral("/Standard.bmp");
    QPixmap picture(QFileInfo::exists(logo) ? logo : standard);
    imgLogo->setPixmap(picture);
}

void TfmInvoice::showTerms() { lbTermsDays->setText(QString::number(Terms)); }

void TfmInvoice::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    btnNewInvoice->setFocus();  // the window opens on "New"
}

bool TfmInvoice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgLogo && event->type() == QEvent::MouseButtonPress) {
        showHelp(QStringLiteral("IDH_LogoType"));
        return true;
    }
    if (watched == edCustNo && fmCustGet) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F10 || key->key() == Qt::Key_Space) {
                edCustNoKeyDown(key);
                return true;  // no blank typed into the number
            }
        } else if (event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            edCustNoMouseDown(static_cast<QMouseEvent*>(event));
            return true;
        }
    }
    return widgets::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------- rows and totals

void TfmInvoice::AllRows()
{
    data::Table& rows = *m_TRow;
    // A new row with values is stored first. A new row nobody has typed into yet stays the
    // user's new row: it is set aside for the walk and begun again after it.
    const bool newEmptyRow = rows.state() == data::DataSet::State::Insert && !rows.isModified();
    if (newEmptyRow)
        rows.cancel();
    else if (rows.state() == data::DataSet::State::Insert)
        rows.post();
    const data::Bookmark here = rows.bookmark();
    try {
        writeRowSums();
    } catch (const core::MoneyOverflow&) {
        // Nothing was written; the user's row is current again for the window to mend.
        if (here.isValid())
            rows.gotoBookmark(here);
        throw;
    }
    if (newEmptyRow)
        rows.append();
    else if (here.isValid())
        rows.gotoBookmark(here);
}

void TfmInvoice::writeRowSums()
{
    data::Table& rows = *m_TRow;
    data::Session::Transaction transaction(*m_session);
    core::Money block;
    for (rows.first(); !rows.eof(); rows.next()) {
        invoicing::RowAmounts amounts{
            rows.fieldByName(QStringLiteral("Code")).asString(),
            rows.fieldByName(QStringLiteral("Unit")).asString(),
            rows.fieldByName(QStringLiteral("Qty")).isNull()
                ? std::nullopt
                : std::optional<double>(rows.fieldByName(QStringLiteral("Qty")).asDouble()),
            rows.fieldByName(QStringLiteral("Price")).isNull()
                ? std::nullopt
                : std::optional<core::Money>(rows.fieldByName(QStringLiteral("Price")).asMoney()),
            std::nullopt,
        };
        block = invoicing::computeRow(amounts, block);
        // Rows whose figures already stand as computed are not written again.
        const bool taxRow = invoicing::isTaxRow(amounts.code, amounts.unit);
        const bool priceChanges = taxRow && !sameRowValues(amounts.price, rows.fieldByName(QStringLiteral("Price")));
        if (!priceChanges && sameRowValues(amounts.sum, rows.fieldByName(QStringLiteral("Sum"))))
            continue;
        widgets::beginEditing(rows);
        if (priceChanges)
            rows.fieldByName(QStringLiteral("Price")).setMoney(*amounts.price);
        if (amounts.sum)
            rows.fieldByName(QStringLiteral("Sum")).setMoney(*amounts.sum);
        else
            rows.fieldByName(QStringLiteral("Sum")).clear();
    }
    if (rows.isEditing())
        rows.post();
    transaction.commit();
}

bool TfmInvoice::Totalsums()
{
    m_total->close();
    m_total->open();
    core::Money total = m_total->isEmpty() ? core::Money() : m_total->fieldByName(QStringLiteral("Total")).asMoney();
    m_total->close();
    if (documentKind() == invoicing::DocCreditInvoice)
        total = -total;
    InvoiceTotal = total;
    // Rounding changes only what is shown and printed, never the saved total.
    edTotal->setText(platform::formatCurrency(m_rounding ? total.roundedToUnits() : total));
    return true;
}

bool TfmInvoice::EmptyInvoice()
{
    if (m_TRow->isEditing())
        m_TRow->cancel();
    m_TRow->emptyTable();
    m_TRow->refresh();
    return true;
}

void TfmInvoice::gdInvoiceRowsColExit(int column)
{
    if (ViewOnly)
        return;  // a printed invoice keeps the sums it was printed with
    try {
        // A new row past the last one, as Enter or Tab in "Sum" begins it, stays (AllRows).
        try {
            AllRows();
            Totalsums();
        } catch (const core::MoneyOverflow& e) {
            // The value just typed took a sum past the range: it goes, as a value past a
            // limit does, and the sums stand as they were before it.
            platform::messages().error(QString::fromUtf8(e.what()));
            clearTypedAmount(column);
            try {
                AllRows();
                Totalsums();
            } catch (const core::MoneyOverflow&) {
                // Still past the range (many rows): the sums stand as they were, said once.
            }
            return;
        }
        checkLimits(column);
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
}

void TfmInvoice::clearTypedAmount(int column)
{
    data::Table& rows = *m_TRow;
    if (rows.isEmpty())
        return;
    // The price when it was typed; else the quantity (also a tax row's percentage, when
    // the row became a tax row in another column).
    const bool price = column == ColPrice;
    widgets::beginEditing(rows);
    rows.fieldByName(price ? QStringLiteral("Price") : QStringLiteral("Qty")).clear();
    rows.post();
    gdInvoiceRows->setSelectedIndex(price ? ColPrice : ColQty);
    gdInvoiceRows->setFocus();
}

void TfmInvoice::checkLimits(int column)
{
    data::Table& rows = *m_TRow;
    if (rows.isEmpty())
        return;
    const double qty = rows.fieldByName(QStringLiteral("Qty")).asDouble();
    const double price = rows.fieldByName(QStringLiteral("Price")).asMoney().toDouble();
    invoicing::LimitBreach breach = invoicing::LimitBreach::None;
    if (column == ColQty)
        breach = invoicing::checkQuantityLimit(qty);
    else if (column == ColPrice)
        breach = invoicing::checkPriceLimit(price, qty);
    if (breach == invoicing::LimitBreach::None)
        return;

    platform::messages().beep();
    widgets::beginEditing(rows);
    platform::messages().warning(invoicing::limitMessage(breach));
    // The cleared value stays in the sums until the next column exit recomputes them.
    if (breach == invoicing::LimitBreach::Quantity) {
        rows.fieldByName(QStringLiteral("Qty")).clear();
        gdInvoiceRows->setSelectedIndex(ColDescription);
    } else {
        rows.fieldByName(QStringLiteral("Price")).clear();
        gdInvoiceRows->setSelectedIndex(breach == invoicing::LimitBreach::Price ? ColUnit : ColQty);
    }
    gdInvoiceRows->setFocus();
}

void TfmInvoice::gdInvoiceRowsColEnter(int column)
{
    gdInvoiceRows->setToolTip(column == ColCode ? QStringLiteral("Alt for taxes, F10  or SPACE for products")
                                                : QString());
}

void TfmInvoice::gdInvoiceRowsKeyDown(QKeyEvent* event)
{
    const int column = gdInvoiceRows->selectedIndex();
    switch (event->key()) {
    case Qt::Key_Control:
        if (column == ColItem)
            btnPrint->setFocus();
        break;
    case Qt::Key_Alt:
        if (column == ColCode && fmTaxget)
            platform::execModal(*fmTaxget);
        break;
    case Qt::Key_F10:
    case Qt::Key_Space:
        if (column == ColCode && fmArtsok)
            platform::execModal(*fmArtsok);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (column <= ColUnit) {
            gdInvoiceRows->setSelectedIndex(column + 1);
        } else if (column == ColPrice) {
            gdInvoiceRows->setSelectedIndex(ColSum);  // over the hidden "Discount"
        } else if (column == ColSum) {
            try {
                m_TRow->append();
            } catch (const data::Abort&) {
                break;
            }
            gdInvoiceRows->setSelectedIndex(ColItem);
        }
        break;
    default:
        break;
    }
}

void TfmInvoice::gdInvoiceRowsMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && fmArtsok)
        platform::execModal(*fmArtsok);
}

void TfmInvoice::dbTRowAfterDelete() { Totalsums(); }

// ---------------------------------------------------------------- head

QString TfmInvoice::documentKind() const { return cbDocument->currentText(); }

core::Date TfmInvoice::invoiceDate() const { return core::Date::fromQDate(edInvDate->date()); }

core::Date TfmInvoice::dueDate() const { return core::Date::fromQDate(edDueDate->date()); }

void TfmInvoice::setInvoiceDate(core::Date date) { edInvDate->setDate(date.toQDate()); }

void TfmInvoice::setDueDate(core::Date date) { edDueDate->setDate(date.toQDate()); }

void TfmInvoice::cbDocumentChange()
{
    const bool receipt = documentKind() == invoicing::DocReceipt;
    lbDueDate->setVisible(!receipt);
    edDueDate->setVisible(!receipt);
    pnlTerms->setVisible(!receipt);
    lbInvDate->setText(receipt ? QStringLiteral("Date") : QStringLiteral("Invoice date"));
}

void TfmInvoice::edInvDateExit()
{
    setDueDate(documentKind() == invoicing::DocReceipt ? invoiceDate() : invoiceDate().addDays(Terms));
}

void TfmInvoice::edDueDateExit()
{
    Terms = invoiceDate().daysTo(dueDate());
    showTerms();
}

void TfmInvoice::edCustNoExit()
{
    if (m_locked)
        return;
    data::Table& customers = *m_customers;
    if (!customers.findKey({data::Value(edCustNo->text())}))
        return;  // an unknown number stays as typed, without a message
    const core::CustomerAddress address{
        customers.fieldByName(QStringLiteral("Address line 1")).asString(),
        customers.fieldByName(QStringLiteral("Address line 2")).asString(),
        customers.fieldByName(QStringLiteral("City")).asString(),
        customers.fieldByName(QStringLiteral("State")).asString(),
        customers.fieldByName(QStringLiteral("Zip")).asString(),
    };
    const core::InvoiceAddressLines lines = core::invoiceAddressLines(address, core::startupValues().countryCode);
    edCustAddressLine1->setText(lines.line1);
    edCustAddressLine2->setText(lines.line2);
    if (lines.line3)
        edCustAddressLine3->setText(*lines.line3);
    edCust->setText(customers.fieldByName(QStringLiteral("Company")).asString());
    edYourReference->setText(customers.fieldByName(QStringLiteral("Reference")).asString());
    // After the focus has gone where it was going.
    QMetaObject::invokeMethod(edInvDate, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

void TfmInvoice::edCustNoKeyDown(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_F10 || event->key() == Qt::Key_Space) && fmCustGet)
        platform::execModal(*fmCustGet);
}

void TfmInvoice::edCustNoMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && fmCustGet)
        platform::execModal(*fmCustGet);
}

void TfmInvoice::LockEditing()
{
    m_locked = true;
    for (QWidget* w : std::initializer_list<QWidget*>{cbDocument, edInvNo, edInvDate, edDueDate, edCustNo, edCust,
                                                      edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                                                      edYourReference, edOurReference, gdInvoiceRows})
        w->setEnabled(false);
}

void TfmInvoice::UnlockEditing()
{
    m_locked = false;
    for (QWidget* w : std::initializer_list<QWidget*>{cbDocument, edInvNo, edInvDate, edDueDate, edCustNo, edCust,
                                                      edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                                                      edYourReference, edOurReference, gdInvoiceRows})
        w->setEnabled(true);
}

void TfmInvoice::EmptyHead()
{
    for (QLineEdit* box : {edInvNo, edCustNo, edCust, edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                           edYourReference, edOurReference})
        box->clear();
}

QString TfmInvoice::NextInvoiceNumber()
{
    return invoicing::nextInvoiceNumber(
        m_counter, core::Date::today(), platform::systemFormats().shortDateFormat,
        [this](const QString& number) { return invoicing::invoiceNumberTaken(*m_session, number); });
}

qint64 TfmInvoice::headToWrite() const
{
    const bool toLoadedHead =
        invoicing::saveTarget(IsOpened, OpenedStandard, invoicing::isStandardInvoice(edCust->text()))
        == invoicing::SaveTarget::LoadedHead;
    return toLoadedHead ? OpenedId : 0;
}

bool TfmInvoice::settleInvoiceNumber()
{
    if (ViewOnly || !invoicing::invoiceNumberTaken(*m_session, edInvNo->text(), headToWrite()))
        return true;
    // A printed standard invoice lends its number to the copy made from it; another
    // program on the same data may have given the number meanwhile.
    if (m_autonum && CallerMode != QLatin1String("Finance")) {
        edInvNo->setText(NextInvoiceNumber());
        return true;
    }
    platform::messages().error(
        QStringLiteral("The invoice number %1 is already given to another invoice.").arg(edInvNo->text()));
    return false;
}

void TfmInvoice::settleRows()
{
    data::Table& rows = *m_TRow;
    if (rows.isEditing())
        rows.post();
    if (rows.isEmpty())
        return;
    rows.last();
    if (rows.fieldByName(QStringLiteral("Description")).asString().isEmpty()
        && rows.fieldByName(QStringLiteral("Price")).asMoney().isZero())
        rows.remove();
}

void TfmInvoice::dropUnsavedRows()
{
    for (data::Table* t : {m_IHead.get(), m_IRow.get(), m_customers.get(), m_products.get()})
        if (t->isEditing())
            t->cancel();
}

bool TfmInvoice::SaveInvoice()
{
    data::Session::Transaction transaction(*m_session);
    try {
        if (!writeInvoice()) {
            dropUnsavedRows();
            return false;
        }
    } catch (...) {
        dropUnsavedRows();
        throw;
    }
    transaction.commit();
    IsSaved = true;
    return true;
}

bool TfmInvoice::writeInvoice()
{
    data::Table& heads = *m_IHead;
    const bool toLoadedHead = headToWrite() != 0;
    if (toLoadedHead) {
        if (!heads.locate({QStringLiteral("ID")}, {data::Value(OpenedId)}))
            throw data::EngineError(data::RecordDeleted,
                                    QStringLiteral("The saved invoice is no longer in the table IHead."));
        heads.edit();
    } else {
        heads.append();
    }
    heads.fieldByName(QStringLiteral("Document")).setString(documentKind());
    heads.fieldByName(QStringLiteral("Invoice date")).setDate(invoiceDate());
    heads.fieldByName(QStringLiteral("Due")).setDate(dueDate());
    heads.fieldByName(QStringLiteral("Customer no")).setString(edCustNo->text());
    heads.fieldByName(QStringLiteral("Customer")).setString(edCust->text());
    heads.fieldByName(QStringLiteral("Address line 1")).setString(edCustAddressLine1->text());
    heads.fieldByName(QStringLiteral("Address line 2")).setString(edCustAddressLine2->text());
    heads.fieldByName(QStringLiteral("Address line 3")).setString(edCustAddressLine3->text());
    heads.fieldByName(QStringLiteral("Your reference")).setString(edYourReference->text());
    heads.fieldByName(QStringLiteral("Our reference")).setString(edOurReference->text());
    heads.fieldByName(QStringLiteral("Total")).setMoney(InvoiceTotal);
    // An invoice gets its number in the table only when it has been printed; no number is
    // an empty field, so that the unique index leaves it out.
    heads.fieldByName(QStringLiteral("Printed")).setBool(IsPrinted);
    if (IsPrinted && !edInvNo->text().isEmpty())
        heads.fieldByName(QStringLiteral("Invoice no")).setString(edInvNo->text());
    else
        heads.fieldByName(QStringLiteral("Invoice no")).clear();
    if (documentKind() == invoicing::DocReceipt)
        heads.fieldByName(QStringLiteral("Paid")).setDate(invoiceDate());
    if (!heads.post())
        return false;

    settleRows();
    data::Table& saved = *m_IRow;
    if (toLoadedHead) {
        saved.first();
        while (!saved.isEmpty())
            saved.remove();
    }
    data::Table& rows = *m_TRow;
    for (rows.first(); !rows.eof(); rows.next()) {
        saved.append();
        for (const char* field : {"Item", "Code", "Description", "Qty", "Unit", "Price", "Discount", "Sum"})
            saved.fieldByName(QLatin1String(field)).setValue(rows.fieldByName(QLatin1String(field)).value());
        saved.post();
    }
    return true;
}

void TfmInvoice::LoadInvoice()
{
    data::Table& heads = *m_IHead;
    OpenedPrinted = false;
    UnlockEditing();
    setInvoiceDate(core::Date::today());
    setDueDate(core::Date::today().addDays(Terms));
    if (heads.fieldByName(QStringLiteral("Printed")).asBool()) {
        setInvoiceDate(heads.fieldByName(QStringLiteral("Invoice date")).asDate());
        setDueDate(heads.fieldByName(QStringLiteral("Due")).asDate());
        edInvNo->setText(heads.fieldByName(QStringLiteral("Invoice no")).asString());
        OpenedPrinted = true;
    }
    OpenedId = heads.fieldByName(QStringLiteral("ID")).asInt();
    const int kind = cbDocument->findText(heads.fieldByName(QStringLiteral("Document")).asString());
    cbDocument->setCurrentIndex(kind < 0 ? 0 : kind);
    edCustNo->setText(heads.fieldByName(QStringLiteral("Customer no")).asString());
    edCust->setText(heads.fieldByName(QStringLiteral("Customer")).asString());
    edCustAddressLine1->setText(heads.fieldByName(QStringLiteral("Address line 1")).asString());
    edCustAddressLine2->setText(heads.fieldByName(QStringLiteral("Address line 2")).asString());
    edCustAddressLine3->setText(heads.fieldByName(QStringLiteral("Address line 3")).asString());
    edYourReference->setText(heads.fieldByName(QStringLiteral("Your reference")).asString());
    edOurReference->setText(heads.fieldByName(QStringLiteral("Our reference")).asString());

    data::Table& rows = *m_TRow;
    data::Table& saved = *m_IRow;
    {
        data::Session::Transaction transaction(*m_session);
        for (saved.first(); !saved.eof(); saved.next()) {
            rows.append();
            for (const char* field : {"Item", "Code", "Description", "Qty", "Unit", "Price", "Discount", "Sum"})
                rows.fieldByName(QLatin1String(field)).setValue(saved.fieldByName(QLatin1String(field)).value());
            rows.post();
        }
        transaction.commit();
    }
    rows.first();
    // The sums of a printed invoice stand as they were printed; any other invoice's sums
    // are computed anew rather than trusted from storage.
    if (!OpenedPrinted || invoicing::isStandardInvoice(edCust->text()))
        AllRows();
    Totalsums();
    IsSaved = false;
    IsPrinted = false;
    if (m_autonum && edInvNo->text().isEmpty())
        edInvNo->setText(NextInvoiceNumber());
    OpenedStandard = invoicing::isStandardInvoice(edCust->text());
    IsOpened = true;
    ViewOnly = OpenedPrinted && !OpenedStandard;
}

void TfmInvoice::UpdateStatistics()
{
    const core::Date date = invoiceDate();
    data::Table& customers = *m_customers;
    if (customers.findKey({data::Value(edCustNo->text())})) {
        customers.edit();
        customers.fieldByName(QStringLiteral("Periods sales"))
            .setMoney(customers.fieldByName(QStringLiteral("Periods sales")).asMoney() + InvoiceTotal);
        customers.fieldByName(QStringLiteral("Last invoice")).setDate(date);
        customers.post();
    }
    data::Table& products = *m_products;
    data::Table& rows = *m_TRow;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (!products.findKey({data::Value(rows.fieldByName(QStringLiteral("Code")).asString())}))
            continue;
        products.edit();
        // The row's sum as it stands: a credit invoice's rows raise the products' sales too.
        products.fieldByName(QStringLiteral("Periods sales"))
            .setMoney(products.fieldByName(QStringLiteral("Periods sales")).asMoney()
                      + rows.fieldByName(QStringLiteral("Sum")).asMoney());
        products.fieldByName(QStringLiteral("Last invoice")).setDate(date);
        products.post();
    }
}

void TfmInvoice::SavePrinted()
{
    const bool savedBefore = IsSaved;
    // Products is open only while the statistics are updated; a table cannot be opened
    // inside a transaction, so it opens just before.
    m_products->open();
    try {
        data::Session::Transaction transaction(*m_session);
        try {
            if (!OpenedPrinted)
                UpdateStatistics();
            if (!ViewOnly && !SaveInvoice())
                throw data::Abort();
            // The counter goes to the file before the tables commit: a crash in between
            // leaves a gap in the numbers, never a number given twice.
            if (m_autonum && CallerMode != QLatin1String("Finance")) {
                invoicing::writeDayCounter(*m_settings, m_counter);
                QString error;
                if (!m_settings->updateFile(&error))
                    throw std::runtime_error(QStringLiteral("The settings file %1 could not be written: %2")
                                                 .arg(QDir::toNativeSeparators(m_settings->path()), error)
                                                 .toStdString());
            }
        } catch (...) {
            dropUnsavedRows();  // before the rollback, whose re-reading would post them
            throw;
        }
        transaction.commit();
    } catch (...) {
        IsSaved = savedBefore;
        m_products->close();
        throw;
    }
    m_products->close();
}

void TfmInvoice::saveCurrent()
{
    if (printedUnsaved())
        SavePrinted();
    else
        SaveInvoice();
}

// ---------------------------------------------------------------- commands

void TfmInvoice::btnNewInvoiceClick()
{
    try {
        if (!IsSaved && !ViewOnly && platform::messages().confirm(QStringLiteral("Save the invoice?")))
            saveCurrent();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return;
    }
    InvoiceTotal = core::Money();
    UnlockEditing();
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    Terms = m_settings->readInteger(Invoice, QStringLiteral("Terms"), 0);
    showTerms();
    if (m_autonum)
        edInvNo->setText(NextInvoiceNumber());
    setDueDate(invoiceDate().addDays(Terms));
    IsSaved = IsPrinted = OpenedStandard = IsOpened = OpenedPrinted = ViewOnly = false;
    cbDocument->setFocus();
}

void TfmInvoice::btnOpenClick()
{
    // A printed invoice whose saving failed is not dropped unasked.
    try {
        if (printedUnsaved() && platform::messages().confirm(QStringLiteral("Save the invoice?")))
            SavePrinted();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return;
    }
    EmptyHead();
    EmptyInvoice();
    Totalsums();
    if (fmGetInv)
        platform::execModal(*fmGetInv);
    if (ViewOnly)
        LockEditing();
}

void TfmInvoice::btnAbortClick()
{
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    IsSaved = true;
    if (CallerMode == QLatin1String("Finance"))
        close();
    else
        IsPrinted = true;
}

void TfmInvoice::btnPrintClick()
{
    try {
        printInvoice();
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
}

void TfmInvoice::printInvoice()
{
    const bool printedBefore = printedUnsaved();
    IsPrinted = false;
    Terms = invoiceDate().daysTo(dueDate());
    showTerms();
    settleRows();
    Totalsums();  // a total past the range stops here, before anything is printed or saved
    if (!settleInvoiceNumber()) {
        IsPrinted = printedBefore;
        return;
    }

    invoicing::InvoicePrintValues values;
    values.documentKind = documentKind();
    values.invoiceNo = edInvNo->text();
    values.invoiceDate = invoiceDate();
    values.dueDate = dueDate();
    values.customerNo = edCustNo->text();
    values.customerName = edCust->text();
    values.customerVatNo = invoicing::customerVatNo(*m_customers, values.customerNo);
    values.addressLine1 = edCustAddressLine1->text();
    values.addressLine2 = edCustAddressLine2->text();
    values.addressLine3 = edCustAddressLine3->text();
    values.yourReference = edYourReference->text();
    values.ourReference = edOurReference->text();
    values.totalText = edTotal->text();
    values.terms = Terms;
    values.freeText = mTotal->toPlainText();
    values.countryCode = core::startupValues().countryCode;
    {
        std::unique_ptr<invoicing::InvoiceLayout> layout = invoicing::createInvoiceLayout(values.countryCode);
        printing::DataSetSource rows(*m_TRow);
        layout->afterPrint = [this] { IsPrinted = true; };
        layout->fill(values, rows);
        layout->report().previewModal();
    }
    if (!IsPrinted) {
        IsPrinted = printedBefore;
        return;  // closed without printing, or only some pages printed
    }
    try {
        SavePrinted();
    } catch (...) {
        // What went to the printer stays on screen as it was printed, to be saved later.
        LockEditing();
        throw;
    }
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    LockEditing();
}

void TfmInvoice::mnSavePdfClick()
{
    const std::optional<QString> path = platform::askSaveFileName(this, QStringLiteral("Save as PDF"), QDir::homePath(),
                                                                  QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    QString file = *path;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    try {
        settleRows();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return;
    }
    invoicing::InvoicePrintValues values;
    values.documentKind = documentKind();
    values.invoiceNo = edInvNo->text();
    values.invoiceDate = invoiceDate();
    values.dueDate = dueDate();
    values.customerNo = edCustNo->text();
    values.customerName = edCust->text();
    values.customerVatNo = invoicing::customerVatNo(*m_customers, values.customerNo);
    values.addressLine1 = edCustAddressLine1->text();
    values.addressLine2 = edCustAddressLine2->text();
    values.addressLine3 = edCustAddressLine3->text();
    values.yourReference = edYourReference->text();
    values.ourReference = edOurReference->text();
    values.totalText = edTotal->text();
    values.terms = invoiceDate().daysTo(dueDate());
    values.freeText = mTotal->toPlainText();
    values.countryCode = core::startupValues().countryCode;
    printing::DataSetSource rows(*m_TRow);
    try {
        // The hybrid e-invoice when the company data allows, else the plain PDF and why.
        const QString plainBecause = invoicing::saveInvoicePdf(file, values, rows, invoicing::readInvoiceRows(*m_TRow),
                                                               InvoiceTotal, m_rounding);
        if (!plainBecause.isEmpty())
            platform::messages().plain(plainBecause);
    } catch (const einvoice::Problem& problem) {
        platform::messages().error(problem.message());
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
}

bool TfmInvoice::FormCloseQuery()
{
    // Printing and saving are offered before the window goes, so that a failure keeps
    // the window open with the invoice in it.
    const bool offers = CallerMode != QLatin1String("Finance") && !OpenedStandard;
    try {
        if (offers && !IsPrinted && !ViewOnly && platform::messages().confirm(QStringLiteral("Print the invoice?")))
            printInvoice();
        const bool unsaved = printedUnsaved() || (offers && !IsSaved && !IsOpened && !ViewOnly);
        if (unsaved && platform::messages().confirm(QStringLiteral("Save the invoice?")))
            saveCurrent();
    } catch (const data::Abort&) {
        return false;
    } catch (const std::exception& e) {
        reportEngineError(e);
        return false;
    }
    return true;
}

void TfmInvoice::FormClose()
{
    if (CallerMode != QLatin1String("Finance") && !OpenedStandard) {
        invoicing::writeDayCounter(*m_settings, m_counter);
        QString error;
        if (!m_settings->updateFile(&error))
            platform::messages().error(error);
    }
    try {
        EmptyInvoice();
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
    EmptyHead();
}

void TfmInvoice::reportEngineError(const std::exception& error)
{
    const auto* engine = dynamic_cast<const data::EngineError*>(&error);
    QString text = engine ? engine->message() : QString::fromUtf8(error.what());
    if (printedUnsaved())
        text += QStringLiteral("\n\nThe invoice has been printed but not saved. It stays in the editor: save it "
                               "once the cause is removed (\"New\" and \"Back\" offer to save it).");
    platform::messages().error(text);
}

// ---------------------------------------------------------------- companions

data::Table& TfmInvoice::invoiceRows() { return *m_TRow; }

data::Table& TfmInvoice::invoiceHeads() { return *m_IHead; }

void TfmInvoice::setCustomer(const QString& customerNo, const QString& name, const QString& reference,
                             const QString& line1, const QString& line2, const std::optional<QString>& line3)
{
    edCustAddressLine1->setText(line1);
    edCustAddressLine2->setText(line2);
    if (line3)
        edCustAddressLine3->setText(*line3);
    edCustNo->setText(customerNo);
    edCust->setText(name);
    edYourReference->setText(reference);
}

void TfmInvoice::focusInvoiceDate() { edInvDate->setFocus(); }

void TfmInvoice::setRowsColumn(int column) { gdInvoiceRows->setSelectedIndex(column); }

void TfmInvoice::startFinanceInvoice(const QString& invoiceNo, int terms, const FinanceHead& head)
{
    CallerMode = QStringLiteral("Finance");
    InvoiceTotal = core::Money();
    UnlockEditing();
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    Terms = terms;
    showTerms();
    edInvNo->setText(invoiceNo + QStringLiteral("-F"));
    setDueDate(invoiceDate().addDays(terms));
    IsSaved = IsPrinted = OpenedStandard = IsOpened = OpenedPrinted = false;
    edCustNo->setText(head.customerNo);
    edCust->setText(head.customer);
    edCustAddressLine1->setText(head.addressLine1);
    edCustAddressLine2->setText(head.addressLine2);
    edCustAddressLine3->setText(head.addressLine3);
    edYourReference->setText(head.yourReference);
    edOurReference->setText(head.ourReference);
}
