/*
 * Defines the three work tables that the accounting reports fill in the in-memory database, and
 * gets one ready for use. The definitions are plain values built on each call. prepareWorkTable
 * chooses between emptying and creating by whether a table of that name already exists.
 */
#include "accounting/WorkTables.h"

#include "data/Session.h"

namespace accounting {

using data::FieldDef;
using data::FieldType;
using data::IndexDef;

data::TableDef tempAccountDef()
{
    data::TableDef t;
    t.name = QStringLiteral("TempAccount");
    t.fields = {FieldDef::text(QStringLiteral("Type"), 30), FieldDef::of(QStringLiteral("Group"), FieldType::Integer),
                FieldDef::text(QStringLiteral("Name"), 50), FieldDef::of(QStringLiteral("Sum"), FieldType::Currency),
                FieldDef::of(QStringLiteral("TotalSum"), FieldType::Currency)};
    // The insertion-order index lets rows be read back in the order they were added; the two
    // secondary indexes give access by Type and by Group.
    t.indexes = {IndexDef::insertionOrder(),
                 IndexDef::secondary(QStringLiteral("Type"), {QStringLiteral("Type")}, true),
                 IndexDef::secondary(QStringLiteral("Group"), {QStringLiteral("Group")}, true)};
    return t;
}

data::TableDef tempGruppDef()
{
    data::TableDef t;
    t.name = QStringLiteral("TempGrupp");
    t.fields = {FieldDef::of(QStringLiteral("No"), FieldType::Integer, true),
                FieldDef::text(QStringLiteral("Name"), 50), FieldDef::text(QStringLiteral("Type"), 30)};
    // The primary index on No keeps the chosen groups in number order.
    t.indexes = {IndexDef::primaryOn({QStringLiteral("No")})};
    return t;
}

data::TableDef tempNotesDef()
{
    data::TableDef t;
    t.name = QStringLiteral("TempNotes");
    t.fields = {FieldDef::of(QStringLiteral("GroupNo"), FieldType::Integer),
                FieldDef::text(QStringLiteral("Groupname"), 50), FieldDef::of(QStringLiteral("Date"), FieldType::Date),
                FieldDef::text(QStringLiteral("Note"), 40), FieldDef::of(QStringLiteral("Sum"), FieldType::Currency)};
    t.indexes = {IndexDef::insertionOrder(),
                 IndexDef::secondary(QStringLiteral("GroupNo"), {QStringLiteral("GroupNo")}, true)};
    return t;
}

void prepareWorkTable(data::Session& session, const data::TableDef& def)
{
    // An existing table is only emptied, so it keeps the definition it was first created with; a
    // changed def takes effect only when no table of that name exists yet.
    if (session.memoryTableExists(def.name))
        session.emptyMemoryTable(def.name);
    else
        session.createMemoryTable(def);
}

}  // namespace accounting
