#pragma once

// Whether an invoice head is printed or archived, and the colour that shows it.

#include <QColor>

namespace data {
class RowView;
}

namespace invoicing {

// An invoice head is archived when "Archived" holds a date; an empty field or day zero
// (which older data may hold) both mean it is current.
bool isArchived(const data::RowView& head);

// The colour of an invoice head wherever heads are listed: blue while unprinted, grey once
// printed and archived, black otherwise.
QColor stateColour(bool printed, bool archived);
QColor stateColour(const data::RowView& head);

}  // namespace invoicing
