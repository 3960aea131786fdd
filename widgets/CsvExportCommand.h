#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace widgets {

// How a window's export writes its file: to `path` with `separator`, calling `step` with the
// work done (false from it cancels); false with the reason in `error` when no file was written.
using CsvWriter = std::function<bool(const QString& path, QChar separator, QString* error,
                                     const std::function<bool(qint64 done)>& step)>;

// The "Export to CSV…" command of a window: asks for the file (`fileName` proposed in the home
// folder), writes it with the system's list separator under a progress dialog with Cancel
// (`total` steps, 0 when not known beforehand) and tells the user where the file is, or why
// there is none. `what` names the content in the captions ("invoices"). True when written.
bool exportCsv(QWidget* window, const QString& what, const QString& fileName, qint64 total, const CsvWriter& write);

}  // namespace widgets
