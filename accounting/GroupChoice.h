#pragma once

// Choosing the groups of a report: all groups and the chosen ones.

#include <QString>

class QWidget;

namespace data {
class Table;
}
namespace widgets {
class DbGrid;
}

// Choosing groups for a report: the list of all groups ("Get groupes from group list",
// click to add) and the list of the chosen ones in the work table "TempGrupp" ("Groups
// included", click to delete). The custom reports and the ledger choose this way.
namespace accounting {

// The grid of all groups: No (37 pixels, or wide enough for five digits), Name, Type,
// whole rows, read-only.
widgets::DbGrid* groupListGrid(QWidget* parent, const char* name);
void showGroups(widgets::DbGrid& grid, data::Table& groups);
// The grid of the chosen groups: their numbers.
widgets::DbGrid* chosenGroupsGrid(QWidget* parent, const char* name);
void showChosen(widgets::DbGrid& grid, data::Table& chosen);

// Adds the current group to the chosen ones, with its type when `withType`; says "Group
// already selected." and adds nothing when its number is chosen already.
void chooseGroup(data::Table& groups, data::Table& chosen, bool withType);
// Takes the current chosen group off the list, at once; nothing when there is none.
void dropChosenGroup(data::Table& chosen);

}  // namespace accounting
