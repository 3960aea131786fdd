#include "data/TableStructure.h"

#include "data/EngineError.h"
#include "data/Sqlite.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace data::structure {

namespace {

using sqlite::quote;

// Each part is quoted on its own, so a dot inside a name such as "<table>.<index>" stays part of
// that name and does not split schema from table.
QString qualified(const QString& schema, const QString& name) { return quote(schema) + QLatin1Char('.') + quote(name); }

QString context(const QString& tableName) { return QStringLiteral("table \"%1\"").arg(tableName); }

// Renders a value as an SQL literal for a DEFAULT clause; parseDefault reads such text back. Reals
// keep 17 significant digits so a double survives the round trip, and a quote inside text is
// doubled, so it's becomes 'it''s'.
QString literal(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return QStringLiteral("NULL");
    case Value::Kind::Integer:
        return QString::number(v.toInt64());
    case Value::Kind::Real:
        return QString::number(v.toDouble(), 'g', 17);
    case Value::Kind::Text: {
        QString t = v.toString();
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
    // A kind not handled above is written as NULL.
    return QStringLiteral("NULL");
}

// Turns the default text that table_info reports back into a value. NULL or nothing gives an empty
// value, and a quoted string is unquoted with its doubled quotes undone. An integer is tried
// before a real, so 42 stays an integer and 1.5 becomes a real; anything else, such as an
// expression, is kept as its text.
Value parseDefault(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return Value();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return Value(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return Value(i);
    const double d = t.toDouble(&ok);
    return ok ? Value(d) : Value(t);
}

}  // namespace

// Maps a declared column type to a field type, ignoring case. A size in parentheses is split off
// first: "varchar(40)" gives base VARCHAR and size 40, which contains CHAR and so is Text. The
// checks run in order and match substrings, so BIGINT is Integer, DOUBLE PRECISION is Float, and
// an unmatched base falls back to Text. A null size pointer is redirected to a local so the size
// can always be written.
FieldType typeFromDeclared(const QString& declared, int* size)
{
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return FieldType::Untyped;
    int ignored = 0;
    if (!size)
        size = &ignored;
    static const QRegularExpression sized(QStringLiteral("^([A-Z ]+)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    QString base = t;
    if (const auto m = sized.match(t); m.hasMatch()) {
        base = m.captured(1).trimmed();
        *size = m.captured(2).toInt();
    }
    if (base == QLatin1String("TEXT") || base.contains(QLatin1String("CHAR")))
        return FieldType::Text;
    if (base == QLatin1String("SMALLINT"))
        return FieldType::SmallInt;
    if (base == QLatin1String("CURRENCY"))
        return FieldType::Currency;
    if (base == QLatin1String("DATE"))
        return FieldType::Date;
    if (base == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (base == QLatin1String("FLOAT") || base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("DOUB")))
        return FieldType::Float;
    // INTEGER lands here as Integer; read promotes it to AutoInc only for a table declared with
    // AUTOINCREMENT.
    if (base.contains(QLatin1String("INT")))
        return FieldType::Integer;
    return FieldType::Text;
}

namespace {

// The name of the first AutoInc field, or an empty string when there is none.
QString autoIncField(const TableDef& def)
{
    for (const FieldDef& f : def.fields)
        if (f.type == FieldType::AutoInc)
            return f.name;
    return QString();
}

// The expression that turns a value of the old field into the new field's stored form.
QString converted(const QString& column, const FieldDef& from, const FieldDef& to)
{
    const QString c = quote(column);
    // The same type copies unchanged, except that text going to a bounded size is cut when the old
    // size was unbounded or larger: TEXT(30) to TEXT(15) gives substr(c, 1, 15).
    if (from.type == to.type) {
        if (to.type == FieldType::Text && to.size > 0 && (from.size == 0 || from.size > to.size))
            return QStringLiteral("substr(%1, 1, %2)").arg(c).arg(to.size);
        return c;
    }
    switch (to.type) {
    case FieldType::Untyped:
        return c;
    case FieldType::Text:
        return to.size > 0 ? QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)").arg(c).arg(to.size)
                           : QStringLiteral("CAST(%1 AS TEXT)").arg(c);
    case FieldType::Float:
        // Currency is stored as an integer count of ten-thousandths, so it is divided: 12345
        // becomes 1.2345.
        if (from.type == FieldType::Currency)
            return QStringLiteral("(%1 / 10000.0)").arg(c);
        return QStringLiteral("CAST(%1 AS REAL)").arg(c);
    case FieldType::Currency:
        // A real or text value is scaled and rounded, so 1.2345 becomes 12345. Other kinds are
        // taken as whole numbers, so 7 becomes 70000.
        if (from.type == FieldType::Float || from.type == FieldType::Text)
            return QStringLiteral("CAST(round(CAST(%1 AS REAL) * 10000) AS INTEGER)").arg(c);
        return QStringLiteral("(CAST(%1 AS INTEGER) * 10000)").arg(c);
    case FieldType::Boolean:
        // NULL stays empty, any nonzero value becomes 1 and zero becomes 0.
        return QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN %1 <> 0 THEN 1 ELSE 0 END)").arg(c);
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
    case FieldType::Date:
        // Currency is scaled back and rounded to a whole number: 123456 gives 12.3456 and then 12.
        if (from.type == FieldType::Currency)
            return QStringLiteral("CAST(round(%1 / 10000.0) AS INTEGER)").arg(c);
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(c);
    }
    return c;
}

}  // namespace

// Writes the declared type that typeFromDeclared maps back to the same field type. The one
// exception is AutoInc's INTEGER, which read restores from the AUTOINCREMENT keyword. A Text size
// stays in parentheses, so TEXT(20) reads back as Text of size 20, and Untyped declares no type at
// all.
QString declaredType(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::Text:
        return field.size > 0 ? QStringLiteral("TEXT(%1)").arg(field.size) : QStringLiteral("TEXT");
    // "INT", not "INTEGER": an INTEGER PRIMARY KEY would silently become the row id.
    case FieldType::Integer:
        return QStringLiteral("INT");
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::AutoInc:
        // INTEGER together with PRIMARY KEY makes the column the row id, which is what lets
        // rebuild carry this field's values by copying rowid.
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Untyped:
        return QString();
    }
    return QStringLiteral("TEXT");
}

// Calculated fields get no column. The AutoInc column is its own primary key and gets neither NOT
// NULL nor DEFAULT.
QString createTableSql(const QString& schema, const QString& tableName, const TableDef& def)
{
    QStringList columns;
    const QString autoInc = autoIncField(def);
    for (const FieldDef& f : def.fields) {
        if (f.calculated)
            continue;
        QString col = quote(f.name) + QLatin1Char(' ') + declaredType(f);
        if (f.type == FieldType::AutoInc) {
            col += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        } else {
            if (f.required)
                col += QStringLiteral(" NOT NULL");
            if (!f.defaultValue.isNull())
                col += QStringLiteral(" DEFAULT ") + literal(f.defaultValue);
        }
        columns << col;
    }
    // A primary index that is just the auto-increment field is already that column's PRIMARY KEY,
    // so only another primary index gets a table-level PRIMARY KEY clause; SQLite refuses a second
    // primary key. A primary index with no fields adds nothing, which leaves the row id as the
    // order.
    if (const IndexDef* primary = def.primaryIndex(); primary && !primary->fields.isEmpty()) {
        const bool isRowId = primary->fields.size() == 1 && !autoInc.isEmpty()
            && primary->fields.first().compare(autoInc, Qt::CaseInsensitive) == 0;
        if (!isRowId) {
            QStringList keys;
            for (const QString& f : primary->fields)
                keys << quote(f);
            columns << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
        }
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(schema, tableName), columns.join(QStringLiteral(", ")));
}

// Only secondary indexes are written here, since the primary one lives in the CREATE TABLE. The
// index is named "<table>.<index>" in the given schema, while the table after ON stays unqualified
// because SQLite takes it from the index's own schema. A case-insensitive index puts COLLATE
// NOCASE on every key field.
QStringList createIndexSql(const QString& schema, const QString& tableName, const TableDef& def)
{
    QStringList out;
    for (const IndexDef& i : def.indexes) {
        if (i.primary)
            continue;
        QStringList keys;
        for (const QString& f : i.fields)
            keys << quote(f) + (i.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                        qualified(schema, tableName + QLatin1Char('.') + i.name), quote(tableName),
                        keys.join(QStringLiteral(", ")));
    }
    return out;
}

void create(sqlite3* db, const QString& schema, const TableDef& def)
{
    const QString ctx = context(def.name);
    sqlite::exec(db, createTableSql(schema, def.name, def), ctx);
    for (const QString& sql : createIndexSql(schema, def.name, def))
        sqlite::exec(db, sql, ctx);
    sqlite::exec(db, QStringLiteral("PRAGMA %1.user_version = %2").arg(quote(schema)).arg(def.version), ctx);
}

int readVersion(sqlite3* db, const QString& schema)
{
    sqlite::Statement s(db, QStringLiteral("PRAGMA %1.user_version").arg(quote(schema)), QStringLiteral("version"));
    return s.step() ? int(s.column(0).toInt64()) : 0;
}

// Builds the TableDef in steps: whether the stored CREATE TABLE mentions AUTOINCREMENT (a
// substring search that ignores case), the fields, the primary index, the secondary indexes, and
// the version.
TableDef read(sqlite3* db, const QString& schema, const QString& tableName)
{
    const QString ctx = context(tableName);
    TableDef def;
    def.name = tableName;

    bool hasAutoIncrement = false;
    {
        sqlite::Statement s(
            db, QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(quote(schema)),
            ctx);
        s.bind(1, Value(tableName));
        if (s.step())
            hasAutoIncrement = s.column(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }

    QList<QPair<int, QString>> primaryColumns;
    {
        sqlite::Statement s(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quote(schema), quote(tableName)), ctx);
        // table_info gives the name, declared type, not-null flag, default text and 1-based place
        // in the primary key (0 when outside it) in columns 1 to 5.
        while (s.step()) {
            FieldDef f;
            f.name = s.column(1).toString();
            int size = 0;
            f.type = typeFromDeclared(s.column(2).toString(), &size);
            // Only text fields keep a size, so INT(11) reads as Integer with no size.
            f.size = f.type == FieldType::Text ? size : 0;
            f.required = s.column(3).toInt64() != 0;
            f.defaultValue = parseDefault(s.column(4).toString());
            const int pk = int(s.column(5).toInt64());
            if (pk > 0) {
                primaryColumns.append({pk, f.name});
                // Only a key column declared exactly INTEGER is the row id, so it alone becomes
                // AutoInc, and only when the statement carries AUTOINCREMENT.
                if (hasAutoIncrement
                    && s.column(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    f.type = FieldType::AutoInc;
            }
            def.fields.append(f);
        }
    }
    // table_info returns no rows for a table that is absent, which is reported as NotATable.
    if (def.fields.isEmpty())
        throw EngineError(NotATable, QStringLiteral("The file holds no table \"%1\"").arg(tableName));

    // Sorting the (place, name) pairs by place puts a composite key's fields in key order rather
    // than column order.
    std::sort(primaryColumns.begin(), primaryColumns.end());
    QStringList primaryFields;
    for (const auto& p : primaryColumns)
        primaryFields << p.second;
    // The primary index always takes position 0 of the index list, with insertion order standing
    // in when no column is in a key.
    def.indexes.append(primaryFields.isEmpty() ? IndexDef::insertionOrder() : IndexDef::primaryOn(primaryFields));

    QStringList indexNames;
    {
        // Indexes with no SQL text are the ones SQLite makes itself for PRIMARY KEY and UNIQUE
        // constraints, so they are left out; ordering by rowid keeps creation order.
        sqlite::Statement s(db,
                            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                           "COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid")
                                .arg(quote(schema)),
                            ctx);
        s.bind(1, Value(tableName));
        while (s.step())
            indexNames << s.column(0).toString();
    }
    QHash<QString, bool> uniqueByName;
    {
        // index_list gives each index's name and unique flag in columns 1 and 2; the flag is
        // looked up below by the full SQL name.
        sqlite::Statement s(db, QStringLiteral("PRAGMA %1.index_list(%2)").arg(quote(schema), quote(tableName)), ctx);
        while (s.step())
            uniqueByName.insert(s.column(1).toString(), s.column(2).toInt64() != 0);
    }
    const QString prefix = tableName + QLatin1Char('.');
    for (const QString& sqlName : indexNames) {
        IndexDef index;
        // The "<table>." prefix that createIndexSql adds is stripped, ignoring case, so names read
        // back as they were defined.
        index.name = sqlName.startsWith(prefix, Qt::CaseInsensitive) ? sqlName.mid(prefix.size()) : sqlName;
        index.unique = uniqueByName.value(sqlName, false);
        bool allNoCase = true;
        // index_xinfo lists each index column with its name, collation and key flag in columns 2,
        // 4 and 5.
        sqlite::Statement s(db, QStringLiteral("PRAGMA %1.index_xinfo(%2)").arg(quote(schema), quote(sqlName)), ctx);
        while (s.step()) {
            if (s.column(5).toInt64() == 0)
                continue;  // the row id that ends every index entry
            index.fields << s.column(2).toString();
            if (s.column(4).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) != 0)
                allNoCase = false;
        }
        // The index is case-insensitive only when every key field collates NOCASE; an index with
        // no key fields counts as case-sensitive.
        index.caseInsensitive = allNoCase && !index.fields.isEmpty();
        def.indexes.append(index);
    }
    def.version = readVersion(db, schema);
    return def;
}

void rebuild(sqlite3* db, const QString& schema, const QString& tableName, const TableDef& def)
{
    const QString ctx = context(tableName);
    // The old structure is read before anything changes, because new fields are matched to it by
    // position.
    const TableDef old = read(db, schema, tableName);
    const QString temporary = tableName + QStringLiteral(".rebuild");

    // sqlite_sequence exists only once some table in the schema uses AUTOINCREMENT, so it is
    // looked for before being read. The counter is saved because dropping the table below also
    // removes its row there.
    std::optional<qint64> counter;
    {
        sqlite::Statement has(db,
                              QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = "
                                             "'sqlite_sequence'")
                                  .arg(quote(schema)),
                              ctx);
        if (has.step()) {
            sqlite::Statement s(
                db, QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?").arg(quote(schema)), ctx);
            s.bind(1, Value(tableName));
            if (s.step())
                counter = s.column(0).toInt64();
        }
    }

    // The new table is created as "<table>.rebuild" in the same schema. Its indexes wait until
    // after the rename, so they are named for the final table and built on it.
    TableDef target = def;
    target.name = temporary;
    sqlite::exec(db, createTableSql(schema, temporary, target), ctx);

    // rowid is copied first, so every row keeps its id; an auto-increment field, being the row id,
    // keeps its values the same way.
    QStringList into{QStringLiteral("rowid")};
    QStringList from{QStringLiteral("rowid")};
    // Fields pair up by position up to the shorter list. With 10 old fields and 12 new ones,
    // fields 1 to 10 take converted old values and 11 and 12 get NULL; with fewer new fields, the
    // trailing old ones are dropped.
    const int kept = int(std::min(old.fields.size(), def.fields.size()));
    for (int i = 0; i < kept; ++i) {
        // The row id carries an auto-increment field's value.
        if (def.fields[i].calculated || def.fields[i].type == FieldType::AutoInc)
            continue;
        into << quote(def.fields[i].name);
        from << converted(old.fields[i].name, old.fields[i], def.fields[i]);
    }
    // Added fields are empty in the existing rows; a default is for rows added later.
    for (int i = kept; i < def.fields.size(); ++i) {
        if (def.fields[i].calculated || def.fields[i].type == FieldType::AutoInc)
            continue;
        into << quote(def.fields[i].name);
        from << QStringLiteral("NULL");
    }
    sqlite::exec(db,
                 QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                     .arg(qualified(schema, temporary), into.join(QStringLiteral(", ")),
                          from.join(QStringLiteral(", ")), qualified(schema, tableName)),
                 ctx);
    sqlite::exec(db, QStringLiteral("DROP TABLE %1").arg(qualified(schema, tableName)), ctx);
    sqlite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified(schema, temporary), quote(tableName)),
                 ctx);
    for (const QString& sql : createIndexSql(schema, tableName, def))
        sqlite::exec(db, sql, ctx);
    // The renamed table's counter is raised to at least its old value, so ids already handed out
    // are not handed out again; when no row carries the table's name, nothing changes.
    if (counter) {
        sqlite::Statement s(
            db, QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?").arg(quote(schema)),
            ctx);
        s.bind(1, Value(*counter));
        s.bind(2, Value(tableName));
        s.step();
    }
    // The version is written last, after the table and its indexes are in place.
    sqlite::exec(db, QStringLiteral("PRAGMA %1.user_version = %2").arg(quote(schema)).arg(def.version), ctx);
}

}  // namespace data::structure
