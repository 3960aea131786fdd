#pragma once

// The main window (TfmStart, "Zovidu"): the start-up and the main menu.

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

// The main window: runs the start-up sequence when it is created and offers every command
// of the program in its menu. Each command opens its window modally and releases it after.
class TfmStart : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmStart(QWidget* parent = nullptr);

    // Asks the shell to start a reader program on a file of the given folder. Returns a
    // value above 32 when it started, 32 or less when it did not.
    static int RunProgram(const QString& program, const QString& parameters, const QString& folder, int showMode);

    QWidget* pnlMain;
    QLabel* Image1;
    QMenuBar* MainMenu1;

    QAction* mnExit;
    QMenu* mnInvoicing;
    QAction* mnWriteInvoice;
    QAction* mnPayments;
    QAction* mnReminders;
    QAction* mnFinanceCharging;
    QAction* Expected;
    QMenu* mnAccounting;
    QAction* mnRegister;
    QAction* mnSnapshot;
    QAction* mnbalance;
    QAction* mnCustom;
    QAction* mnLists;
    QAction* mnGroups;
    QAction* mnAsset;
    QMenu* mnDatabases;
    QAction* mnCustomers;
    QAction* mnProducts;
    QAction* mnInvoices;
    QAction* mnTaxes;
    QMenu* mnSystem;
    QAction* mnCompany;
    QAction* mnSetup;
    QAction* mnLogoIn;
    QAction* mnUpdate;
    QAction* mnBackup;
    QAction* mnPassword;
    QMenu* mnHelp;
    QAction* mnAbotZovidu;
    QAction* mnHelptexts;
    QAction* mnManual;
    QAction* mnFirst;

    int helpContext() const { return 1; }

public slots:
    void mnExitClick();
    void mnWriteInvoiceClick();
    void mnFinanceChargingClick();
    void mnPaymentsClick();
    void mnRemindersClick();
    void ExpectedClick();
    void mnSnapshotClick();
    void mnbalanceClick();
    void mnCustomClick();
    void mnListsClick();
    void mnAssetClick();
    void mnCustomersClick();
    void mnProductsClick();
    void mnInvoicesClick();
    void mnTaxesClick();
    void mnGroupsClick();
    void mnRegisterClick();
    void mnCompanyClick();
    void mnLogoInClick();
    void mnBackupClick();
    void mnPasswordClick();
    void mnSetupClick();
    void mnUpdateClick();
    void mnAbotZoviduClick();
    void mnHelptextsClick();
    void mnManualClick();
    void mnFirstClick();

private:
    void FormCreate();
    // The backup window, ready to restore (offered at start when a table cannot be used).
    void openRestore();
    void buildMenu();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, void (TfmStart::*handler)());
};
