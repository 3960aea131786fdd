#pragma once

// The work behind the backup window: copying, checking and restoring, without widgets.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace setup {

// The work behind the backup window, without widgets.
//
// A backup is a new folder "Zovidu-backup-YYYY-MM-DD-hhmm" inside the chosen folder, with the
// data folder's tables and settings files, the key file "Zovidu.keys" and a list of the
// files' SHA-256 sums ("Zovidu-backup.sha256", the format sha256sum checks). It is written
// under the name "<name>.part" and renamed only once every copy is read back and every table
// has passed SQLite's integrity check with its key, so a folder without ".part" is complete.
//
// With a passphrase set, the key file is copied sealed as it is: a backup is as safe as the
// passphrase. A restore keeps this installation's passphrase when it has one (the backup's
// keys are sealed under it); otherwise the backup's key file comes as it is.
//
// A restore is all or nothing: the backup is checked, copied into a folder beside the data
// folder, and the two folders swap names in one step; the data that was there is kept as
// "Databases-before-restore-YYYY-MM-DD-hhmm", with the key file that opens it.

inline const QString KeyFileName = QStringLiteral("Zovidu.keys");
inline const QString ChecksumFileName = QStringLiteral("Zovidu-backup.sha256");

// The data folder's files a backup copies: all but the logotype (it belongs to this computer)
// and names beginning with "." (the program's own work files).
QStringList backupFiles(const QString& dataFolder);

// The bytes a backup writes (the files above and the key file); -1 with the system's reason
// when a file cannot be opened.
qint64 backupSize(const QString& dataFolder, QString* error);

QString backupFolderName(const QDateTime& when);

struct Outcome {
    enum class Result { Done, NoRoom, Cancelled, Failed };
    Result result = Result::Failed;
    QString folder;  // the backup made, or the safety copy of the data a restore replaced
    QString error;   // what failed, in words for the user
    bool done() const { return result == Result::Done; }
};

// Backs up the data folder into a new dated folder inside `target`, with a progress dialog
// that can cancel. Nothing but the finished folder is left, whatever happens.
Outcome makeBackup(const QString& dataFolder, const QString& target, const QDateTime& now);

// The backup that a restore from `folder` takes: the folder itself when it holds tables,
// else its newest complete "Zovidu-backup-…" folder; empty when there is none.
QString findBackup(const QString& folder);

// The key file that belongs to a backup: beside its tables, or one folder up for a copied
// program folder.
QString backupKeyFile(const QString& backup);

// When the backup's key file is sealed with a passphrase this program was not given, asks
// for that passphrase (or the backup's recovery key) up to three times. True when the
// backup's keys can be read.
bool openBackupKeys(const QString& backup);

// Restores a backup into the data folder (see above). On failure the data folder and the
// key file are as they were.
Outcome restoreBackup(const QString& backup, const QString& dataFolder, const QDateTime& now);

}  // namespace setup
