// The cursor's estimate of where a row lies in its order, and moving to about a place, for
// the scroll bars of grids over large tables. Counting the rows before a row would read half
// the index on average; the estimate reads the first and last keys of the order once (while
// nothing changes) and interpolates between them (KeyPosition.h), so both are index seeks.

#include "data/Table.h"

namespace data {

SqlCondition Table::equalLeadingFields(const std::vector<Value>& key, int level) const
{
    SqlCondition where;
    for (int i = 0; i < level; ++i) {
        if (key[size_t(i)].isNull())
            where.add(SqlCondition(QStringLiteral("%1 IS NULL").arg(m_order[size_t(i)].expression)));
        else
            where.add(SqlCondition(QStringLiteral("%1 = ?").arg(m_order[size_t(i)].expression), {key[size_t(i)]}));
    }
    return where;
}

const Table::PositionScale* Table::positionScale() const
{
    const ChangeStamp now = stamp();
    if (!m_positionScale || !(m_positionScale->stamp == now)) {
        PositionScale p;
        p.stamp = now;
        const std::vector<Row> first = fetch({}, false, 1, Columns::Keys);
        const std::vector<Row> last = fetch({}, true, 1, Columns::Keys);
        if (!first.empty() && !last.empty()) {
            p.firstKey = keyOf(first.front());
            std::vector<bool> caseInsensitive;
            for (const OrderColumn& c : m_order)
                caseInsensitive.push_back(c.caseInsensitive);
            p.scale = keyposition::scaleBetween(p.firstKey, keyOf(last.front()), caseInsensitive);
            const int level = p.scale.level;
            if (level >= 0 && p.scale.low.isNull()) {
                // Empty values come first in the order: the scale runs from the first value.
                SqlCondition valued = equalLeadingFields(p.firstKey, level);
                valued.add(SqlCondition(QStringLiteral("%1 IS NOT NULL").arg(m_order[size_t(level)].expression)));
                const std::vector<Row> firstValued = fetch(valued, false, 1, Columns::Keys);
                if (!firstValued.empty())
                    p.scale.low = keyOf(firstValued.front())[size_t(level)];
            }
        }
        m_positionScale = std::move(p);
    }
    return m_positionScale->firstKey.empty() ? nullptr : &*m_positionScale;
}

double Table::estimatedPosition(const Bookmark& bookmark)
{
    requireOpen();
    if (!bookmark.isValid())
        return 0;
    const PositionScale* p = positionScale();
    if (!p || p->scale.level < 0)
        return 0;
    const std::optional<Row> row =
        m_current && m_current->rowid == bookmark.id ? m_current : fetchRowId(bookmark.id, false);
    if (!row)
        return 0;
    return keyposition::fractionOf(p->scale, keyOf(*row)[size_t(p->scale.level)]);
}

bool Table::gotoPosition(double fraction)
{
    requireOpen();
    checkBrowseMode();
    const PositionScale* p = positionScale();
    if (!p) {
        first();
        return false;
    }
    if (fraction <= 0 || p->scale.level < 0) {
        first();
        return true;
    }
    if (fraction >= 1) {
        last();
        return true;
    }
    const int level = p->scale.level;
    SqlCondition atOrAfter = equalLeadingFields(p->firstKey, level);
    atOrAfter.add(SqlCondition(QStringLiteral("%1 >= ?").arg(m_order[size_t(level)].expression),
                               {keyposition::valueAt(p->scale, fraction)}));
    std::vector<Row> rows = fetch(atOrAfter, false, 1);
    if (rows.empty()) {
        last();
        return true;
    }
    m_ahead.clear();
    moveTo(std::move(rows.front()), false, false);
    return true;
}

}  // namespace data
