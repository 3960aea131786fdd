#include "registers/SalesStatistics.h"

#include "core/Date.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "platform/Progress.h"

#include <vector>

namespace registers {

namespace {

// While every row is rewritten, a page cache that holds the whole register (up to 256 MB)
// keeps pages from being written out and read back before the end.
constexpr int ResetCacheKilobytes = 256 * 1024;

void runSql(data::Session& session, const QString& sql)
{
    data::Query q(session);
    q.setSql(sql);
    q.execute();
}

}  // namespace

bool resetSalesStatistics(data::Session& session, SalesRegister which)
{
    const QString table = which == SalesRegister::Customers ? QStringLiteral("Customers") : QStringLiteral("Products");
    std::vector<data::Session::Attachment> attached;  // the cache setting lives as long as the attachment
    session.attachForQuery(table, attached);
    data::Query cacheSize(session);
    cacheSize.setSql(QStringLiteral("PRAGMA \"%1\".cache_size").arg(table));
    cacheSize.open();
    const qint64 usualCache = cacheSize.field(0).asInt();
    cacheSize.close();
    runSql(session, QStringLiteral("PRAGMA \"%1\".cache_size = -%2").arg(table).arg(ResetCacheKilobytes));
    struct Restore {
        data::Session& session;
        QString sql;
        ~Restore()
        {
            try {
                runSql(session, sql);
            } catch (const data::EngineError&) {
                // the cache only stays larger until the table is closed
            }
        }
    } restore{session, QStringLiteral("PRAGMA \"%1\".cache_size = %2").arg(table).arg(usualCache)};

    platform::Progress progress(QStringLiteral("Resetting the sales statistics..."), 0);
    data::Query reset(session);
    reset.setProgress(&progress);
    reset.setSql(QStringList{
        QStringLiteral("UPDATE %1 SET \"Total sales\" = COALESCE(\"Total sales\", 0) + COALESCE(\"Periods sales\", 0),")
            .arg(table),
        QStringLiteral("\"Periods sales\" = 0, Registered = COALESCE(Registered, :Today)")});
    reset.setParam(QStringLiteral("Today"), data::Value(core::Date::today()));
    try {
        reset.execute();
    } catch (const data::EngineError& e) {
        if (!data::Query::isCancellation(e))
            throw;
        return false;  // the statement was rolled back whole
    }
    return true;
}

}  // namespace registers
