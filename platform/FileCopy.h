#pragma once

// Safe file copying and replacing for backup and restore: temporary names, flushes and atomic renames.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Copying and replacing files so that a crash or a full disk never leaves a half-written
// file under a real name, and a file is never deleted before its replacement is in place.
// Errors come back as the system's reason ("No space left on device"), empty when it worked.

// Called with the bytes done so far; returning false cancels the work.
using ByteProgress = std::function<bool(qint64 done)>;

struct CopiedFile {
    QString error;
    bool cancelled = false;
    qint64 size = 0;
    QByteArray sha256;  // of the bytes read from the source
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Every file and folder made here is readable by its owner only (0600, folders 0700).

// Copies `source` to `target`: the bytes go to a temporary file beside the target (a name
// with a leading "." and the ending ".part"), are flushed to the disk, and that file is then
// renamed over the target, which is replaced in one step. On failure or cancel the
// temporary file is removed and the target is as it was.
CopiedFile copyFile(const QString& source, const QString& target, const ByteProgress& progress = {});

// Writes `bytes` to `target` the same way; `ownerOnly` sets the mode to exactly 0600 before
// the first byte is written, whatever the process's mask.
QString writeFile(const QString& target, const QByteArray& bytes, bool ownerOnly = false);

// The SHA-256 and size of a file.
struct FileDigest {
    QString error;
    qint64 size = -1;
    QByteArray sha256;
};
FileDigest digestFile(const QString& path, const ByteProgress& progress = {});

// Creates one new folder (its parent must exist; an existing folder is an error).
QString makeFolder(const QString& path);
// Removes a folder and everything in it; true when it is gone.
bool removeFolder(const QString& path);
// Flushes a folder's entries (new and renamed names) to the disk.
void syncFolder(const QString& path);
// Renames `from` over `to`, replacing a file there in one step (never deleting it first).
QString replaceFile(const QString& from, const QString& to);
// Renames a file or folder; `to` must not exist.
QString renameEntry(const QString& from, const QString& to);
// Swaps the names of two folders in one step where the file system can; elsewhere in
// three renames, put back on failure.
QString exchangeFolders(const QString& first, const QString& second);

// Free bytes for this user on the file system that holds `folder`; -1 when the folder is
// not there or its medium is not ready.
qint64 freeSpace(const QString& folder);

// A test double of the disk: while it lives, writes into folders below `folder` fail as on a
// full disk once `room` bytes are written (Full: the disk also reports only that much room;
// FillsUp: it reports its real room, as when another program fills it meanwhile), or as on a
// read-only disk (folders and files cannot be created there).
class ScopedDiskFault {
public:
    enum class Kind { Full, FillsUp, ReadOnly };
    ScopedDiskFault(Kind kind, const QString& folder, qint64 room = 0);
    ~ScopedDiskFault();
    ScopedDiskFault(const ScopedDiskFault&) = delete;
    ScopedDiskFault& operator=(const ScopedDiskFault&) = delete;
};

}  // namespace platform
