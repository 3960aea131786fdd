#pragma once

// The filter expressions of the windows, compiled into SQL conditions.

#include "data/Definitions.h"
#include "data/SqlCondition.h"
#include "data/Value.h"

#include <QList>
#include <QString>

#include <vector>

namespace data {

struct FilterOptions {
    bool caseInsensitive = false;   // text comparisons ignore letter case, in every alphabet
    bool noPartialCompare = false;  // a trailing '*' is then an ordinary character
};

// Compiles the filter expressions the windows use into an SQL condition:
//
//   Archived = NULL            the field is empty
//   Archived <> NULL           the field is not empty
//   Printed = False            booleans compare with True and False
//   Customer <> 'standard*'    a trailing * compares only the beginning (partial compare)
//   "Invoice no" <> ''         an empty text is the same as an empty field
//   A = 1 AND (B > 'x' OR NOT C = NULL)
//
// Fields are bare names or double-quoted; texts are in single quotes ('' for a quote
// inside); numbers use "." for decimals; dates are texts in the system's short date format
// or yyyy-MM-dd. A comparison with an empty field other than "= NULL" and "<> NULL" is false.
// Every literal becomes a bound value, so a text with quotes, %, * or -- stays data.
SqlCondition compileFilter(const QString& expression, const QList<FieldDef>& fields, FilterOptions options,
                           const QString& table);

}  // namespace data
