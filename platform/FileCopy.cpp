/*
 * Copies, writes and renames files so that a real name only ever points to a complete file. Bytes
 * go to a hidden temporary name beside the target and are fsynced. That file is then renamed over
 * the target, and the folder is synced so the rename survives a crash. Every failure removes the
 * temporary, and errors come back as strerror text, empty on success. One global fault, set by
 * ScopedDiskFault, is checked by createFile, writeAll, makeFolder and freeSpace to imitate a full
 * or read-only disk below one folder.
 */
#include "platform/FileCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Copying and digesting read 1 << 20 = 1,048,576 bytes at a time.
constexpr qint64 ChunkSize = 1 << 20;

// The active fault: the absolute folder it covers and the bytes still allowed there, which
// writeAll counts down.
struct DiskFault {
    ScopedDiskFault::Kind kind;
    QString folder;
    qint64 room;
};
// Empty outside a ScopedDiskFault; only one fault exists at a time, so a new one replaces the old.
std::optional<DiskFault> g_fault;

bool faulted(const QString& path)
{
    if (!g_fault)
        return false;
    const QString p = QFileInfo(path).absoluteFilePath();
    // The added slash keeps a fault on /data/books from matching /data/booksX.
    return p == g_fault->folder || p.startsWith(g_fault->folder + QLatin1Char('/'));
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString temporaryFor(const QString& target)
{
    const QFileInfo info(target);
    // For /data/books.db this gives /data/.books.db.part, in the same folder as the target, so the
    // final rename stays within one file system.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// Opens a new file for writing; -1 with errno set on failure.
int createFile(const QString& path)
{
    // A ReadOnly fault fails here, before any file exists, which is why writeAll skips that kind.
    if (faulted(path) && g_fault->kind == ScopedDiskFault::Kind::ReadOnly) {
        errno = EROFS;
        return -1;
    }
    ::unlink(encoded(path).constData());  // a temporary file left by an earlier failure
    // The program's files hold the books: owner-only from the start.
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool writeAll(int fd, const QString& path, const char* data, qint64 size)
{
    if (faulted(path) && g_fault->kind != ScopedDiskFault::Kind::ReadOnly) {
        // With room 100 and a 250-byte write, 100 bytes are written, room drops to 0 and ENOSPC is
        // reported; every later write into that folder then fails at once.
        const qint64 allowed = std::min(size, g_fault->room);
        g_fault->room -= allowed;
        if (allowed < size) {
            if (allowed > 0 && ::write(fd, data, size_t(allowed)) < 0)
                return false;
            errno = ENOSPC;
            return false;
        }
    }
    // write may store fewer bytes than asked or be interrupted by a signal, so it is repeated on
    // the remainder.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Flushes and closes a written temporary file and renames it over the target.
QString finish(int fd, const QString& temporary, const QString& target)
{
    // The data must reach the disk before the rename, or a crash could leave the target name on a
    // partial file.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(encoded(temporary).constData());
        return systemError(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(encoded(temporary).constData());
        return systemError(error);
    }
    // rename replaces the target atomically, so a reader sees either the old file or the new one.
    if (::rename(encoded(temporary).constData(), encoded(target).constData()) != 0) {
        const int error = errno;
        ::unlink(encoded(temporary).constData());
        return systemError(error);
    }
    syncFolder(QFileInfo(target).absolutePath());
    return QString();
}

QString failWrite(int fd, const QString& temporary)
{
    // errno is saved first because close and unlink may overwrite it.
    const int error = errno;
    ::close(fd);
    ::unlink(encoded(temporary).constData());
    return systemError(error);
}

}  // namespace

CopiedFile copyFile(const QString& source, const QString& target, const ByteProgress& progress)
{
    CopiedFile result;
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        result.error = systemError(errno);
        return result;
    }
    const QString temporary = temporaryFor(target);
    const int out = createFile(temporary);
    if (out < 0) {
        result.error = systemError(errno);
        ::close(in);
        return result;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        // A read interrupted by a signal is retried; a result of 0 means end of file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = systemError(errno);
            ::close(out);
            ::unlink(encoded(temporary).constData());
            ::close(in);
            return result;
        }
        if (n == 0)
            break;
        if (!writeAll(out, temporary, buffer.constData(), n)) {
            result.error = failWrite(out, temporary);
            ::close(in);
            return result;
        }
        // The hash and size advance only after a chunk is fully written, so they describe what the
        // temporary file holds.
        hash.addData(QByteArrayView(buffer.constData(), n));
        result.size += n;
        // progress receives the running total, e.g. 1048576 after the first full chunk; false
        // removes the temporary and leaves the target untouched.
        if (progress && !progress(result.size)) {
            result.cancelled = true;
            ::close(out);
            ::unlink(encoded(temporary).constData());
            ::close(in);
            return result;
        }
    }
    ::close(in);
    // The hash is taken before finish, so sha256 is filled even when the rename fails; ok() is
    // then false through error.
    result.sha256 = hash.result();
    result.error = finish(out, temporary, target);
    return result;
}

QString writeFile(const QString& target, const QByteArray& bytes, bool ownerOnly)
{
    const QString temporary = temporaryFor(target);
    const int out = createFile(temporary);
    if (out < 0)
        return systemError(errno);
    if (ownerOnly)
        ::fchmod(out, 0600);  // whatever the process's mask
    if (!writeAll(out, temporary, bytes.constData(), bytes.size()))
        return failWrite(out, temporary);
    return finish(out, temporary, target);
}

// Reads through QFile in the same chunk size. size stays -1 unless the whole file was hashed, and
// a cancel comes back as the error text "cancelled", not as a flag.
FileDigest digestFile(const QString& path, const ByteProgress& progress)
{
    FileDigest result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        // An empty chunk alone is not an error; only a device error ends the digest.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            return result;
        }
        hash.addData(chunk);
        size += chunk.size();
        if (progress && !progress(size)) {
            result.error = QStringLiteral("cancelled");
            return result;
        }
    }
    result.size = size;
    result.sha256 = hash.result();
    return result;
}

QString makeFolder(const QString& path)
{
    if (faulted(path) && g_fault->kind == ScopedDiskFault::Kind::ReadOnly)
        return systemError(EROFS);
    if (::mkdir(encoded(path).constData(), 0700) != 0)  // backups hold the books: owner only
        return systemError(errno);
    return QString();
}

bool removeFolder(const QString& path)
{
    QDir dir(path);
    return !dir.exists() || dir.removeRecursively();
}

void syncFolder(const QString& path)
{
    // Best effort: a folder that cannot be opened, or an fsync that fails, is ignored.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString replaceFile(const QString& from, const QString& to)
{
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return systemError(errno);
    syncFolder(QFileInfo(to).absolutePath());
    return QString();
}

QString renameEntry(const QString& from, const QString& to)
{
    // rename would silently replace an existing target, so an existing name is refused with EEXIST
    // first.
    if (QFileInfo::exists(to))
        return systemError(EEXIST);
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return systemError(errno);
    syncFolder(QFileInfo(to).absolutePath());
    return QString();
}

QString exchangeFolders(const QString& first, const QString& second)
{
    // RENAME_EXCHANGE swaps both names in one atomic step; both must exist.
    if (::renameat2(AT_FDCWD, encoded(first).constData(), AT_FDCWD, encoded(second).constData(), RENAME_EXCHANGE)
        == 0) {
        syncFolder(QFileInfo(first).absolutePath());
        return QString();
    }
    // Only errors meaning the file system or kernel lacks the exchange fall back; others, such as
    // a missing folder, are returned.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return systemError(errno);
    // A file system without the exchange: through a third name.
    const QString aside = first + QStringLiteral(".exchange");
    // Fallback: first goes to first.exchange, second to first, then the aside copy to second; a
    // failed step undoes the earlier ones in reverse.
    QString error = renameEntry(first, aside);
    if (!error.isEmpty())
        return error;
    error = renameEntry(second, first);
    if (!error.isEmpty()) {
        renameEntry(aside, first);
        return error;
    }
    error = renameEntry(aside, second);
    if (!error.isEmpty()) {
        // Undo both earlier renames so each folder is back under its own name.
        renameEntry(first, second);
        renameEntry(aside, first);
    }
    return error;
}

qint64 freeSpace(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return -1;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    qint64 free = storage.bytesAvailable();
    // Only a Full fault caps the reported room; FillsUp reports the disk's real room while its
    // writes still run out.
    if (faulted(folder) && g_fault->kind == ScopedDiskFault::Kind::Full)
        free = std::min(free, g_fault->room);
    return free;
}

ScopedDiskFault::ScopedDiskFault(Kind kind, const QString& folder, qint64 room)
{
    g_fault = DiskFault{kind, QFileInfo(folder).absoluteFilePath(), room};
}

ScopedDiskFault::~ScopedDiskFault() { g_fault.reset(); }

}  // namespace platform
