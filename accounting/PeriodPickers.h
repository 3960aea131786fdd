#pragma once

// The two date boxes of a period in the accounting report windows.

#include "accounting/NoteSums.h"

namespace widgets {
class DateBox;
}
class QWidget;

// The two date pickers of the accounting report windows.
namespace accounting {

// A date box for a period: typed in the short date format, or chosen from its calendar.
widgets::DateBox* periodPicker(QWidget* parent, const char* name);
// From 1 January to 31 December of the present year.
void showPresentYear(widgets::DateBox& from, widgets::DateBox& to);
Period periodOf(const widgets::DateBox& from, const widgets::DateBox& to);

}  // namespace accounting
