#include "data/Schema.h"

namespace data {

namespace {

FieldDef text(const QString& name, int size, bool required = false) { return FieldDef::text(name, size, required); }
FieldDef of(const QString& name, FieldType type, bool required = false) { return FieldDef::of(name, type, required); }
IndexDef index(const QString& name, const QStringList& fields, bool caseInsensitive = false, bool unique = false)
{
    return IndexDef::secondary(name, fields, caseInsensitive, unique);
}

// Lengths the program chooses where the table list gives none: each holds at least what
// the windows accept (customer numbers 25, names and address lines 50, units 5).
// The name orders ("Company", "Reference", "Description", "Customer") are case-insensitive,
// so the search dialogs' case-insensitive partial search seeks in the index.
// Field 7 of "Customers", "Country", is the field no window uses (its positions run to 21
// while twenty fields are listed); so is field 18 of "IHead", "Currency".
TableDef customers(int version)
{
    TableDef t;
    t.name = QStringLiteral("Customers");
    t.encrypted = true;
    t.version = version;
    t.fields = {text("Cust. no", 25, true), text("Company", 50), text("Reference", 25), text("Address line 1", 50),
                text("Address line 2", 50), text("City", 30), text("Country", 30),
                // Version 1 kept the postcode at position 8 in a longer field.
                version == 1 ? text("Postcode", 30) : text("Zip", 15), text("State", 30), text("Phone", 25),
                text("Fax", 25), text("Mobile", 25), text("E-mail", 60), of("Total sales", FieldType::Currency),
                of("Periods sales", FieldType::Currency), of("Registered", FieldType::Date),
                of("Last invoice", FieldType::Date), of("Warning", FieldType::Boolean),
                of("Discount", FieldType::Float)};
    if (version >= 2)
        t.fields.append(text("Note", 10));
    if (version >= 3) {
        FieldDef eInvoice = of("E-invoice", FieldType::Boolean);
        eInvoice.defaultValue = Value(false);
        t.fields.append(eInvoice);
    }
    // Version 5: what an electronic invoice needs of the buyer. An empty country code
    // means the company's own country.
    if (version >= 5)
        t.fields << text("VAT no", 25) << text("Country code", 2);
    t.indexes = {IndexDef::primaryOn({QStringLiteral("Cust. no")})};
    if (version <= 3)
        t.indexes.append(index("Cust. no", {QStringLiteral("Cust. no")}, false, true));
    t.indexes.append(index("Company", {QStringLiteral("Company")}, true));
    t.indexes.append(index("Reference", {QStringLiteral("Reference")}, true));
    if (version >= 4)
        t.indexes.append(index("Cust. no", {QStringLiteral("Cust. no")}));
    return t;
}

TableDef products(int version)
{
    TableDef t;
    t.name = QStringLiteral("Products");
    t.encrypted = true;
    t.version = version;
    t.fields = {version == 1 ? text("Code", 15) : text("Code", 20, true),
                text("Description", 50),
                text("Unit", 5),
                of("Price", FieldType::Currency),
                text("Account", 20),
                of("Qty", FieldType::Float),
                of("Total sales", FieldType::Currency),
                of("Periods sales", FieldType::Currency),
                of("Registered", FieldType::Date),
                of("Last invoice", FieldType::Date)};
    t.indexes = {IndexDef::primaryOn({QStringLiteral("Code")}), index("Code", {QStringLiteral("Code")}),
                 index("Description", {QStringLiteral("Description")}, true)};
    return t;
}

TableDef invoiceHeads(int version)
{
    TableDef t;
    t.name = QStringLiteral("IHead");
    t.encrypted = true;
    t.version = version;
    t.fields = {of("ID", FieldType::AutoInc),
                text("Document", 15),
                text("Invoice no", 15),
                of("Invoice date", FieldType::Date),
                of("Due", FieldType::Date),
                text("Customer no", 25),
                text("Customer", 50),
                text("Address line 1", 50),
                text("Address line 2", 50),
                text("Address line 3", 50),
                text("Your reference", 25),
                text("Our reference", 25),
                of("Total", FieldType::Currency),
                of("Printed", FieldType::Boolean),
                of("Paid", FieldType::Date),
                of("Archived", FieldType::Date),
                of("Reminder", FieldType::Integer),
                text("Currency", 5)};
    if (version >= 2)
        t.fields << of("Interest charged", FieldType::Currency) << of("Rest", FieldType::Currency)
                 << of("Discarded", FieldType::Boolean) << of("Delay", FieldType::Integer);
    t.indexes = {IndexDef::primaryOn({QStringLiteral("ID")})};
    for (const char* name : {"Invoice no", "Invoice date", "Customer", "Customer no", "Document", "Due"}) {
        const QString field = QString::fromLatin1(name);
        // From version 3 no invoice number is given twice; an empty field (no number) is
        // not a number and may repeat.
        const bool unique = version >= 3 && field == QLatin1String("Invoice no");
        t.indexes.append(index(field, {field}, field == QLatin1String("Customer"), unique));
    }
    return t;
}

// The rows of an invoice, saved (IRow), being edited (TRow, keyed by its auto-increment
// "Key") or being printed in a listing (Printrow, without "Discount"). "Code" is the third
// field; version 1 had a shorter one. IRow and Printrow have no key of their own: their
// primary order is the order in which rows were added, which keeps the rows of one head
// in that order under the "ID" index too.
TableDef invoiceRows(const QString& name, int version)
{
    TableDef t;
    t.name = name;
    t.version = version;
    const bool editRows = name == QLatin1String("TRow");
    if (editRows)
        t.fields.append(of("Key", FieldType::AutoInc));
    else
        t.fields.append(of("ID", FieldType::Integer));
    t.fields << text("Item", 5) << (version == 1 ? text("Code", 10) : text("Code", 20)) << text("Description", 50)
             << of("Qty", FieldType::Float) << text("Unit", 5) << of("Price", FieldType::Currency);
    if (name != QLatin1String("Printrow"))
        t.fields << of("Discount", FieldType::Float);
    t.fields << of("Sum", FieldType::Currency);
    if (editRows) {
        t.indexes = {IndexDef::primaryOn({QStringLiteral("Key")})};
    } else {
        t.indexes = {IndexDef::insertionOrder(), index("ID", {QStringLiteral("ID")})};
        t.encrypted = name == QLatin1String("IRow");
    }
    return t;
}

TableDef printHeads()
{
    TableDef t;
    t.name = QStringLiteral("Printhead");
    t.fields = {of("ID", FieldType::Integer),        text("Document", 15), text("Invoice no", 15),
                of("Invoice date", FieldType::Date), text("Customer", 50), of("Total", FieldType::Currency)};
    t.indexes = {IndexDef::insertionOrder()};
    return t;
}

// Version 2 adds the VAT category of a rate (S, Z, E, AE, O; empty reads as S above 0 %
// and Z at 0 %) and the exemption reason that categories E, AE and O print.
TableDef taxes(int version)
{
    TableDef t;
    t.name = QStringLiteral("Taxes");
    t.version = version;
    t.fields = {text("Description", 100), of("Percent", FieldType::Float)};
    if (version >= 2)
        t.fields << text("Category", 2) << text("Exemption reason", 100);
    t.indexes = {IndexDef::insertionOrder(), index("Description", {QStringLiteral("Description")}, true)};
    return t;
}

TableDef reminders()
{
    TableDef t;
    t.name = QStringLiteral("REMINDERS");
    t.fields = {text("Source", 15), of("Date 1", FieldType::Date), of("Date 2", FieldType::Date),
                of("Date 3", FieldType::Date)};
    t.indexes = {IndexDef::insertionOrder()};
    return t;
}

TableDef groups()
{
    TableDef t;
    t.name = QStringLiteral("Groups");
    t.fields = {of("No", FieldType::Integer, true), text("Name", 50), text("Type", 30)};
    t.indexes = {IndexDef::primaryOn({QStringLiteral("No")})};
    return t;
}

TableDef notes()
{
    TableDef t;
    t.name = QStringLiteral("Notes");
    t.fields = {of("Date", FieldType::Date),        text("Note", 40),
                of("Group", FieldType::Integer),    of("Sum", FieldType::Currency),
                of("IntraDay", FieldType::Integer), text("Type", 2)};
    // No key of its own: rows with equal keys keep the order in which they were added.
    t.indexes = {IndexDef::insertionOrder(), index("Date", {QStringLiteral("Date")}, true),
                 index("Intraday", {QStringLiteral("Date"), QStringLiteral("IntraDay")})};
    return t;
}

TableDef assets()
{
    TableDef t;
    t.name = QStringLiteral("Assets");
    t.fields = {text("ID", 15), text("Description", 50), of("Start value", FieldType::Currency),
                of("Start year", FieldType::SmallInt), of("Years", FieldType::SmallInt)};
    for (int n = 1; n <= 10; ++n) {
        t.fields << of(QStringLiteral("Year %1").arg(n), FieldType::SmallInt)
                 << of(QStringLiteral("Depreciation  year %1").arg(n), FieldType::Currency)  // two blanks
                 << of(QStringLiteral("Rest year %1").arg(n), FieldType::Currency);
    }
    t.indexes = {IndexDef::insertionOrder()};  // read in its stored order
    return t;
}

std::optional<TableDef> build(const QString& name, int version)
{
    const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Customers"))
        return version >= 1 && version <= 5 ? std::optional(customers(version)) : std::nullopt;
    if (is("Products"))
        return version >= 1 && version <= 2 ? std::optional(products(version)) : std::nullopt;
    if (is("IHead"))
        return version >= 1 && version <= 3 ? std::optional(invoiceHeads(version)) : std::nullopt;
    for (const char* rows : {"IRow", "TRow", "Printrow"})
        if (is(rows))
            return version >= 1 && version <= 2 ? std::optional(invoiceRows(QString::fromLatin1(rows), version))
                                                : std::nullopt;
    if (is("Taxes"))
        return version >= 1 && version <= 2 ? std::optional(taxes(version)) : std::nullopt;
    if (version != 1)
        return std::nullopt;  // the other tables' version numbers are not used: always 1
    if (is("Printhead"))
        return printHeads();
    if (is("REMINDERS"))
        return reminders();
    if (is("Groups"))
        return groups();
    if (is("Notes"))
        return notes();
    if (is("Assets"))
        return assets();
    return std::nullopt;
}

}  // namespace

const QList<TableDef>& Schema::tables()
{
    static const QList<TableDef> all = {customers(5),
                                        products(2),
                                        invoiceHeads(3),
                                        invoiceRows(QStringLiteral("IRow"), 2),
                                        invoiceRows(QStringLiteral("TRow"), 2),
                                        printHeads(),
                                        invoiceRows(QStringLiteral("Printrow"), 2),
                                        taxes(2),
                                        reminders(),
                                        groups(),
                                        notes(),
                                        assets()};
    return all;
}

QStringList Schema::tableNames()
{
    QStringList names;
    for (const TableDef& t : tables())
        names << t.name;
    return names;
}

std::optional<TableDef> Schema::table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

std::optional<TableDef> Schema::table(const QString& name, int version) { return build(name, version); }

bool Schema::isEncrypted(const QString& name)
{
    const auto t = table(name);
    return t && t->encrypted;
}

}  // namespace data
