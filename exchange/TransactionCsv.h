#pragma once

#include "exchange/CsvFile.h"
#include "exchange/Period.h"

#include <QString>

namespace data {
class Session;
}

namespace exchange {

// The transactions of the cash book dated in the period, in the order the book shows them
// (date, then the number within the day), each with its group's number and name:
// Date, IntraDay, Note, Group, Group name, Sum, Type. A group number that names no group has
// an empty name. Values are in the forms of formatValue.
bool exportTransactions(data::Session& session, const Period& period, const QString& path, QChar separator,
                        QString* error, const ProgressStep& progress = {});

}  // namespace exchange
