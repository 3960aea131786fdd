#include "registers/SalesStatistics.h"

#include "core/Date.h"
#include "data/Query.h"
#include "data/Session.h"

namespace registers {

void resetSalesStatistics(data::Session& session, SalesRegister which)
{
    const QString table = which == SalesRegister::Customers ? QStringLiteral("Customers") : QStringLiteral("Products");
    data::Query reset(session);
    reset.setSql(QStringList{
        QStringLiteral("UPDATE %1 SET \"Total sales\" = COALESCE(\"Total sales\", 0) + COALESCE(\"Periods sales\", 0),")
            .arg(table),
        QStringLiteral("\"Periods sales\" = 0, Registered = COALESCE(Registered, :Today)")});
    reset.setParam(QStringLiteral("Today"), data::Value(core::Date::today()));
    reset.execute();
}

} // namespace registers
