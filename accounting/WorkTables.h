#pragma once

// The accounting reports' work tables in "Memory".

#include "data/Definitions.h"

namespace data {
class Session;
}

// The accounting reports' work tables in the shared in-memory database "Memory". They live
// as long as the program runs; each window empties the ones it uses before filling them.
namespace accounting {

// One line per group of an accounting report: type, number, name, the sum of the period
// and the sum from the first transaction to the period's end. Read in the order added.
data::TableDef tempAccountDef();
// The groups chosen for a ledger or a custom report, in number order.
data::TableDef tempGruppDef();
// The ledger's lines: a group's number and name with one transaction's date, text and sum.
// Read in the order added.
data::TableDef tempNotesDef();

// Makes the work table empty: creates it when it is not there, else deletes its rows.
// Cursors on it must be closed first.
void prepareWorkTable(data::Session& session, const data::TableDef& def);

}  // namespace accounting
