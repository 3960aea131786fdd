/*
 * Builds the two read-only grids of group choice and the edits behind their clicks. showGroups and
 * showChosen bind the grids to the groups table and to the chosen work table. chooseGroup copies
 * the current row of the groups cursor into the chosen table, and dropChosenGroup deletes the
 * current row of the chosen cursor.
 */
#include "accounting/GroupChoice.h"

#include "data/Table.h"
#include "platform/Messages.h"
#include "widgets/DbGrid.h"

#include <algorithm>

namespace accounting {

namespace {

widgets::DbGrid* readOnlyGrid(QWidget* parent, const char* name, const QString& hint)
{
    auto* grid = new widgets::DbGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // Read-only, so a click only moves the cursor for the click handlers and never starts an edit.
    grid->setReadOnly(true);
    grid->setToolTip(hint);
    return grid;
}

}  // namespace

widgets::DbGrid* groupListGrid(QWidget* parent, const char* name)
{
    return readOnlyGrid(parent, name, QStringLiteral("Click to add"));
}

void showGroups(widgets::DbGrid& grid, data::Table& groups)
{
    // 37 pixels, or what a five-digit group number needs in the grid's font.
    const int numberWidth = std::max(37, grid.fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 10);
    grid.setDataSet(groups,
                    {{QStringLiteral("No"), {}, numberWidth},
                     {QStringLiteral("Name"), {}, 160},
                     {QStringLiteral("Type"), {}, 120}});
}

widgets::DbGrid* chosenGroupsGrid(QWidget* parent, const char* name)
{
    // Only numbers: narrow, so the list of all groups beside it gets the room.
    widgets::DbGrid* grid = readOnlyGrid(parent, name, QStringLiteral("Click to delete"));
    grid->setFixedWidth(120);
    return grid;
}

void showChosen(widgets::DbGrid& grid, data::Table& chosen)
{
    grid.setDataSet(chosen, {{QStringLiteral("No"), {}, 60}});
}

void chooseGroup(data::Table& groups, data::Table& chosen, bool withType)
{
    if (groups.isEmpty())
        return;
    const data::Value number = groups.fieldByName(QStringLiteral("No")).value();
    // Looks the number up on the chosen table's key, so each number appears at most once.
    if (chosen.findKey({number})) {
        platform::messages().plain(QStringLiteral("Group already selected."));
        return;
    }
    // The new row is written only at post, after its number, name and (when withType) its type are
    // set.
    chosen.append();
    chosen.fieldByName(QStringLiteral("No")).setValue(number);
    chosen.fieldByName(QStringLiteral("Name")).setValue(groups.fieldByName(QStringLiteral("Name")).value());
    if (withType)
        chosen.fieldByName(QStringLiteral("Type")).setValue(groups.fieldByName(QStringLiteral("Type")).value());
    chosen.post();
}

void dropChosenGroup(data::Table& chosen)
{
    // An empty table is left alone, so a click on an empty chosen grid does nothing.
    if (!chosen.isEmpty())
        chosen.remove();
}

}  // namespace accounting
