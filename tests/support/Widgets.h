#pragma once

#include <QWidget>

namespace testsupport {

// Shows a window and makes it the active one, so focus moves and focus-out events happen
// as they do for a user (the offscreen platform activates windows only when asked).
bool showActive(QWidget& window);

} // namespace testsupport
