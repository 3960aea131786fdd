/*
 * Builds the main window: the start picture, a menu bar whose commands open their windows modally,
 * and the start-up checks, which run once during construction. Most commands create their windows
 * in an app::CommandWindows on the stack. It sets and later clears the process-wide pointers other
 * windows reach them by, and deletes every window when the command returns or throws. Commands
 * with several windows fix the deletion order with setReleaseOrder. The manual command tries two
 * readers in turn through RunProgram, where a result of 32 or less counts as failure.
 */
#include "app/Start.h"

#include "accounting/Accounting.h"
#include "accounting/Assets.h"
#include "accounting/Balance.h"
#include "accounting/CustomReports.h"
#include "accounting/DayLedger.h"
#include "accounting/GetGroup.h"
#include "accounting/Groups.h"
#include "accounting/OneYear.h"
#include "accounting/Snapshot.h"
#include "app/CommandWindows.h"
#include "app/Om.h"
#include "app/StartCheck.h"
#include "app/StartPicture.h"
#include "app/Startup.h"
#include "app/Update.h"
#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "data/KeyFile.h"
#include "data/UpdateModule.h"
#include "invoicing/GetInv.h"
#include "invoicing/InvRegister.h"
#include "invoicing/Invoice.h"
#include "platform/Commands.h"
#include "platform/Help.h"
#include "platform/Launcher.h"
#include "platform/Messages.h"
#include "printing/PreviewInterface.h"
#include "printing/PrinterList.h"
#include "receivables/Expected.h"
#include "receivables/Finance.h"
#include "receivables/RegPayments.h"
#include "receivables/Reminders.h"
#include "registers/Artreg.h"
#include "registers/Artsok.h"
#include "registers/CustGet.h"
#include "registers/CustReg.h"
#include "registers/Taxes.h"
#include "registers/Taxget.h"
#include "registers/qrTaxPrint.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "setup/Backup.h"
#include "setup/Company.h"
#include "setup/Documentdata.h"
#include "setup/LogoCopy.h"
#include "setup/PassphraseCommand.h"
#include "widgets/Form.h"
#include "widgets/Mnemonics.h"
#include "widgets/UpgradeMessages.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// Tooltip for a menu command that addCommand disables because it has no handler.
const QString NotAvailableYet = QStringLiteral("Not available yet");

// Which real program stands for each reader the manual command tries (see DECISIONS.md):
// the first is the desktop's default opener, the second the PDF viewer named in the
// invoice settings file, [Help] "PdfViewer" (default "evince").
QString readerFor(const QString& program)
{
    // Example: "Acrord32" opens the file with xdg-open, "ACROBAT" in any case reads the viewer
    // from the settings file, and any other name is started as given.
    if (program.compare(QLatin1String("Acrord32"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("xdg-open");
    if (program.compare(QLatin1String("Acrobat"), Qt::CaseInsensitive) == 0) {
        // The settings file is read anew on each call, so a changed PdfViewer takes effect at the
        // next try.
        const settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
        // Surrounding blanks in the setting are dropped, so "evince " still names the program.
        return file.readString(QStringLiteral("Help"), QStringLiteral("PdfViewer"), QStringLiteral("evince")).trimmed();
    }
    return program;
}

}  // namespace

TfmStart::TfmStart(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmStart"));
    setWindowTitle(QStringLiteral("Zovidu"));
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    setCentralWidget(pnlMain);
    Image1 = new QLabel(pnlMain);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The translucent background lets the window behind show through the picture's transparent
    // parts.
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(app::startPicture());
    // FormCreate uses this fixed 512x256 size to centre the picture.
    Image1->resize(512, 256);
    // The menu is built before FormCreate, so it is already in place if FormCreate opens the
    // restore window.
    buildMenu();
    FormCreate();
}

void TfmStart::FormCreate()
{
    core::StartupValues& values = core::startupValues();
    // Runs with the shared start-up values, before they are read for the picture's position and
    // the data folder.
    app::runStartupSequence(values);
    // The start picture in the middle of the usable screen.
    Image1->move((values.screenWidth - Image1->width()) / 2, (values.usableScreenHeight - Image1->height()) / 2);
    // A table that cannot be opened is named now, not met later in a window; tables of older
    // versions are brought up to date, each step with its own message, once all are sound.
    switch (app::checkDataFolderAtStart(values.dataFolder)) {
    case app::StartCheck::Sound: {
        // The messages object lives only for the upgrade; the braces let this case declare it.
        widgets::UpgradeMessages upgradeMessages;
        data::upgradeTableVersions(values.dataFolder, upgradeMessages);
        break;
    }
    // Nothing more is done; the start goes on with the folder as it is.
    case app::StartCheck::Faulty:
        break;
    case app::StartCheck::RestoreWanted:
        // Opens the backup window modally from inside the constructor, already in its restore
        // step.
        openRestore();
        break;
    }
    // Installed whatever the check's result, after any restore or upgrade has finished.
    printing::installPreviewInterface();
}

// Returns the action so buildMenu can keep it in a member.
QAction* TfmStart::addCommand(QMenu* menu, const char* name, const QString& caption, void (TfmStart::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // A null handler gives a greyed-out command with the not-available tooltip.
    if (handler) {
        // Through connectCommand, an error thrown by a handler is caught for that command instead
        // of reaching the application's notify.
        platform::connectCommand(action, &QAction::triggered, this, handler);
    } else {
        action->setEnabled(false);
        action->setToolTip(NotAvailableYet);
    }
    return action;
}

void TfmStart::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside this window instead of handing it to a desktop-wide menu bar.
    MainMenu1->setNativeMenuBar(false);

    // Exit is an action on the bar itself, not an entry in a submenu.
    mnExit = MainMenu1->addAction(QStringLiteral("Exit"));
    mnExit->setObjectName(QStringLiteral("mnExit"));
    platform::connectCommand(mnExit, &QAction::triggered, this, &TfmStart::mnExitClick);

    auto heading = [this](const char* name, const QString& caption) {
        QMenu* menu = MainMenu1->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        // Without this, the disabled commands' tooltips would not appear in the menus.
        menu->setToolTipsVisible(true);
        return menu;
    };

    mnInvoicing = heading("mnInvoicing", QStringLiteral("Invoicing"));
    mnWriteInvoice =
        addCommand(mnInvoicing, "mnWriteInvoice", QStringLiteral("Write invoice"), &TfmStart::mnWriteInvoiceClick);
    mnPayments = addCommand(mnInvoicing, "mnPayments", QStringLiteral("Register payments"), &TfmStart::mnPaymentsClick);
    mnReminders = addCommand(mnInvoicing, "mnReminders", QStringLiteral("Reminders"), &TfmStart::mnRemindersClick);
    mnFinanceCharging = addCommand(mnInvoicing, "mnFinanceCharging", QStringLiteral("Finance charging"),
                                   &TfmStart::mnFinanceChargingClick);
    Expected = addCommand(mnInvoicing, "Expected", QStringLiteral("Expected payments"), &TfmStart::ExpectedClick);

    mnAccounting = heading("mnAccounting", QStringLiteral("Accounting"));
    mnRegister =
        addCommand(mnAccounting, "mnRegister", QStringLiteral("Enter transactions"), &TfmStart::mnRegisterClick);
    mnSnapshot = addCommand(mnAccounting, "mnSnapshot", QStringLiteral("Snapshot"), &TfmStart::mnSnapshotClick);
    mnbalance = addCommand(mnAccounting, "mnbalance", QStringLiteral("Accounting report"), &TfmStart::mnbalanceClick);
    mnCustom = addCommand(mnAccounting, "mnCustom", QStringLiteral("Custom reports"), &TfmStart::mnCustomClick);
    mnLists = addCommand(mnAccounting, "mnLists", QStringLiteral("Daybook/Ledger"), &TfmStart::mnListsClick);
    mnGroups = addCommand(mnAccounting, "mnGroups", QStringLiteral("Groups"), &TfmStart::mnGroupsClick);
    mnAsset = addCommand(mnAccounting, "mnAsset", QStringLiteral("Fixed assets list"), &TfmStart::mnAssetClick);

    mnDatabases = heading("mnDatabases", QStringLiteral("Databases"));
    mnCustomers = addCommand(mnDatabases, "mnCustomers", QStringLiteral("Customers"), &TfmStart::mnCustomersClick);
    mnProducts = addCommand(mnDatabases, "mnProducts", QStringLiteral("Products"), &TfmStart::mnProductsClick);
    mnInvoices = addCommand(mnDatabases, "mnInvoices", QStringLiteral("Invoices"), &TfmStart::mnInvoicesClick);
    mnTaxes = addCommand(mnDatabases, "mnTaxes", QStringLiteral("Taxes"), &TfmStart::mnTaxesClick);

    mnSystem = heading("mnSystem", QStringLiteral("System"));
    mnCompany = addCommand(mnSystem, "mnCompany", QStringLiteral("Company data"), &TfmStart::mnCompanyClick);
    mnSetup = addCommand(mnSystem, "mnSetup", QStringLiteral("Program setup"), &TfmStart::mnSetupClick);
    mnLogoIn = addCommand(mnSystem, "mnLogoIn", QStringLiteral("Logotype installation"), &TfmStart::mnLogoInClick);
    mnUpdate = addCommand(mnSystem, "mnUpdate", QStringLiteral("Update program"), &TfmStart::mnUpdateClick);
    mnBackup = addCommand(mnSystem, "mnBackup", QStringLiteral("Backup"), &TfmStart::mnBackupClick);
    mnPassword = addCommand(mnSystem, "mnPassword", QStringLiteral("Password…"), &TfmStart::mnPasswordClick);

    mnHelp = heading("mnHelp", QStringLiteral("Help"));
    mnAbotZovidu = addCommand(mnHelp, "mnAbotZovidu", QStringLiteral("About Zovidu"), &TfmStart::mnAbotZoviduClick);
    mnHelptexts = addCommand(mnHelp, "mnHelptexts", QStringLiteral("Help texts"), &TfmStart::mnHelptextsClick);
    mnManual = addCommand(mnHelp, "mnManual", QStringLiteral("Manual"), &TfmStart::mnManualClick);
    mnFirst = addCommand(mnHelp, "mnFirst", QStringLiteral("First start"), &TfmStart::mnFirstClick);
    widgets::giveMnemonics(MainMenu1->actions());  // Alt+I opens Invoicing
}

void TfmStart::mnExitClick()
{
    // Exit code 0 ends the event loop; declining leaves the program running.
    if (platform::messages().confirm(QStringLiteral("Exit program?")))
        QApplication::exit(0);
}

void TfmStart::mnWriteInvoiceClick()
{
    app::CommandWindows windows;
    // Only the editor is shown. The other four windows are kept so their pointers are set while it
    // runs and cleared afterwards.
    TfmInvoice* editor = windows.keep(new TfmInvoice(this), &fmInvoice);
    windows.keep(new TfmTaxget(this), &fmTaxget);
    windows.keep(new TfmCustGet(this), &fmCustGet);
    windows.keep(new TfmGetInv(this), &fmGetInv);
    windows.keep(new TfmArtsok(this), &fmArtsok);
    windows.showModal(*editor);
}

void TfmStart::mnFinanceChargingClick()
{
    // The finance window first; then the editor with its companions, which it drives.
    app::CommandWindows windows;
    TfmFinance* finance = windows.keep(new TfmFinance(this), &fmFinance);
    TfmInvoice* editor = windows.keep(new TfmInvoice(this), &fmInvoice);
    windows.keep(new TfmTaxget(this), &fmTaxget);
    windows.keep(new TfmCustGet(this), &fmCustGet);
    windows.keep(new TfmGetInv(this), &fmGetInv);
    windows.keep(new TfmArtsok(this), &fmArtsok);
    // The editor and its companions go before the finance window that drives them. Without this
    // order the finance window, kept first, would be released first.
    windows.setReleaseOrder({editor, fmTaxget, fmCustGet, fmGetInv, fmArtsok, finance});
    windows.showModal(*finance);
}

void TfmStart::mnPaymentsClick()
{
    app::CommandWindows windows;
    // Kept without a reference, so no process-wide pointer is set or cleared for this window.
    TfmRegpayments* payments = windows.keep(new TfmRegpayments(this));
    windows.showModal(*payments);
}

void TfmStart::mnRemindersClick()
{
    app::CommandWindows windows;
    TfmReminders* reminders = windows.keep(new TfmReminders(this));
    windows.showModal(*reminders);
}

void TfmStart::ExpectedClick()
{
    app::CommandWindows windows;
    TfmExpected* expected = windows.keep(new TfmExpected(this));
    windows.showModal(*expected);
}

void TfmStart::mnSnapshotClick()
{
    app::CommandWindows windows;
    TfmSnapshot* snapshot = windows.keep(new TfmSnapshot(this));
    windows.showModal(*snapshot);
}

void TfmStart::mnbalanceClick()
{
    app::CommandWindows windows;
    TfmBalance* balance = windows.keep(new TfmBalance(this));
    windows.showModal(*balance);
}

void TfmStart::mnCustomClick()
{
    app::CommandWindows windows;
    TfmCustomReports* custom = windows.keep(new TfmCustomReports(this));
    windows.showModal(*custom);
}

void TfmStart::mnListsClick()
{
    app::CommandWindows windows;
    TfmDayLedger* lists = windows.keep(new TfmDayLedger(this));
    windows.showModal(*lists);
}

void TfmStart::mnAssetClick()
{
    // The assets window first, then the one-year window it shows; released the other way.
    app::CommandWindows windows;
    TfmAssets* assets = windows.keep(new TfmAssets(this), &fmAssets);
    TfmOneYear* oneYear = windows.keep(new TfmOneYear(this), &fmOneYear);
    windows.setReleaseOrder({oneYear, assets});
    windows.showModal(*assets);
}

void TfmStart::mnCustomersClick()
{
    app::CommandWindows windows;
    TfmCustreg* customers = windows.keep(new TfmCustreg(this));
    windows.showModal(*customers);
}

void TfmStart::mnProductsClick()
{
    app::CommandWindows windows;
    TfmArtReg* products = windows.keep(new TfmArtReg(this));
    windows.showModal(*products);
}

void TfmStart::mnInvoicesClick()
{
    app::CommandWindows windows;
    TfmInvRegister* invoices = windows.keep(new TfmInvRegister(this));
    windows.showModal(*invoices);
}

void TfmStart::mnTaxesClick()
{
    // The list report is made first and released last.
    TfmqrTaxPrint listReport;
    app::CommandWindows windows;
    TfmTaxes* taxes = windows.keep(new TfmTaxes(&listReport, this));
    windows.showModal(*taxes);
}

void TfmStart::mnGroupsClick()
{
    app::CommandWindows windows;
    TfmGroups* groups = windows.keep(new TfmGroups(this));
    windows.showModal(*groups);
}

void TfmStart::mnRegisterClick()
{
    // The picker is shown without waiting while the entry window runs modally, so it is the
    // entry window's child (a modal window blocks every other); it is released first.
    app::CommandWindows windows;
    TfmAccounting* accounting = windows.keep(new TfmAccounting(this), &fmAccounting);
    // The entry window is the picker's Qt parent, so the picker must be deleted explicitly first.
    // Deleting the parent first would delete the picker a second time.
    TfmGetGroup* picker = windows.keep(new TfmGetGroup(accounting), &fmGetGroup);
    windows.setReleaseOrder({picker, accounting});
    windows.showModal(*accounting);
}

void TfmStart::mnCompanyClick()
{
    app::CommandWindows windows;
    TfmCompany* company = windows.keep(new TfmCompany(this));
    windows.showModal(*company);
}

void TfmStart::mnSetupClick()
{
    app::CommandWindows windows;
    TfmDocumentdata* setup = windows.keep(new TfmDocumentdata(this), &fmDocumentdata);
    windows.showModal(*setup);
}

void TfmStart::mnLogoInClick()
{
    app::CommandWindows windows;
    TfmLogoCopy* logo = windows.keep(new TfmLogoCopy(this), &fmLogoCopy);
    windows.showModal(*logo);
}

void TfmStart::mnBackupClick()
{
    app::CommandWindows windows;
    TfmBackup* backup = windows.keep(new TfmBackup(this), &fmBackup);
    windows.showModal(*backup);
}

void TfmStart::mnPasswordClick()
{
    // Works on the key file of the current data folder; the current time and the default printer
    // are handed in, not looked up inside.
    setup::passphraseCommand(data::KeyFile::pathForDataFolder(core::startupValues().dataFolder), this,
                             QDateTime::currentDateTime(), printing::systemDefaultPrinter());
}

void TfmStart::openRestore()
{
    app::CommandWindows windows;
    TfmBackup* backup = windows.keep(new TfmBackup(this), &fmBackup);
    // Starts the restore before the window is shown modally.
    backup->btnRestoreClick();
    windows.showModal(*backup);
}

void TfmStart::mnUpdateClick()
{
    app::CommandWindows windows;
    TfmUpdate* update = windows.keep(new TfmUpdate(this));
    windows.showModal(*update);
}

void TfmStart::mnAbotZoviduClick()
{
    app::CommandWindows windows;
    TAboutBox* about = windows.keep(new TAboutBox(this));
    windows.showModal(*about);
}

void TfmStart::mnHelptextsClick()
{
    // Opens the help file at the program's main topic; the First start command uses the same file
    // at IDH_First.
    platform::help().showTopic(widgets::helpFilePath(), QStringLiteral("IDH_Program"));
}

void TfmStart::mnFirstClick() { platform::help().showTopic(widgets::helpFilePath(), QStringLiteral("IDH_First")); }

// Returns 42 when the reader was started, and 2 when the file is missing or the start failed, so
// callers can test the result against 32.
int TfmStart::RunProgram(const QString& program, const QString& parameters, const QString& folder, int /*showMode*/)
{
    const QString reader = readerFor(program);
    // The file to open is looked up in the working folder, as the shell would.
    const QString file = QFileInfo(parameters).isAbsolute() ? parameters : folder + QLatin1Char('/') + parameters;
    if (!QFileInfo::exists(file))
        return 2;  // file not found
    // Only the start of the reader is checked, not whether it could open the file.
    return platform::startProgram(reader, {file}, folder) ? 42 : 2;
}

void TfmStart::mnManualClick()
{
    const QString helpFolder = core::startupValues().helpFolder;
    // Passed as the show mode, which RunProgram does not use.
    constexpr int normalShow = 1;
    // The desktop opener is tried first. The configured PDF viewer is tried only when that returns
    // 2, and the error shows only when both fail.
    if (RunProgram(QStringLiteral("Acrord32"), QStringLiteral("Zovidu.pdf"), helpFolder, normalShow) <= 32
        && RunProgram(QStringLiteral("Acrobat"), QStringLiteral("Zovidu.pdf"), helpFolder, normalShow) <= 32)
        platform::messages().error(
            QStringLiteral("There is no Acrobat program on this computer.\r\nThe manual can not be read."));
}
