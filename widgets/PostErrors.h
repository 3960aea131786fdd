#pragma once

// The windows' messages for a duplicate key or a missing required field when a row is stored.

#include <QString>

#include <functional>

namespace data {
class Table;
}

namespace widgets {

// The program's way with errors of storing a row: a duplicate key and a missing required
// field become the window's own messages (error boxes), then `afterOwnMessage` runs (to
// empty and focus the key field, say); any other engine error shows the engine's own text.
// In every case the store is abandoned and the row stays in editing.
void handlePostErrors(data::Table& table, const QString& duplicateKeyMessage, const QString& requiredFieldMessage,
                      std::function<void()> afterOwnMessage = {});

}  // namespace widgets
