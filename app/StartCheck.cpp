/*
 * Decides at start whether the data folder can be used and, when it cannot, whether the user wants
 * a backup restored. A missing folder is reported and offered a restore at once, with no table
 * check. Otherwise the tables are checked against the key file of that folder, and then the folder
 * is tested for writing. Faulty tables and a read-only folder each add to one message.
 */
#include "app/StartCheck.h"

#include "data/KeyFile.h"
#include "data/TableCheck.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace app {

StartCheck checkDataFolderAtStart(const QString& dataFolder)
{
    // Only the text shown to the user takes the platform's separators; every check uses the path
    // as given.
    const QString folder = QDir::toNativeSeparators(dataFolder);
    if (!QFileInfo(dataFolder).isDir()) {
        return platform::messages().confirm(QStringLiteral("The data folder %1 was not found. Start the program in the "
                                                           "folder that holds your \"Databases\" folder.\n\n"
                                                           "Restore your data from a backup now?")
                                                .arg(folder))
            ? StartCheck::RestoreWanted
            : StartCheck::Faulty;
    }
    // The key file path is derived from the data folder, so the tables are checked against the
    // keys of this folder and not those of the program folder.
    const QList<data::TableReport> faults =
        data::checkTables(dataFolder, data::KeyFile::pathForDataFolder(dataFolder), data::CheckDepth::Open);
    const bool writable = data::folderIsWritable(dataFolder);
    if (faults.isEmpty()) {
        if (writable)
            return StartCheck::Sound;
        // A read-only folder whose tables are sound gets a warning only, with no restore offer, so
        // the result is Faulty.
        platform::messages().warning(
            QStringLiteral("The data folder %1 is read-only: the program cannot open its tables or save anything "
                           "there. Start the program in a folder you may write to.")
                .arg(folder));
        return StartCheck::Faulty;
    }
    QStringList lines;
    for (const data::TableReport& r : faults)
        lines << data::describe(r);
    // With faulty tables, a read-only folder becomes one more line of the same message instead of
    // a second warning.
    if (!writable)
        lines << QStringLiteral("The data folder %1 is read-only.").arg(folder);
    const QString text =
        QStringLiteral("These tables in %1 cannot be used:\n\n%2\n\nRestore your data from a backup now?")
            .arg(folder, lines.join(QLatin1Char('\n')));
    // Declining the question gives Faulty, so the program goes on without restoring.
    return platform::messages().confirm(text) ? StartCheck::RestoreWanted : StartCheck::Faulty;
}

}  // namespace app
