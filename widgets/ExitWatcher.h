#pragma once

// Runs a handler when the focus leaves a widget, as a box's exit event.

#include <functional>

class QWidget;

namespace widgets {

// Runs `handler` whenever the focus leaves the widget for another control of the program
// (not when a popup, a message box or another window merely takes it for a moment).
void onExit(QWidget* widget, std::function<void()> handler);

}  // namespace widgets
