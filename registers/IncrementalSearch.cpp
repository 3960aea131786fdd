/*
 * Moves a table to the first row whose field begins with typed text. When the table is not ordered
 * by that field, or each typed character has only one spelling in the order, a single partial
 * locate does it. Otherwise a second table on the same order, the probe, tries the spellings of
 * each character in the order's sequence, depth first, until a prefix has rows, and the main table
 * then locates that spelling. The last text and spelling and any failed text are kept, so typing
 * on resumes from the last answer and stops past a failure; release drops the probe and both
 * texts.
 */
#include "registers/IncrementalSearch.h"

#include "data/CaseFold.h"
#include "data/Table.h"

#include <algorithm>

namespace registers {

namespace {

bool isAsciiLetter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

// The spellings of one character that an order tells apart, in that order's sequence:
// an exact order compares code points; NOCASE compares A-Z as a-z.
QString spellingsOf(QChar c, bool ignoresAsciiCase)
{
    QString all = data::casefold::variants(c);
    if (!ignoresAsciiCase)
        return all;  // ascending already
    // Under NOCASE an upper and a lower ASCII letter are one entry; other variants each keep their
    // own entry.
    QString told;
    for (QChar v : all) {
        const QChar seen = isAsciiLetter(v) ? v.toLower() : v;
        if (!told.contains(seen))
            told.append(seen);
    }
    std::sort(told.begin(), told.end());
    return told;
}

data::LocateOptions prefixOptions(bool ignoresAsciiCase)
{
    // The locate folds only A-Z, and only when the order does, so it matches the way the order
    // compares.
    return data::LocateOptions{.partial = true, .caseInsensitive = ignoresAsciiCase, .asciiFoldOnly = true};
}

}  // namespace

IncrementalSearch::IncrementalSearch(data::Table& table) : m_table(table) { }

IncrementalSearch::~IncrementalSearch() = default;

void IncrementalSearch::release()
{
    m_probe.reset();
    m_lastText.clear();
    m_failedText.clear();
}

bool IncrementalSearch::orderIgnoresCase(const QString& field) const
{
    // True only when the current index is case-insensitive and its first field is this field; an
    // unknown index counts as exact.
    const data::IndexDef* index = m_table.structure().index(m_table.indexName());
    return index && index->caseInsensitive && !index->fields.isEmpty()
        && index->fields.first().compare(field, Qt::CaseInsensitive) == 0;
}

bool IncrementalSearch::find(const QString& field, const QString& text)
{
    // m_seeks counts the locates of this call; a direct locate counts as one.
    m_seeks = 1;
    const QStringList fields{field};
    const QStringList order = m_table.indexFields();
    if (order.isEmpty() || order.first().compare(field, Qt::CaseInsensitive) != 0) {
        // No index to seek in: the engine compares every letter folded.
        return m_table.locate(fields, {data::Value(text)},
                              data::LocateOptions{.partial = true, .caseInsensitive = true});
    }
    const bool ignoresAsciiCase = orderIgnoresCase(field);
    const bool oneSpelling = std::all_of(
        text.begin(), text.end(), [ignoresAsciiCase](QChar c) { return spellingsOf(c, ignoresAsciiCase).size() == 1; });
    // Every character has a single spelling, so one prefix locate is enough.
    if (oneSpelling)
        return m_table.locate(fields, {data::Value(text)}, prefixOptions(ignoresAsciiCase));

    openProbe();
    m_seeks = 0;
    // Typed on from the last text, the search starts from the last answer; past a text
    // that nothing begins with, nothing is found either.
    const bool sameSearch = field == m_lastField && m_table.indexName() == m_lastOrder;
    // If "ab" found nothing, then "abc" returns false at once without a seek.
    if (sameSearch && !m_failedText.isEmpty() && text.startsWith(m_failedText))
        return false;
    // The floor is the spelling found for the last text, used only when the new text extends that
    // text.
    const QString floor =
        sameSearch && !m_lastText.isEmpty() && text.startsWith(m_lastText) ? m_lastSpelling : QString();
    m_lastField = field;
    m_lastOrder = m_table.indexName();
    m_lastText.clear();
    m_failedText.clear();
    QString spelling;
    if (!firstSpelling(field, text, spelling, 0, floor, ignoresAsciiCase)) {
        m_failedText = text;
        return false;
    }
    ++m_seeks;
    if (!m_table.locate(fields, {data::Value(spelling)}, prefixOptions(ignoresAsciiCase))) {
        // The rows changed since the last answer: once more from the start.
        spelling.clear();
        // Without a floor the first try already began at the start, so there is nothing to retry.
        if (floor.isEmpty() || !firstSpelling(field, text, spelling, 0, QString(), ignoresAsciiCase))
            return false;
        ++m_seeks;
        if (!m_table.locate(fields, {data::Value(spelling)}, prefixOptions(ignoresAsciiCase)))
            return false;
    }
    m_lastText = text;
    m_lastSpelling = spelling;
    return true;
}

void IncrementalSearch::openProbe()
{
    if (!m_probe)
        m_probe = std::make_unique<data::Table>(m_table.session(), m_table.tableName());
    if (m_probe->indexName() != m_table.indexName() || !m_probe->isOpen()) {
        m_probe->close();
        m_probe->setIndexName(m_table.indexName());
        m_probe->open();
    }
}

// Reads ahead on the probe: it finds the first letter of the first row's value and reads the rows
// around it, so a later search starts on rows already read.
void IncrementalSearch::prepare(const QString& field)
{
    const QStringList order = m_table.indexFields();
    if (!m_table.isOpen() || order.isEmpty() || order.first().compare(field, Qt::CaseInsensitive) != 0)
        return;
    openProbe();
    m_probe->first();
    if (m_probe->isEmpty())
        return;
    const QString text = m_probe->fieldByName(field).asString().left(1);
    if (text.isEmpty() || !m_probe->locate({field}, {data::Value(text)}, prefixOptions(orderIgnoresCase(field))))
        return;
    // The rows a grid reads about a found row: its window's keys and a screen of contents.
    constexpr int WindowHalf = 128;
    constexpr int ScreenRows = 64;
    // Keys are fetched 128 rows each way, but only the first 64 rows after are read in full.
    m_probe->bookmarksBefore(m_probe->bookmark(), WindowHalf);
    std::vector<data::Bookmark> after = m_probe->bookmarksAfter(m_probe->bookmark(), WindowHalf);
    after.resize(std::min<size_t>(after.size(), ScreenRows));
    m_probe->readRows(after);
}

bool IncrementalSearch::seekOnProbe(const QString& field, const QString& prefix, bool ignoresAsciiCase)
{
    ++m_seeks;
    return m_probe->locate({field}, {data::Value(prefix)}, prefixOptions(ignoresAsciiCase));
}

bool IncrementalSearch::firstSpelling(const QString& field, const QString& text, QString& prefix, int position,
                                      const QString& floor, bool ignoresAsciiCase)
{
    // Every position has a spelling that rows begin with, so prefix is complete.
    if (position == text.size())
        return true;
    const QString spellings = spellingsOf(text.at(position), ignoresAsciiCase);
    // While the prefix is the floor's own, the spellings below the floor's have no rows.
    const bool onFloor = position < floor.size() && prefix == floor.left(position);
    // On the floor the loop starts at the floor's spelling, or at the first spelling if the
    // floor's is not in the list.
    qsizetype from = 0;
    if (onFloor)
        from = std::max<qsizetype>(0, spellings.indexOf(floor.at(position)));
    for (qsizetype i = from; i < spellings.size(); ++i) {
        prefix.append(spellings.at(i));
        // The floor's own spelling is known to have rows, so it is taken without a seek.
        const bool known = onFloor && spellings.at(i) == floor.at(position);
        if ((known || seekOnProbe(field, prefix, ignoresAsciiCase))
            && firstSpelling(field, text, prefix, position + 1, floor, ignoresAsciiCase))
            return true;
        // Nothing begins with this prefix further on, so the next spelling of this character is
        // tried.
        prefix.chop(1);
    }
    return false;
}

}  // namespace registers
