#pragma once

#include "accounting/NoteSums.h"

class QDateEdit;
class QWidget;

// The two date pickers of the accounting report windows.
namespace accounting {

// A date picker in the short date format with a drop-down calendar.
QDateEdit* periodPicker(QWidget* parent, const char* name);
// From 1 January to 31 December of the present year.
void showPresentYear(QDateEdit& from, QDateEdit& to);
Period periodOf(const QDateEdit& from, const QDateEdit& to);

} // namespace accounting
