#pragma once

#include <QDateTime>
#include <QString>

namespace setup {

// The recovery sheet: one A4 page with the recovery key in large letters, the program folder
// it opens and plain words on what it is for and where to keep it. Written as a PDF readable
// by its owner only, in one step (a temporary file renamed over the name). Empty, or the
// system's reason when the file could not be written.
QString writeRecoverySheet(const QString& path, const QString& recoveryKey, const QString& programFolder,
                           const QDateTime& made);

// Prints the same page on a printer of the system; false when the job could not be made.
bool printRecoverySheet(const QString& printerName, const QString& recoveryKey, const QString& programFolder,
                        const QDateTime& made);

}  // namespace setup
