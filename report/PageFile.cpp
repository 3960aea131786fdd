/*
 * Reads and writes page files through QDataStream: a header of magic number, format version and
 * page count, then a size and picture bytes for each page. The writer goes through QSaveFile, so
 * the target is replaced only on commit. ExtractPages and JoinPageFiles stream pages from readers
 * into one writer and return a PageFileResult code.
 */
#include "report/PageFile.h"

#include <limits>

namespace report {

namespace {

constexpr quint32 kMagic = 0x5A565047;  // "ZVPG"
constexpr quint16 kVersion = 1;
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

}  // namespace

bool PageFileReader::open(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_stream.setDevice(&m_file);
    m_stream.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 count = -1;
    m_stream >> magic >> version >> count;
    // A short or foreign file fails here, either through the stream status after reading past the
    // end or through a wrong magic, a wrong version or a negative count.
    if (m_stream.status() != QDataStream::Ok || magic != kMagic || version != kVersion || count < 0)
        return false;
    m_count = count;
    return true;
}

bool PageFileReader::readPage(QSizeF& sizeMm, QByteArray& picture)
{
    m_stream >> sizeMm >> picture;
    return m_stream.status() == QDataStream::Ok;
}

bool PageFileWriter::open(const QString& path, int pageCount)
{
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly))
        return false;
    m_stream.setDevice(m_file.get());
    m_stream.setVersion(kStreamVersion);
    m_stream << kMagic << kVersion << qint32(pageCount);
    return true;
}

void PageFileWriter::writePage(const QSizeF& sizeMm, const QByteArray& picture) { m_stream << sizeMm << picture; }

bool PageFileWriter::commit()
{
    if (!m_file || m_stream.status() != QDataStream::Ok) {
        // cancelWriting discards the temporary file, so a failed write leaves any existing target
        // as it was.
        if (m_file)
            m_file->cancelWriting();
        return false;
    }
    return m_file->commit();
}

int ExtractPages(const QString& source, const QString& target, int from, int to)
{
    if (target.isEmpty())
        return PageFileNoTarget;
    PageFileReader reader;
    if (!reader.open(source))
        return PageFileUnreadable;
    const int first = std::max(from, 1);
    // Example: from 0 and to 10 on a 4-page file give first 1 and last 4. From 5 and to 3 give a
    // count of 0 and an empty page file.
    const int last = std::min(to, reader.pageCount());
    PageFileWriter writer;
    if (!writer.open(target, last >= first ? last - first + 1 : 0))
        return PageFileUnwritable;
    QSizeF size;
    QByteArray picture;
    // Pages are only reached in order, so those before first are read and dropped.
    for (int p = 1; p <= last; ++p) {
        if (!reader.readPage(size, picture))
            return PageFileUnreadable;  // the writer is dropped and leaves no file
        if (p >= first)
            writer.writePage(size, picture);
    }
    return writer.commit() ? PageFileOk : PageFileUnwritable;
}

int JoinPageFiles(const QStringList& sources, const QString& target)
{
    if (target.isEmpty())
        return PageFileNoTarget;
    if (sources.isEmpty())
        return PageFileNoSources;
    // A first pass reads only the headers, so the total can go into the target's header before any
    // page is copied.
    qint64 total = 0;
    for (const QString& source : sources) {
        PageFileReader reader;
        if (!reader.open(source))
            return PageFileUnreadable;
        total += reader.pageCount();
    }
    // The count a page file can hold; sources that promise more cannot all be joined.
    if (total > std::numeric_limits<qint32>::max())
        return PageFileUnwritable;
    PageFileWriter writer;
    if (!writer.open(target, int(total)))
        return PageFileUnwritable;
    QSizeF size;
    QByteArray picture;
    for (const QString& source : sources) {
        PageFileReader reader;
        if (!reader.open(source))
            return PageFileUnreadable;
        for (int p = 0; p < reader.pageCount(); ++p) {
            if (!reader.readPage(size, picture))
                return PageFileUnreadable;
            writer.writePage(size, picture);
        }
    }
    return writer.commit() ? PageFileOk : PageFileUnwritable;
}

}  // namespace report
