/*
 * Creation, opening and closing of the invoice editor window. The constructor builds the head,
 * buttons, rows and foot; FormCreate then resets the state flags, fills the foot from the company
 * data, opens a session with its tables, shows placeholder texts and reads the invoice settings.
 * The rows being written live in the work table TRow, which is shown in the grid and summed by a
 * query. IHead and IRow hold saved invoices, with IRow following the current head. Closing first
 * offers to print and save, then writes the day counter back and empties the invoice. runCommand
 * and reportEngineError give engine errors one form for the user.
 */
#include "invoicing/Invoice.h"

#include "core/Country.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/InvoiceNumbering.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"
#include "widgets/DbGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {

// Settings section the invoice keys are read from.
const QString Invoice = settings::InvoiceSection;

// The texts the head shows until the first "New" or "Open saved".
const QString DesignInvoiceNo = QStringLiteral("Invoice no");
const QString DesignCustomer = QStringLiteral("Customer");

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
    mnMail = menuBar()->addAction(QStringLiteral("Mail…"));
    mnMail->setObjectName(QStringLiteral("mnMail"));
    connect(mnMail, &QAction::triggered, this, &TfmInvoice::mnMailClick);
    addHelpItem();

    buildHead();
    buildButtons();
    buildRows();
    buildFoot();
    layOutForScreen();
    // FormCreate comes last because it fills and sizes the controls built above.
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

// The placeholder counts as no number; e.g. "Invoice no" gives an empty string, and "1042" gives
// "1042".
QString TfmInvoice::typedInvoiceNo() const { return edInvNo->text() == DesignInvoiceNo ? QString() : edInvNo->text(); }

// ---------------------------------------------------------------- creation

void TfmInvoice::FormCreate()
{
    // Starting as saved and printed means that closing an untouched editor offers neither printing
    // nor saving.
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
    // Optional parts carry their own prefix and show nothing when empty. E.g. zip "12345" shows ",
    // 12345", and an empty zip also hides the label.
    lbFootZip->setText(company.zip.isEmpty() ? QString() : QStringLiteral(", ") + company.zip);
    lbFootZip->setVisible(!company.zip.isEmpty());
    lbFootPhone->setText(company.phone.isEmpty() ? QString() : QStringLiteral("Phone ") + company.phone);
    lbFootFax->setText(company.fax.isEmpty() ? QString() : QStringLiteral("Fax ") + company.fax);
    lbFootEmail->setText(company.email);
    lbFootBank->setText(company.bank.isEmpty() ? QString() : QStringLiteral("Bank ") + company.bank);

    cbDocument->setCurrentIndex(0);
    openTables();
    setInvoiceDate(core::Date::today());

    // Editing is locked before the placeholder texts go in.
    LockEditing();
    edInvNo->setText(DesignInvoiceNo);
    edCust->setText(DesignCustomer);
    edCustAddressLine1->setText(QStringLiteral("Address line 1"));
    edCustAddressLine2->setText(QStringLiteral("Address line 2"));
    edCustAddressLine3->setText(QStringLiteral("Address line 3"));
    // The third address line is hidden for US.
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
    // Each table's password is kept in m_passwords, so the destructor can withdraw exactly these.
    for (const char* table : {"IHead", "IRow", "Customers", "Products"}) {
        m_passwords << data::tablePassword(dataFolder, QLatin1String(table));
        m_session->addPassword(m_passwords.last(), QLatin1String(table));  // tried first for its table
    }

    m_TRow = std::make_unique<data::Table>(*m_session, QStringLiteral("TRow"));
    // After a row of TRow is deleted, dbTRowAfterDelete runs.
    m_TRow->afterDelete = [this](data::Table&) { dbTRowAfterDelete(); };
    m_TRow->open();
    m_total = std::make_unique<data::Query>(*m_session);
    // Sums the Sum column of TRow into one Total field.
    m_total->setSql(QStringLiteral("SELECT Sum(\"Sum\")AS Total FROM TRow"));

    m_customers = std::make_unique<data::Table>(*m_session, QStringLiteral("Customers"));
    m_customers->setIndexName(QStringLiteral("Cust. no"));
    m_customers->open();
    m_IHead = std::make_unique<data::Table>(*m_session, QStringLiteral("IHead"));
    m_IHead->setIndexName(QStringLiteral("Invoice no"));
    m_IHead->open();
    m_IRow = std::make_unique<data::Table>(*m_session, QStringLiteral("IRow"));
    m_IRow->setIndexName(QStringLiteral("ID"));
    // IRow shows only the rows whose ID matches the current IHead record.
    m_IRow->setMaster(*m_IHead, QStringLiteral("ID"), QStringLiteral("ID"));
    m_IRow->open();
    m_products = std::make_unique<data::Table>(*m_session, QStringLiteral("Products"));
    // Products only gets its index here; it is not opened with the others.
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
    // The settings file stays open in m_settings, since FormClose writes the day counter into it.
    m_settings = std::make_unique<settings::IniFile>(settings::invoiceFilePath(core::startupValues().dataFolder));
    const settings::IniFile& f = *m_settings;
    // Missing keys give 0 days of terms and no autonumbering or rounding.
    Terms = f.readInteger(Invoice, QStringLiteral("Terms"), 0);
    m_autonum = f.readBool(Invoice, QStringLiteral("Autonum"), false);
    m_rounding = f.readBool(Invoice, QStringLiteral("Rounding"), false);
    // The counter is read with the system's short date format.
    m_counter = invoicing::readDayCounter(f, core::systemFormats().shortDateFormat);
    // The envelope setting is stored in the shared startup values, not in this window.
    core::startupValues().envelope = f.readString(Invoice, QStringLiteral("Envelope"), QString());
    // The free text is decoded to plain text, then every paragraph is centred.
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
    // Without a logo file, Standard.bmp from the data folder is shown. A missing file gives an
    // empty picture.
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
    // A click on the logo opens the help topic on logos and is consumed.
    if (watched == imgLogo && event->type() == QEvent::MouseButtonPress) {
        showHelp(QStringLiteral("IDH_LogoType"));
        return true;
    }
    // F10, Space and right-click on the customer number go to its handlers only while fmCustGet
    // exists; otherwise the event passes on.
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
        // The day counter goes back to the settings file only outside Finance and standard-invoice
        // use. A write failure is shown but does not stop the close.
        invoicing::writeDayCounter(*m_settings, m_counter);
        QString error;
        if (!m_settings->updateFile(&error))
            platform::messages().error(error);
    }
    try {
        // EmptyHead runs even when emptying the invoice failed.
        EmptyInvoice();
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
    EmptyHead();
}

void TfmInvoice::runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const data::Abort&) {
        // The refused value has been told already.
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
}

void TfmInvoice::reportEngineError(const std::exception& error)
{
    // An EngineError supplies its own message; other exceptions give their what() text, read as
    // UTF-8.
    const auto* engine = dynamic_cast<const data::EngineError*>(&error);
    QString text = engine ? engine->message() : QString::fromUtf8(error.what());
    // When the invoice was printed but not saved, the user is told it remains in the editor.
    if (printedUnsaved())
        text += QStringLiteral("\n\nThe invoice has been printed but not saved. It stays in the editor: save it "
                               "once the cause is removed (\"New\" and \"Back\" offer to save it).");
    platform::messages().error(text);
}

// ---------------------------------------------------------------- companions

data::Table& TfmInvoice::invoiceRows() { return *m_TRow; }

// The picker shows and sorts this same table, so the order it sets stays for the editor's life.
data::Table& TfmInvoice::invoiceHeads() { return *m_IHead; }

// Selects a column of the rows grid by its index.
void TfmInvoice::setRowsColumn(int column) { gdInvoiceRows->setSelectedIndex(column); }
