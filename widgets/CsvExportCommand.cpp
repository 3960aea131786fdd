/*
 * Runs a window's CSV export around the caller's writer: the user picks a file, the writer fills
 * it with the locale's list separator under a progress dialog whose step callback can cancel, and
 * the user is told the outcome.
 */
#include "widgets/CsvExportCommand.h"

#include "core/SystemFormats.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Progress.h"

#include <QDir>
#include <QFileInfo>

namespace widgets {

bool exportCsv(QWidget* window, const QString& what, const QString& fileName, qint64 total, const CsvWriter& write)
{
    const std::optional<QString> chosen =
        platform::askSaveFileName(window, QStringLiteral("Export %1 to CSV").arg(what), QDir::home().filePath(fileName),
                                  QStringLiteral("CSV files (*.csv)"));
    if (!chosen)
        return false;
    QString path = *chosen;
    // Only a name with no suffix gains .csv: "report" becomes "report.csv", while "report.txt"
    // stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    QString error;
    bool written = false;
    bool cancelled = false;
    {
        // The progress object ends with this block, before any message is shown; cancelled() is
        // read while it still exists.
        platform::Progress progress(QStringLiteral("Exporting %1…").arg(what), total);
        written = write(path, core::listSeparator(), &error, [&](qint64 done) { return progress.step(done); });
        cancelled = progress.cancelled();
    }
    if (!written) {
        if (cancelled)
            platform::messages().information(error);
        else
            platform::messages().error(error);
        return false;
    }
    platform::messages().information(QStringLiteral("The %1 are in %2.").arg(what, QDir::toNativeSeparators(path)));
    return true;
}

}  // namespace widgets
