/*
 * Brings the tables of a data folder up to their current structure, one version step at a time.
 * upgradeTableVersions walks a fixed list of table, version and step, reads each table's stored
 * version, and runs the step written for that version. Each step hands upgrade a change to the
 * table's TableDef and, for invoice heads, a pass over the rows. upgrade reads the structure,
 * applies the change, stamps the new version and rebuilds the table through structure::rebuild in
 * one transaction on the dbsCustomers session. Password registration brackets each step, and an
 * EngineError is reported while the run moves on.
 */
#include "data/UpdateModule.h"

#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Schema.h"
#include "data/TableStructure.h"

#include <QSet>

namespace data {

namespace {

// Positions count from 1, as the steps name them.
void replaceField(TableDef& def, int position, const FieldDef& field, const QString& table)
{
    // Replacing in place keeps the position, so rebuild converts the old field's values into the
    // new field; position 8 replaces def.fields[7], and a position outside 1 to the field count
    // throws.
    if (position < 1 || position > def.fields.size())
        throw EngineError(NotATable,
                          QStringLiteral("Table \"%1\" has no field at position %2").arg(table).arg(position));
    def.fields[position - 1] = field;
}

void addField(TableDef& def, int position, const FieldDef& field)
{
    // The place is clamped. With 18 fields, position 20 gives index 19, clamped to 18, which
    // appends; a position below 1 inserts first.
    def.fields.insert(std::clamp(position - 1, 0, int(def.fields.size())), field);
}

// Names are compared lower-cased, because SQLite column names ignore case. The first repeat
// throws, and upgrade calls this before its transaction begins.
void refuseDuplicateNames(const TableDef& def)
{
    QSet<QString> seen;
    for (const FieldDef& f : def.fields) {
        const QString key = f.name.toLower();
        if (seen.contains(key))
            throw EngineError(SqlError,
                              QStringLiteral("Table \"%1\" already has a field \"%2\"").arg(def.name, f.name));
        seen.insert(key);
    }
}

// A text field "Code" of 20 characters, optionally required.
FieldDef code20(bool required = false) { return FieldDef::text(QStringLiteral("Code"), 20, required); }

}  // namespace

// dbsCustomers is a session on the data folder through which the step attaches and rebuilds its
// table.
TdmUpdateVersions::TdmUpdateVersions(const QString& dataFolder, UpgradeReport& report)
    : m_dataFolder(dataFolder), m_report(report), dbsCustomers(QStringLiteral("dbsCustomers"), dataFolder)
{ }

// Reporting, registering the password, attaching, reading the structure, applying change, stamping
// newVersion and checking names all happen before the transaction. rows() then runs inside it
// ahead of the rebuild, so row fixes and the new structure commit together, and the commit is
// reached only when both succeed.
void TdmUpdateVersions::upgrade(const QString& table, const QString& message, int newVersion,
                                const std::function<void(TableDef&)>& change, const std::function<void()>& rows)
{
    m_report.upgrading(message);
    const bool encrypted = Schema::isEncrypted(table);
    const QString password = encrypted ? tablePassword(m_dataFolder, table) : QString();
    if (encrypted)
        dbsCustomers.addPassword(password, table);
    try {
        Session::Attachment dbCustomers = dbsCustomers.attach(table);
        TableDef def = structure::read(dbsCustomers.db(), dbCustomers.schema(), dbCustomers.table());
        change(def);
        def.version = newVersion;
        refuseDuplicateNames(def);
        Session::Transaction rebuild(dbsCustomers);
        if (rows)
            rows();
        structure::rebuild(dbsCustomers.db(), dbCustomers.schema(), dbCustomers.table(), def);
        rebuild.commit();
    } catch (...) {
        dbsCustomers.removePassword(password);
        throw;
    }
    dbsCustomers.removePassword(password);
}

void TdmUpdateVersions::UpgradeCustomers1()
{
    upgrade(QStringLiteral("Customers"), QStringLiteral("Customers database is upgraded from version 1 to 2"), 2,
            [](TableDef& def) {
                // Field 8 becomes a 15-character Zip, with its old values converted and cut to 15;
                // Note goes to position 20, or to the end when there are fewer fields.
                replaceField(def, 8, FieldDef::text(QStringLiteral("Zip"), 15), def.name);
                addField(def, 20, FieldDef::text(QStringLiteral("Note"), 10));
            });
}

void TdmUpdateVersions::UpgradeCustomers2()
{
    upgrade(QStringLiteral("Customers"), QStringLiteral("Customers database is upgraded from version 2 to 3"), 3,
            [](TableDef& def) {
                FieldDef eInvoice = FieldDef::of(QStringLiteral("E-invoice"), FieldType::Boolean);
                eInvoice.defaultValue = Value(false);  // for rows added later; existing rows stay empty
                addField(def, 21, eInvoice);
            });
}

void TdmUpdateVersions::UpgradeCustomers3()
{
    upgrade(QStringLiteral("Customers"), QStringLiteral("Customers database is upgraded from version 3 to 4"), 4,
            [](TableDef& def) {
                // The list starts with the primary index at position 0.
                if (def.indexes.size() > 1)
                    def.indexes.removeAt(1);
                // createIndexSql writes this as "Customers.Cust. no" over that field.
                def.indexes.append(IndexDef::secondary(QStringLiteral("Cust. no"), {QStringLiteral("Cust. no")}));
            });
}

void TdmUpdateVersions::UpgradeCustomers4()
{
    upgrade(QStringLiteral("Customers"), QStringLiteral("Customers database is upgraded from version 4 to 5"), 5,
            [](TableDef& def) {
                // Appended fields start empty in existing rows, and no old values move.
                def.fields << FieldDef::text(QStringLiteral("VAT no"), 25)
                           << FieldDef::text(QStringLiteral("Country code"), 2);
            });
}

void TdmUpdateVersions::UpgradeTaxes1()
{
    upgrade(QStringLiteral("Taxes"), QStringLiteral("Taxes database is upgraded from version 1 to 2"), 2,
            [](TableDef& def) {
                // Both fields go after the existing ones, so existing rows keep all their values
                // and leave these empty.
                def.fields << FieldDef::text(QStringLiteral("Category"), 2)
                           << FieldDef::text(QStringLiteral("Exemption reason"), 100);
            });
}

void TdmUpdateVersions::UpgradeProducts1()
{
    upgrade(QStringLiteral("Products"), QStringLiteral("Products database is upgraded from version 1 to 2"), 2,
            [](TableDef& def) { replaceField(def, 1, code20(true), def.name); });
}

void TdmUpdateVersions::UpgradeInvoiceHeads1()
{
    upgrade(QStringLiteral("IHead"), QStringLiteral("Invoice database is upgraded from version 1 to 2"), 2,
            [](TableDef& def) {
                // Each call inserts one place after the previous one, so the four land at 19 to 22
                // when at least 18 fields exist; otherwise they append in this order.
                addField(def, 19, FieldDef::of(QStringLiteral("Interest charged"), FieldType::Currency));
                addField(def, 20, FieldDef::of(QStringLiteral("Rest"), FieldType::Currency));
                addField(def, 21, FieldDef::of(QStringLiteral("Discarded"), FieldType::Boolean));
                addField(def, 22, FieldDef::of(QStringLiteral("Delay"), FieldType::Integer));
            });
}

void TdmUpdateVersions::UpgradeInvoiceHeads2()
{
    QStringList renamed;
    // Runs inside upgrade's transaction before the rebuild, so the unique index that the rebuild
    // creates finds no repeated number.
    const auto separateDuplicates = [this, &renamed] {
        Query blank(dbsCustomers);
        // Blank numbers become NULL first, so they do not count as repeats of each other: equality
        // never matches NULL, and a unique index allows many NULLs.
        blank.setSql(QStringLiteral("UPDATE IHead SET \"Invoice no\" = NULL WHERE \"Invoice no\" = ''"));
        blank.execute();
        Query twice(dbsCustomers);
        // Only rows that have a same-numbered row with a lower ID are chosen, so the lowest ID of
        // each number keeps it.
        twice.setSql(QStringList{
            QStringLiteral("SELECT ID, \"Invoice no\", Customer FROM IHead h"),
            QStringLiteral(
                "WHERE EXISTS (SELECT 1 FROM IHead e WHERE e.\"Invoice no\" = h.\"Invoice no\" AND e.ID < h.ID)"),
            QStringLiteral("ORDER BY ID")});
        twice.open();
        struct Head {
            qint64 id;
            QString number, customer;
        };
        std::vector<Head> later;  // read whole before any is renamed
        for (twice.first(); !twice.eof(); twice.next())
            later.push_back({twice.fieldByName(QStringLiteral("ID")).asInt(),
                             twice.fieldByName(QStringLiteral("Invoice no")).asString(),
                             twice.fieldByName(QStringLiteral("Customer")).asString()});
        twice.close();
        for (const Head& head : later) {
            const QString& number = head.number;
            // The first free suffix is taken: for A100 with A100-2 taken, A100-3 is used. Each
            // check sees the renames already made, so two later copies of A100 become A100-2 and
            // A100-3.
            for (int n = 2;; ++n) {
                const QString candidate = QStringLiteral("%1-%2").arg(number).arg(n);
                Query taken(dbsCustomers);
                taken.setSql(QStringLiteral("SELECT COUNT(*) FROM IHead WHERE \"Invoice no\" = :Number"));
                taken.setParam(QStringLiteral("Number"), Value(candidate));
                taken.open();
                if (taken.field(0).asInt() > 0)
                    continue;
                Query rename(dbsCustomers);
                rename.setSql(QStringLiteral("UPDATE IHead SET \"Invoice no\" = :Number WHERE ID = :Id"));
                rename.setParam(QStringLiteral("Number"), Value(candidate));
                rename.setParam(QStringLiteral("Id"), Value(head.id));
                rename.execute();
                renamed << QStringLiteral("%1 → %2 (%3)").arg(number, candidate, head.customer);
                break;
            }
        }
    };
    upgrade(
        QStringLiteral("IHead"), QStringLiteral("Invoice database is upgraded from version 2 to 3"), 3,
        [](TableDef& def) {
            // read strips the "IHead." prefix, so the index is found by its bare name, ignoring
            // case.
            for (IndexDef& index : def.indexes)
                if (index.name.compare(QLatin1String("Invoice no"), Qt::CaseInsensitive) == 0)
                    index.unique = true;
        },
        separateDuplicates);
    // Reached only when upgrade returned without throwing, so renames are reported only for a
    // finished step.
    if (!renamed.isEmpty())
        m_report.changed(QStringLiteral("These invoice numbers had been given to more than one invoice. "
                                        "The first invoice keeps its number; the later ones now carry "
                                        "a suffix:\n\n")
                         + renamed.join(QLatin1Char('\n')));
}

void TdmUpdateVersions::UpgradeEditRows1()
{
    upgrade(QStringLiteral("TRow"), QStringLiteral("Temp. file for invoicing is upgraded from version 1 to version 2"),
            2, [](TableDef& def) { replaceField(def, 3, code20(), def.name); });
}

void TdmUpdateVersions::UpgradeInvoiceRows1()
{
    upgrade(QStringLiteral("IRow"), QStringLiteral("Database for invoice rows is upgraded from version 1 to version 2"),
            2, [](TableDef& def) { replaceField(def, 3, code20(), def.name); });
}

void TdmUpdateVersions::UpgradePrintRows1()
{
    upgrade(QStringLiteral("Printrow"),
            QStringLiteral("Database for printig invoice rows is upgraded from version 1 to version 2"), 2,
            [](TableDef& def) { replaceField(def, 3, code20(), def.name); });
}

// Runs every entry whose table is at the entry's version. Versions are read afresh for each entry,
// and a table's entries come in ascending order, so a table at version 1 passes through all its
// steps in one run: Customers goes from 1 to 5 and IHead from 1 to 3.
void upgradeTableVersions(const QString& dataFolder, UpgradeReport& report)
{
    // Each entry names a table, the version it must be at, and the member that takes it one
    // version up.
    struct Test {
        const char* table;
        int version;
        void (TdmUpdateVersions::*step)();
    };
    static const Test tests[] = {
        {"Customers", 1, &TdmUpdateVersions::UpgradeCustomers1},
        {"Customers", 2, &TdmUpdateVersions::UpgradeCustomers2},
        {"Customers", 3, &TdmUpdateVersions::UpgradeCustomers3},
        {"Customers", 4, &TdmUpdateVersions::UpgradeCustomers4},
        {"Products", 1, &TdmUpdateVersions::UpgradeProducts1},
        {"IHead", 1, &TdmUpdateVersions::UpgradeInvoiceHeads1},
        {"TRow", 1, &TdmUpdateVersions::UpgradeEditRows1},
        {"IRow", 1, &TdmUpdateVersions::UpgradeInvoiceRows1},
        {"Printrow", 1, &TdmUpdateVersions::UpgradePrintRows1},
        {"IHead", 2, &TdmUpdateVersions::UpgradeInvoiceHeads2},
        {"Taxes", 1, &TdmUpdateVersions::UpgradeTaxes1},
    };

    Session dbsVersions(QStringLiteral("dbsVersions"), dataFolder);
    // These four tables get their passwords on the version session so that tableVersion can read
    // them.
    for (const char* t : {"Customers", "Products", "IHead", "IRow"})
        dbsVersions.addTablePassword(QString::fromLatin1(t));
    QSet<QString> unreadable;
    for (const Test& test : tests) {
        const QString table = QString::fromLatin1(test.table);
        // A table whose version could not be read is reported once and skipped for its remaining
        // entries.
        if (unreadable.contains(table))
            continue;
        try {
            if (dbsVersions.tableVersion(table) != test.version)
                continue;
        } catch (const EngineError& e) {
            unreadable.insert(table);
            report.failed(e.message());
            continue;
        }
        try {
            // Each step gets a fresh module and so its own session; a step's EngineError is
            // reported and the remaining entries still run.
            TdmUpdateVersions module(dataFolder, report);
            (module.*test.step)();
        } catch (const EngineError& e) {
            report.failed(e.message());
        }
    }
    // The passwords registered above are removed once the loop ends.
    dbsVersions.removeAllPasswords();
}

}  // namespace data
