/*
 * Sums the transactions in "Notes" for the accounting reports: per group over a period and from
 * day zero, class totals built from those per-group sums and each group's type, a result from each
 * transaction's own type code, and the last transaction date. Each function opens its own query on
 * the caller's session, and balanceTotals takes its sums from sumsByGroup.
 */
#include "accounting/NoteSums.h"

#include "data/Query.h"
#include "data/Session.h"

namespace accounting {

namespace {

const core::Date DayZero = core::Date::fromDayNumber(0);

}  // namespace

void ClassTotals::add(TypeClass typeClass, core::Money amount)
{
    switch (typeClass) {
    case TypeClass::Asset:
        assets += amount;
        break;
    case TypeClass::Liability:
        liabilities += amount;
        break;
    case TypeClass::Income:
        income += amount;
        break;
    case TypeClass::Expense:
        expense += amount;
        break;
    // A type text outside the eleven adds to no class.
    case TypeClass::None:
        break;
    }
}

std::map<std::int64_t, GroupSums> sumsByGroup(data::Session& session, Period period)
{
    // Both spans end on the period's last day, so one pass serves them.
    data::Query q(session);
    // The WHERE keeps rows up to the period's end that fall in either span. A row dated from the
    // From date on adds to both sums, an earlier one only to the total. For example, for a period
    // of March, a February transaction of 50 adds 0 to PeriodSum and 50 to TotalSum, and an April
    // one is left out.
    q.setSql(
        QStringList{QStringLiteral("SELECT \"Group\" AS GroupNo,"),
                    QStringLiteral(" SUM(CASE WHEN \"Date\" >= :FromDate THEN \"Sum\" ELSE 0 END) AS PeriodSum,"),
                    QStringLiteral(" SUM(CASE WHEN \"Date\" >= :DayZero THEN \"Sum\" ELSE 0 END) AS TotalSum"),
                    QStringLiteral("FROM Notes"),
                    QStringLiteral("WHERE \"Date\" <= :TomDate AND (\"Date\" >= :FromDate OR \"Date\" >= :DayZero)"),
                    QStringLiteral("AND \"Group\" IS NOT NULL"), QStringLiteral("GROUP BY \"Group\"")});
    q.setParam(QStringLiteral("FromDate"), period.from);
    q.setParam(QStringLiteral("TomDate"), period.to);
    q.setParam(QStringLiteral("DayZero"), DayZero);
    q.open();
    std::map<std::int64_t, GroupSums> sums;
    for (q.first(); !q.eof(); q.next())
        sums[q.fieldByName(QStringLiteral("GroupNo")).asInt()] = {q.fieldByName(QStringLiteral("PeriodSum")).asMoney(),
                                                                  q.fieldByName(QStringLiteral("TotalSum")).asMoney()};
    return sums;
}

BalanceTotals balanceTotals(data::Session& session, Period period)
{
    const std::map<std::int64_t, GroupSums> sums = sumsByGroup(session, period);
    data::Query groups(session);
    groups.setSql(QStringLiteral("SELECT \"No\", \"Type\" FROM Groups"));
    groups.open();
    BalanceTotals totals;
    for (groups.first(); !groups.eof(); groups.next()) {
        // The walk goes over groups, not sums: a summed number with no group row is dropped, and
        // each group row of a shared number adds that number's sums again.
        const auto found = sums.find(groups.fieldByName(QStringLiteral("No")).asInt());
        if (found == sums.end())
            continue;
        // The class comes from the group's type text as it stands now, not as it was when the
        // transaction was entered.
        const TypeClass typeClass = accounting::typeClass(groups.fieldByName(QStringLiteral("Type")).asString());
        totals.period.add(typeClass, found->second.period);
        totals.total.add(typeClass, found->second.total);
    }
    return totals;
}

core::Money resultByTypeCode(data::Session& session, Period period)
{
    data::Query q(session);
    // TRIM lets codes with blanks around them count, so " I" adds like "I".
    q.setSql(QStringList{QStringLiteral("SELECT SUM(CASE TRIM(\"Type\") WHEN 'I' THEN \"Sum\""),
                         QStringLiteral(" WHEN 'E' THEN -\"Sum\" ELSE 0 END) AS Result"),
                         QStringLiteral("FROM Notes WHERE \"Date\" >= :FromDate AND \"Date\" <= :TomDate")});
    q.setParam(QStringLiteral("FromDate"), period.from);
    q.setParam(QStringLiteral("TomDate"), period.to);
    q.open();
    return q.fieldByName(QStringLiteral("Result")).asMoney();
}

std::optional<core::Date> lastNoteDate(data::Session& session)
{
    data::Query q(session);
    q.setSql(QStringLiteral("SELECT MAX(\"Date\") AS LastDate FROM Notes"));
    q.open();
    const data::FieldRef last = q.fieldByName(QStringLiteral("LastDate"));
    // MAX over no rows is NULL, which gives no date.
    if (last.isNull())
        return std::nullopt;
    return last.asDate();
}

}  // namespace accounting
