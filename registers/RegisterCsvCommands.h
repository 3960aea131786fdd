#pragma once

// The "CSV" menu of the customer and product registers: export and import.

#include "exchange/RegisterCsv.h"

#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace data {
class Session;
}

// The "CSV" menu of the customer and product registers: "Export to CSV…" writes every row of the
// register into a file the user names; "Import from CSV…" opens the import window on a file the
// user picks and calls `afterImport` when rows were added (the window shows them).
// The menu goes before `before` (the window's Help item).
void addRegisterCsvMenu(QMenuBar* menu, QAction* before, QWidget* window, data::Session& session,
                        exchange::Register which, std::function<void()> afterImport);

void exportRegisterCsv(QWidget* window, data::Session& session, exchange::Register which);
void importRegisterCsv(QWidget* window, data::Session& session, exchange::Register which,
                       const std::function<void()>& afterImport);
