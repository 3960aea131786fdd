/*
 * Does the file work behind the backup window: it measures the data, writes a verified backup,
 * finds the newest backup, unlocks a sealed backup key file and restores a backup all or nothing.
 * makeBackup copies into a folder with a ".part" ending, records SHA-256 sums, reads every copy
 * back and checks the tables before giving the folder its final dated name, so a folder without
 * that ending is finished. restoreBackup checks the backup, stages a copy beside the data folder
 * and verifies it, then exchanges it with the data folder, keeping the old data and its key file
 * in a dated folder. Once staging exists, any failure removes it. Progress counts each byte twice,
 * once while copying and once while reading back.
 */
#include "setup/BackupJob.h"

#include "data/KeyFile.h"
#include "data/TableCheck.h"
#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/SecretPrompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace setup {

namespace {

const QString PartEnding = QStringLiteral(".part");
const QString BackupPrefix = QStringLiteral("Zovidu-backup-");

// Case-insensitive, so "Logo.bmp" and "logo.BMP" are both left out of backups.
bool isLogotype(const QString& name) { return name.compare(QLatin1String("LOGO.BMP"), Qt::CaseInsensitive) == 0; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Year-month-day-hourminute: 15 characters, a length that findBackup's sort relies on.
QString stamp(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd-HHmm")); }

// A name inside `parent` that is not taken, also not by a folder still being written.
QString freeName(const QString& parent, const QString& name)
{
    QString candidate = name;
    // Tries the name, then name-2, name-3 and so on, skipping any name taken either as it is or
    // with ".part".
    for (int n = 2; QFileInfo::exists(parent + QLatin1Char('/') + candidate)
         || QFileInfo::exists(parent + QLatin1Char('/') + candidate + PartEnding);
         ++n)
        candidate = name + QLatin1Char('-') + QString::number(n);
    return parent + QLatin1Char('/') + candidate;
}

// One described fault per line.
QString tableFaults(const QList<data::TableReport>& faults)
{
    QStringList lines;
    for (const data::TableReport& r : faults)
        lines << data::describe(r);
    return lines.join(QLatin1Char('\n'));
}

// "sha256sum" lines: the hex sum, two blanks, the file name.
QByteArray checksumList(const QMap<QString, QByteArray>& sums)
{
    // QMap iterates in key order, so the list is sorted by file name.
    QByteArray text;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        text += it.value().toHex() + "  " + QFile::encodeName(it.key()) + "\n";
    return text;
}

QMap<QString, QByteArray> readChecksumList(const QString& path)
{
    QMap<QString, QByteArray> sums;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sums;
    while (!file.atEnd()) {
        // trimmed removes the line ending and any surrounding blanks.
        const QByteArray line = file.readLine().trimmed();
        const int gap = line.indexOf("  ");
        // Only lines whose gap sits right after a 64-character sum are taken; others are skipped.
        // An unreadable file gives an empty map, and then nothing is compared against it.
        if (gap == 64)
            sums.insert(QFile::decodeName(line.mid(gap + 2)), QByteArray::fromHex(line.left(gap)));
    }
    return sums;
}

// Progress over all bytes of the work, in steps of whole files.
class ByteSteps {
public:
    ByteSteps(const QString& caption, qint64 total) : m_progress(caption, total) { }
    // The base is the bytes done when the callback is made, so each file's callback must be made
    // after the previous file has finished.
    platform::ByteProgress forFile()
    {
        const qint64 base = m_done;
        return [this, base](qint64 done) {
            m_done = base + done;
            return m_progress.step(m_done);
        };
    }
    void setText(const QString& text) { m_progress.setText(text); }
    bool cancelled() const { return m_progress.cancelled(); }

private:
    platform::Progress m_progress;
    qint64 m_done = 0;
};

// Builds a Failed outcome carrying the reason.
Outcome failed(const QString& error)
{
    Outcome o;
    o.result = Outcome::Result::Failed;
    o.error = error;
    return o;
}

}  // namespace

QStringList backupFiles(const QString& dataFolder)
{
    QStringList files;
    // Only plain files, hidden and system ones included, sorted by name; subfolders are never
    // backed up.
    const QFileInfoList entries = QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Dot-files and the logotype are skipped.
        if (!name.startsWith(QLatin1Char('.')) && !isLogotype(name))
            files << name;
    }
    return files;
}

// Each file is opened, not just looked up, so one unreadable file fails the whole measurement with
// -1 and its error. The key file counts when it exists.
qint64 backupSize(const QString& dataFolder, QString* error)
{
    qint64 total = 0;
    QStringList paths;
    for (const QString& name : backupFiles(dataFolder))
        paths << dataFolder + QLatin1Char('/') + name;
    const QString keys = data::KeyFile::pathForDataFolder(dataFolder);
    if (QFileInfo::exists(keys))
        paths << keys;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return -1;
        }
        total += file.size();
    }
    return total;
}

QString backupFolderName(const QDateTime& when) { return BackupPrefix + stamp(when); }

Outcome makeBackup(const QString& dataFolder, const QString& target, const QDateTime& now)
{
    QString error;
    const qint64 total = backupSize(dataFolder, &error);
    if (total < 0)
        return failed(error);
    const qint64 room = platform::freeSpace(target);
    // The list of sums and the file system's own bookkeeping need a little more.
    if (room < 0 || room < total + 64 * 1024) {
        Outcome o;
        o.result = Outcome::Result::NoRoom;
        return o;
    }

    // Example: if the dated name and its "-2" are taken, the backup goes to "-3".
    const QString finalFolder = freeName(target, backupFolderName(now));
    const QString folder = finalFolder + PartEnding;
    error = platform::makeFolder(folder);
    if (!error.isEmpty())
        return failed(QStringLiteral("The folder %1 cannot be made: %2.").arg(native(folder), error));
    // Whatever ends the work early, the unfinished folder goes.
    auto abandon = [&](Outcome o) {
        platform::removeFolder(folder);
        return o;
    };

    // Twice the total: once for the copies, once for reading them back.
    ByteSteps progress(QStringLiteral("Backup in progress"), 2 * total);
    QMap<QString, QByteArray> sums;
    QMap<QString, qint64> sizes;
    for (const QString& name : backupFiles(dataFolder)) {
        progress.setText(QStringLiteral("Backup in progress: %1").arg(name));
        const platform::CopiedFile copy = platform::copyFile(dataFolder + QLatin1Char('/') + name,
                                                             folder + QLatin1Char('/') + name, progress.forFile());
        if (copy.cancelled)
            return abandon(Outcome{Outcome::Result::Cancelled, {}, {}});
        if (!copy.error.isEmpty())
            return abandon(failed(QStringLiteral("%1 could not be copied: %2.").arg(name, copy.error)));
        // Sums and sizes come from the copy as written, for comparison when it is read back.
        sums.insert(name, copy.sha256);
        sizes.insert(name, copy.size);
    }
    // The key file goes with the tables, readable by its owner only: without it the encrypted
    // tables cannot be read on another installation.
    QFile keys(data::KeyFile::pathForDataFolder(dataFolder));
    if (keys.exists()) {
        if (!keys.open(QIODevice::ReadOnly))
            return abandon(failed(QStringLiteral("%1 could not be read: %2.").arg(KeyFileName, keys.errorString())));
        const QByteArray bytes = keys.readAll();
        error = platform::writeFile(folder + QLatin1Char('/') + KeyFileName, bytes, true);
        if (!error.isEmpty())
            return abandon(failed(QStringLiteral("%1 could not be copied: %2.").arg(KeyFileName, error)));
        sums.insert(KeyFileName, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        sizes.insert(KeyFileName, bytes.size());
        // The key file is not copied through a progress callback, so its bytes are added in one
        // step.
        progress.forFile()(bytes.size());
    }
    // The checksum file is not in sums, so it is not read back itself.
    error = platform::writeFile(folder + QLatin1Char('/') + ChecksumFileName, checksumList(sums));
    if (!error.isEmpty())
        return abandon(failed(QStringLiteral("%1 could not be written: %2.").arg(ChecksumFileName, error)));

    // Read every copy back, then open every table of the copy with its key.
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        progress.setText(QStringLiteral("Checking the backup: %1").arg(it.key()));
        const platform::FileDigest read =
            platform::digestFile(folder + QLatin1Char('/') + it.key(), progress.forFile());
        if (progress.cancelled())
            return abandon(Outcome{Outcome::Result::Cancelled, {}, {}});
        if (!read.error.isEmpty())
            return abandon(failed(QStringLiteral("The copy of %1 cannot be read back: %2.").arg(it.key(), read.error)));
        // Both size and sum must match what was recorded while copying.
        if (read.size != sizes.value(it.key()) || read.sha256 != it.value())
            return abandon(failed(QStringLiteral("The copy of %1 differs from the original.").arg(it.key())));
    }
    const QList<data::TableReport> faults =
        data::checkTables(folder, folder + QLatin1Char('/') + KeyFileName, data::CheckDepth::Integrity);
    if (!faults.isEmpty())
        return abandon(failed(QStringLiteral("These tables could not be backed up:\n") + tableFaults(faults)));
    // Cancellation is checked again after the table check, the last chance before the folder is
    // named.
    if (progress.cancelled())
        return abandon(Outcome{Outcome::Result::Cancelled, {}, {}});

    // Synced before the rename, so the finished name only appears once the contents are written
    // out.
    platform::syncFolder(folder);
    error = platform::renameEntry(folder, finalFolder);
    if (!error.isEmpty())
        return abandon(failed(QStringLiteral("The folder %1 cannot be named: %2.").arg(native(finalFolder), error)));
    return Outcome{Outcome::Result::Done, finalFolder, {}};
}

QString backupKeyFile(const QString& backup)
{
    // The key file of a backup lies beside its tables; a copied program folder has it one up.
    const QString beside = backup + QLatin1Char('/') + KeyFileName;
    const QString above = QFileInfo(backup).absolutePath() + QLatin1Char('/') + KeyFileName;
    // The file beside the tables is preferred; the one above is used only when that one is missing
    // and this one exists. Otherwise the path beside is returned even when no file is there.
    return !QFileInfo::exists(beside) && QFileInfo::exists(above) ? above : beside;
}

bool openBackupKeys(const QString& backup)
{
    const QString keys = backupKeyFile(backup);
    // An unsealed or already unlocked key file needs no passphrase.
    if (data::keyFileKind(keys) != data::KeyFileKind::Sealed || data::isUnlocked(keys))
        return true;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::optional<QString> typed =
            platform::secretPrompt().ask(QStringLiteral("Passphrase of the backup"),
                                         QStringLiteral("This backup was made under another passphrase.\n"
                                                        "Type the backup's passphrase, or its recovery key:"));
        // Cancelling the prompt returns false without any message.
        if (!typed)
            return false;
        switch (data::unlockKeyFile(keys, *typed)) {
        case data::Unlock::Opened:
            return true;
        case data::Unlock::Unreadable:
            platform::messages().error(
                QStringLiteral("The key file of the backup in %1 is damaged.").arg(native(backup)));
            return false;
        case data::Unlock::Refused:
            // The third refusal shows no warning, because the final error below follows it.
            if (attempt < 3)
                platform::messages().warning(QStringLiteral("That is not the backup's passphrase."));
            break;
        }
    }
    platform::messages().error(QStringLiteral("The backup's passphrase was wrong three times. Nothing was restored."));
    return false;
}

QString findBackup(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    // A folder that itself holds ".db" files is taken as the backup, for example a copied data
    // folder.
    if (!dir.entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty())
        return dir.absolutePath();
    // Only finished names match: the "$" rules out a ".part" ending.
    static const QRegularExpression complete(QStringLiteral("^Zovidu-backup-\\d{4}-\\d\\d-\\d\\d-\\d{4}(-\\d+)?$"));
    QStringList backups;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (complete.match(name).hasMatch())
            backups << name;
    // The names sort by their date; a second backup of the same minute ends in "-2".
    std::sort(backups.begin(), backups.end(), [](const QString& a, const QString& b) {
        // The prefix plus the 15-character stamp; whatever follows is "-n".
        const QString da = a.left(BackupPrefix.size() + 15);
        const QString db = b.left(BackupPrefix.size() + 15);
        if (da != db)
            return da < db;
        // A missing suffix reads as 0, so the first backup of a minute sorts before "-2", and
        // "-10" sorts after "-9".
        return a.mid(da.size() + 1).toInt() < b.mid(db.size() + 1).toInt();
    });
    // The last after sorting is the newest.
    return backups.isEmpty() ? QString() : dir.absoluteFilePath(backups.last());
}

Outcome restoreBackup(const QString& backup, const QString& dataFolder, const QDateTime& now)
{
    // Absolute path, so the staging and old-data folders are made as its siblings.
    const QString data = QFileInfo(dataFolder).absoluteFilePath();
    const QString currentKeys = data::KeyFile::pathForDataFolder(data);
    const QString backupKeys = backupKeyFile(backup);

    // 1. The backup must be whole before anything is touched.
    const QList<data::TableReport> faults = data::checkTables(backup, backupKeys, data::CheckDepth::Integrity);
    if (!faults.isEmpty())
        return failed(QStringLiteral("The backup in %1 cannot be restored:\n").arg(native(backup))
                      + tableFaults(faults));
    // Without a checksum file this map is empty, and the copies are then not compared with any
    // list.
    const QMap<QString, QByteArray> listed = readChecksumList(backup + QLatin1Char('/') + ChecksumFileName);
    QStringList files;
    // The files to restore are the tables only: no dot-files, logotype, key file, checksum file or
    // ".part" leftovers.
    for (const QString& name : QDir(backup).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (!name.startsWith(QLatin1Char('.')) && !isLogotype(name) && name != KeyFileName && name != ChecksumFileName
            && !name.endsWith(PartEnding))
            files << name;
    // Each listed file other than the key file must be present; files not in the list are restored
    // as well.
    for (auto it = listed.begin(); it != listed.end(); ++it)
        if (it.key() != KeyFileName && !files.contains(it.key()))
            return failed(
                QStringLiteral("The backup in %1 cannot be restored: %2 is missing.").arg(native(backup), it.key()));
    QByteArray newKeys;
    if (QFileInfo::exists(backupKeys)) {
        QFile keys(backupKeys);
        if (!keys.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("%1 of the backup cannot be read: %2.").arg(KeyFileName, keys.errorString()));
        newKeys = keys.readAll();
        // The key file is compared only when the list has a sum for it.
        if (listed.contains(KeyFileName)
            && listed.value(KeyFileName) != QCryptographicHash::hash(newKeys, QCryptographicHash::Sha256))
            return failed(QStringLiteral("%1 of the backup is not the file that was backed up (its checksum differs).")
                              .arg(KeyFileName));
        // A key file sealed with a passphrase stays sealed: the backup's keys go under this
        // installation's passphrase, or the backup's sealed file comes as it is.
        QString why;
        const std::optional<QByteArray> installed = data::keyFileForRestore(currentKeys, backupKeys, &why);
        if (!installed)
            return failed(QStringLiteral("The backup in %1 cannot be restored: %2.").arg(native(backup), why));
        newKeys = *installed;
    }

    // 2. A copy beside the data folder, read back.
    const QString staging = data + QStringLiteral(".restoring");
    // A hidden file beside the current key file, so replacing it later stays in the same folder.
    const QString stagedKeys =
        QFileInfo(currentKeys).absolutePath() + QStringLiteral("/.") + KeyFileName + QStringLiteral(".restoring");
    platform::removeFolder(staging);  // left by a restore that was cut off
    QString error = platform::makeFolder(staging);
    if (!error.isEmpty())
        return failed(QStringLiteral("The folder %1 cannot be made: %2.").arg(native(staging), error));
    // Removes both staged items before reporting the failure.
    auto abandon = [&](const QString& why) {
        platform::removeFolder(staging);
        QFile::remove(stagedKeys);
        return failed(why);
    };
    // Progress totals come from the backup's own file sizes.
    qint64 total = 0;
    for (const QString& name : files)
        total += QFileInfo(backup + QLatin1Char('/') + name).size();
    ByteSteps progress(QStringLiteral("Restore in progress"), 2 * total);
    QMap<QString, QByteArray> sums;
    for (const QString& name : files) {
        progress.setText(QStringLiteral("Restore in progress: %1").arg(name));
        const platform::CopiedFile copy =
            platform::copyFile(backup + QLatin1Char('/') + name, staging + QLatin1Char('/') + name, progress.forFile());
        if (copy.cancelled)
            return abandon(QStringLiteral("The restore was cancelled."));
        if (!copy.error.isEmpty())
            return abandon(QStringLiteral("%1 could not be copied: %2.").arg(name, copy.error));
        // Each copy is checked against the backup's list as it is made, when the list has the
        // file.
        if (listed.contains(name) && listed.value(name) != copy.sha256)
            return abandon(QStringLiteral("%1 of the backup is not the file that was backed up (its checksum differs).")
                               .arg(name));
        sums.insert(name, copy.sha256);
    }
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        const platform::FileDigest read =
            platform::digestFile(staging + QLatin1Char('/') + it.key(), progress.forFile());
        if (progress.cancelled())
            return abandon(QStringLiteral("The restore was cancelled."));
        // The staged copy must read back with the same sum as when it was written.
        if (!read.error.isEmpty() || read.sha256 != it.value())
            return abandon(QStringLiteral("The copy of %1 could not be read back correctly.").arg(it.key()));
    }
    // The logotype belongs to this computer: it stays.
    for (const QString& name : QDir(data).entryList(QDir::Files))
        if (isLogotype(name)) {
            const platform::CopiedFile logo =
                platform::copyFile(data + QLatin1Char('/') + name, staging + QLatin1Char('/') + name);
            if (!logo.ok())
                return abandon(QStringLiteral("%1 could not be copied: %2.").arg(name, logo.error));
        }
    // The keys change only when the backup brings keys whose bytes differ from the current file. A
    // missing or unreadable current file counts as empty, so any new keys differ from it.
    const bool keysChange = !newKeys.isEmpty() && newKeys != [&] {
        QFile f(currentKeys);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    if (keysChange) {
        error = platform::writeFile(stagedKeys, newKeys, true);
        if (!error.isEmpty())
            return abandon(QStringLiteral("%1 could not be copied: %2.").arg(KeyFileName, error));
    }
    // Synced before the swap, so the copy is on disk before it becomes the data folder.
    platform::syncFolder(staging);

    // 3. The swap, and the old data kept with the key file that opens it. Without a data folder
    // (offered at start when it was not found) the copy simply takes its place.
    if (!QFileInfo::exists(data)) {
        error = platform::renameEntry(staging, data);
        if (error.isEmpty() && keysChange)
            error = platform::replaceFile(stagedKeys, currentKeys);
        if (!error.isEmpty()) {
            // When the keys fail after the rename, the copy is moved back to staging so that
            // abandon removes it.
            if (QFileInfo::exists(data))
                platform::renameEntry(data, staging);
            return abandon(QStringLiteral("The data folder cannot be made: %1.").arg(error));
        }
        // No old data was kept, so the outcome names no folder.
        return Outcome{Outcome::Result::Done, {}, {}};
    }
    // After the exchange, staging holds the old data and the data path holds the restored copy.
    error = platform::exchangeFolders(staging, data);
    if (!error.isEmpty())
        return abandon(QStringLiteral("The data folder cannot be replaced: %1.").arg(error));
    // The old data gets a dated name beside the data folder; freeName keeps it from taking an
    // existing name.
    const QString safety = freeName(QFileInfo(data).absolutePath(),
                                    QFileInfo(data).fileName() + QStringLiteral("-before-restore-") + stamp(now));
    bool keptKeys = false;
    // Puts everything back: it drops the copied key file, moves the old data back to staging and
    // exchanges again, so the old data is in place and abandon removes the restored copy.
    auto undo = [&](const QString& why) {
        if (keptKeys)
            QFile::remove(safety + QLatin1Char('/') + KeyFileName);
        if (QFileInfo::exists(safety))
            platform::renameEntry(safety, staging);
        platform::exchangeFolders(staging, data);
        return abandon(why);
    };
    // The old data takes its dated name.
    error = platform::renameEntry(staging, safety);
    if (!error.isEmpty())
        return undo(QStringLiteral("The data folder cannot be replaced: %1.").arg(error));
    // The current key file is copied next to the old data, so that data can still be opened later.
    if (QFileInfo::exists(currentKeys)) {
        QFile keys(currentKeys);
        error = keys.open(QIODevice::ReadOnly)
            ? platform::writeFile(safety + QLatin1Char('/') + KeyFileName, keys.readAll(), true)
            : keys.errorString();
        if (!error.isEmpty())
            return undo(QStringLiteral("%1 could not be kept with the old data: %2.").arg(KeyFileName, error));
        keptKeys = true;
    }
    if (keysChange) {
        // The key file is replaced last, after the old data and its keys have been kept.
        error = platform::replaceFile(stagedKeys, currentKeys);
        if (!error.isEmpty())
            return undo(QStringLiteral("%1 cannot be replaced: %2.").arg(KeyFileName, error));
    }
    return Outcome{Outcome::Result::Done, safety, {}};
}

}  // namespace setup
