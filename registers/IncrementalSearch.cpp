#include "registers/IncrementalSearch.h"

#include "data/Table.h"

#include <algorithm>

namespace registers {

namespace {

bool isAsciiLetter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

bool hasAsciiLetter(const QString& text) { return std::any_of(text.begin(), text.end(), isAsciiLetter); }

const data::LocateOptions Prefix{true, false};
const data::LocateOptions PrefixIgnoringCase{true, true};

} // namespace

IncrementalSearch::IncrementalSearch(data::Table& table) : m_table(table) {}

IncrementalSearch::~IncrementalSearch() = default;

void IncrementalSearch::release() { m_probe.reset(); }

bool IncrementalSearch::orderIgnoresCase(const QString& field) const
{
    const data::IndexDef* index = m_table.structure().index(m_table.indexName());
    return index && index->caseInsensitive && !index->fields.isEmpty()
        && index->fields.first().compare(field, Qt::CaseInsensitive) == 0;
}

bool IncrementalSearch::find(const QString& field, const QString& text)
{
    const QStringList fields{field};
    const std::vector<data::Value> value{data::Value(text)};
    if (orderIgnoresCase(field))
        return m_table.locate(fields, value, PrefixIgnoringCase);
    if (!hasAsciiLetter(text))
        return m_table.locate(fields, value, Prefix);  // nothing to ignore the case of
    const QStringList order = m_table.indexFields();
    if (order.isEmpty() || order.first().compare(field, Qt::CaseInsensitive) != 0)
        return m_table.locate(fields, value, PrefixIgnoringCase);  // no index to seek in
    if (!m_probe)
        m_probe = std::make_unique<data::Table>(m_table.session(), m_table.tableName());
    m_probe->setIndexName(m_table.indexName());
    m_probe->open();
    QString spelling;
    if (!firstSpelling(field, text, spelling, 0))
        return false;
    return m_table.locate(fields, {data::Value(spelling)}, Prefix);
}

bool IncrementalSearch::firstSpelling(const QString& field, const QString& text, QString& prefix, int position)
{
    if (position == text.size())
        return true;
    const QChar c = text.at(position);
    const QChar spellings[] = {isAsciiLetter(c) ? c.toUpper() : c, c.toLower()};
    const int count = isAsciiLetter(c) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        prefix.append(spellings[i]);
        if (m_probe->locate({field}, {data::Value(prefix)}, Prefix) && firstSpelling(field, text, prefix, position + 1))
            return true;
        prefix.chop(1);
    }
    return false;
}

} // namespace registers
