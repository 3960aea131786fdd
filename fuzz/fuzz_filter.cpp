// The filter expressions of the windows. The first byte sets the options, the rest is the
// expression. A filter either is refused with the engine's error or compiles to a condition
// SQLite accepts, with exactly one bound value for each "?".

#include "Check.h"

#include "data/CaseFold.h"
#include "data/EngineError.h"
#include "data/Filter.h"
#include "data/Sqlite.h"

#include <sqlite3.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

const QList<data::FieldDef>& fields()
{
    using data::FieldDef;
    using data::FieldType;
    static const QList<FieldDef> defs = [] {
        QList<FieldDef> d{FieldDef::text(QStringLiteral("Name"), 40),
                          FieldDef::text(QStringLiteral("Invoice no"), 10),
                          FieldDef::of(QStringLiteral("Amount"), FieldType::Currency),
                          FieldDef::of(QStringLiteral("Rate"), FieldType::Float),
                          FieldDef::of(QStringLiteral("Count"), FieldType::Integer),
                          FieldDef::of(QStringLiteral("Small"), FieldType::SmallInt),
                          FieldDef::of(QStringLiteral("Id"), FieldType::AutoInc),
                          FieldDef::of(QStringLiteral("Due"), FieldType::Date),
                          FieldDef::of(QStringLiteral("Printed"), FieldType::Boolean),
                          FieldDef::of(QStringLiteral("Calc"), FieldType::Integer)};
        d.last().calculated = true;
        return d;
    }();
    return defs;
}

// An in-memory table with the fields' columns, to prepare every compiled condition against.
sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        data::casefold::registerFunction(handle);
        QStringList columns;
        for (const data::FieldDef& f : fields())
            columns << data::sqlite::quote(f.name);
        data::sqlite::exec(handle, QStringLiteral("CREATE TABLE t (%1)").arg(columns.join(QStringLiteral(", "))),
                           QStringLiteral("fuzz"));
        return handle;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    data::FilterOptions options;
    options.caseInsensitive = data[0] & 1;
    options.noPartialCompare = data[0] & 2;
    const QString expression = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    data::SqlCondition condition;
    try {
        condition = data::compileFilter(expression, fields(), options, QStringLiteral("t"));
    } catch (const data::EngineError&) {
        return 0;  // refused, with a message for the user
    }
    if (condition.isEmpty())
        return 0;
    const QString sql = QStringLiteral("SELECT count(*) FROM t WHERE ") + condition.sql;
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare16_v2(database(), sql.utf16(), -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), sqlite3_errmsg(database()));
    FUZZ_CHECK(rc == SQLITE_OK);
    FUZZ_CHECK(sqlite3_bind_parameter_count(statement) == int(condition.params.size()));
    sqlite3_finalize(statement);
    return 0;
}
