#pragma once

// The upgrades of tables written by earlier versions of the program (TdmUpdateVersions).

#include "data/Definitions.h"
#include "data/Session.h"

#include <QString>

#include <functional>

namespace data {

// What the upgrades tell the user, in the order it happens; the caller shows it.
class UpgradeReport {
public:
    virtual ~UpgradeReport() = default;
    // A step is about to rebuild a table ("Customers database is upgraded from version 1 to 2").
    virtual void upgrading(const QString& message) = 0;
    // What a step changed besides the structure (numbers renamed, say).
    virtual void changed(const QString& message) = 0;
    // An engine error that stopped a step or a version test; the start goes on.
    virtual void failed(const QString& message) = 0;
};

// The upgrades of tables made by earlier versions of the program. Each step reports its
// message (UpgradeReport::upgrading) and rebuilds its table in place from the structure
// the file reports with the step's change: every row
// and value stays (a field keeps its values while its position stays, converted to a new
// type and cut to a new size; added fields start empty), encryption and password stay,
// and the file gets the new version number. A failing step throws EngineError and leaves
// the table as it was (one transaction), so it runs again at the next start.
//
// The steps are public for the start-up sequence; run each in a module of its own.
class TdmUpdateVersions {
public:
    TdmUpdateVersions(const QString& dataFolder, UpgradeReport& report);

    void UpgradeCustomers1();
    void UpgradeCustomers2();
    void UpgradeCustomers3();
    void UpgradeCustomers4();
    void UpgradeProducts1();
    void UpgradeInvoiceHeads1();
    // Makes the "Invoice no" index unique. Numbers that older versions gave twice are kept
    // on the first invoice (lowest ID); each later one gets "-2", "-3", … appended, and a
    // message lists every change, so that no invoice and no number is lost.
    void UpgradeInvoiceHeads2();
    void UpgradeEditRows1();
    void UpgradeInvoiceRows1();
    void UpgradePrintRows1();
    void UpgradeTaxes1();

private:
    // `rows` runs inside the rebuild's transaction, before the rebuild.
    void upgrade(const QString& table, const QString& message, int newVersion,
                 const std::function<void(TableDef&)>& change, const std::function<void()>& rows = {});

    QString m_dataFolder;
    UpgradeReport& m_report;
    Session dbsCustomers;
};

// The version tests of the start-up sequence: in this order, each on the version the table
// holds at that moment, "Customers" 1, 2, 3, 4, "Products" 1, "IHead" 1, "TRow" 1, "IRow" 1,
// "Printrow" 1, "IHead" 2, "Taxes" 1, each running its step in a fresh module. Engine errors are reported
// (UpgradeReport::failed) and the start goes on (a table whose version cannot be read is
// reported once and not tested again).
void upgradeTableVersions(const QString& dataFolder, UpgradeReport& report);

}  // namespace data
