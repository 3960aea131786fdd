#include "invoicing/InvoiceState.h"

#include "data/DataSet.h"

namespace invoicing {

bool isArchived(const data::RowView& head)
{
    const data::FieldRef archived = head.fieldByName(QStringLiteral("Archived"));
    return !archived.isNull() && archived.asDate().dayNumber() != 0;
}

QColor stateColour(bool printed, bool archived)
{
    if (!printed)
        return Qt::blue;
    return archived ? Qt::gray : Qt::black;
}

QColor stateColour(const data::RowView& head)
{
    return stateColour(head.fieldByName(QStringLiteral("Printed")).asBool(), isArchived(head));
}

}  // namespace invoicing
