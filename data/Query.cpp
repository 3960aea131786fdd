#include "data/Query.h"

#include "data/EngineError.h"
#include "data/TableStructure.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace data {

namespace {

const QString NoSuchTable = QStringLiteral("no such table: ");
const QString UnknownDatabase = QStringLiteral("unknown database ");

} // namespace

Query::Query(Session& session) : m_session(session)
{
}

Query::~Query()
{
    close();
}

void Query::setSql(const QString& sql)
{
    close();
    m_sql = sql;
}

void Query::setSql(const QStringList& lines)
{
    setSql(lines.join(QLatin1Char('\n')));
}

void Query::setParam(const QString& name, const Value& value)
{
    for (auto& p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

Value Query::param(const QString& name) const
{
    for (const auto& p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return Value();
}

void Query::clearParams()
{
    m_params.clear();
}

std::unique_ptr<sqlite::Statement> Query::prepare()
{
    // Tables the SQL names are attached on demand: SQLite names the first one it misses.
    for (int attempt = 0;; ++attempt) {
        try {
            auto statement = std::make_unique<sqlite::Statement>(m_session.db(), m_sql, QStringLiteral("query"));
            sqlite3_stmt* st = statement->handle();
            for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
                const char* raw = sqlite3_bind_parameter_name(st, i);
                const QString name = raw ? QString::fromUtf8(raw).mid(1) : QString();
                bool found = false;
                for (const auto& p : m_params) {
                    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                        statement->bind(i, p.second);
                        found = true;
                        break;
                    }
                }
                if (!found)
                    throw EngineError(InvalidParameter, QStringLiteral("Query parameter \"%1\" has no value")
                                                            .arg(name.isEmpty() ? QStringLiteral("?") : name));
            }
            return statement;
        } catch (const EngineError& e) {
            // "no such table: X" or "unknown database X" (a table's own name used as a schema,
            // as in PRAGMA "IHead".integrity_check).
            const qsizetype missingTable = e.message().indexOf(NoSuchTable);
            const qsizetype missingSchema = e.message().indexOf(UnknownDatabase);
            if (e.code() != SqlError || (missingTable < 0 && missingSchema < 0) || attempt > 10)
                throw;
            QString table;
            if (missingTable >= 0) {
                table = e.message().mid(missingTable + NoSuchTable.size()).trimmed();
                if (const qsizetype dot = table.lastIndexOf(QLatin1Char('.')); dot >= 0 && !table.endsWith(QLatin1Char('.')))
                    table = table.mid(dot + 1);
            } else {
                table = e.message().mid(missingSchema + UnknownDatabase.size()).trimmed();
                if (table.size() >= 2 && table.startsWith(QLatin1Char('"')) && table.endsWith(QLatin1Char('"')))
                    table = table.mid(1, table.size() - 2);
            }
            if (!m_session.attachForQuery(table, m_attachments))
                throw;
        }
    }
}

void Query::open()
{
    close();
    auto statement = prepare();
    QList<FieldDef> fields;
    for (int i = 0; i < statement->columnCount(); ++i) {
        FieldDef f;
        f.name = statement->columnName(i);
        int size = 0;
        f.type = structure::typeFromDeclared(statement->declaredType(i), &size);
        f.size = f.type == FieldType::Text ? size : 0;
        fields.append(f);
    }
    setStoredFields(fields);
    while (statement->step()) {
        std::vector<Value> row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.push_back(statement->column(i));
        m_rows.push_back(std::move(row));
    }
    m_open = true;
    notify(DataSetEvent::Opened);
    first();
}

int Query::execute()
{
    close();
    auto statement = prepare();
    while (statement->step()) {
    }
    return sqlite3_changes(m_session.db());
}

void Query::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_rows.clear();
    m_position = 0;
    m_bof = m_eof = true;
    m_attachments.clear();
    if (wasOpen)
        notify(DataSetEvent::Closed);
}

void Query::setFieldValue(int, const Value&)
{
    throw EngineError(NotEditing, QStringLiteral("The rows of a query cannot be changed"));
}

Value Query::value(int index) const
{
    if (index >= storedFieldCount())
        return calculatedValue(index, *this);
    if (!m_open || m_rows.empty() || index < 0)
        return Value();
    return m_rows[size_t(m_position)][size_t(index)];
}

void Query::moveTo(int position, bool bof, bool eof)
{
    const bool moved = position != m_position;
    m_position = position;
    m_bof = bof;
    m_eof = eof;
    if (moved)
        notify(DataSetEvent::Scrolled);
}

void Query::first()
{
    if (m_rows.empty())
        moveTo(0, true, true);
    else
        moveTo(0, true, false);
}

void Query::last()
{
    if (m_rows.empty())
        moveTo(0, true, true);
    else
        moveTo(int(m_rows.size()) - 1, false, true);
}

void Query::next()
{
    if (m_position + 1 < int(m_rows.size()))
        moveTo(m_position + 1, false, false);
    else
        moveTo(m_position, m_rows.empty(), true);
}

void Query::prior()
{
    if (m_position > 0)
        moveTo(m_position - 1, false, false);
    else
        moveTo(m_position, true, m_rows.empty());
}

Bookmark Query::bookmark() const
{
    return m_open && !m_rows.empty() ? Bookmark::of(m_position + 1) : Bookmark();
}

bool Query::gotoBookmark(const Bookmark& bookmark)
{
    if (!bookmarkValid(bookmark))
        return false;
    moveTo(int(bookmark.id - 1), false, false);
    return true;
}

bool Query::bookmarkValid(const Bookmark& bookmark)
{
    return bookmark.isValid() && bookmark.id >= 1 && bookmark.id <= std::int64_t(m_rows.size());
}

std::vector<Bookmark> Query::bookmarksAfter(const Bookmark& after, int count)
{
    std::vector<Bookmark> out;
    for (std::int64_t id = after.isValid() ? after.id + 1 : 1; id <= std::int64_t(m_rows.size()) && int(out.size()) < count; ++id)
        out.push_back(Bookmark::of(id));
    return out;
}

std::vector<Bookmark> Query::bookmarksBefore(const Bookmark& before, int count)
{
    const std::int64_t end = before.isValid() ? std::min<std::int64_t>(before.id, std::int64_t(m_rows.size()) + 1)
                                              : std::int64_t(m_rows.size()) + 1;
    std::vector<Bookmark> out;
    for (std::int64_t id = std::max<std::int64_t>(1, end - count); id < end; ++id)
        out.push_back(Bookmark::of(id));
    return out;
}

double Query::estimatedPosition(const Bookmark& bookmark)
{
    if (!bookmarkValid(bookmark) || m_rows.size() < 2)
        return 0;
    return double(bookmark.id - 1) / double(m_rows.size() - 1);
}

bool Query::gotoPosition(double fraction)
{
    if (m_rows.empty())
        return false;
    const int last = int(m_rows.size()) - 1;
    const int position = std::clamp(int(std::lround(fraction * last)), 0, last);
    moveTo(position, false, false);
    return true;
}

std::vector<DataSet::StoredRow> Query::readRows(const std::vector<Bookmark>& bookmarks)
{
    std::vector<StoredRow> out;
    for (const Bookmark& b : bookmarks)
        if (bookmarkValid(b))
            out.push_back(StoredRow{b, m_rows[size_t(b.id - 1)]});
    return out;
}

} // namespace data
