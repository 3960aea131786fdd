#pragma once

// Page files: prepared pages written to a file, extracted and joined.

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// Page files hold prepared pages: a header with the page count, then each page (its
// paper size in mm and its picture) in order. Printing a page range goes through them.
namespace report {

// Return codes of the page-file routines.
enum PageFileResult : int {
    PageFileOk = 0,
    PageFileNoTarget = -1,    // no target file name was given
    PageFileUnreadable = -2,  // a source file is missing or not a page file
    PageFileNoSources = -3,   // the list of files to join is empty
    PageFileUnwritable = -4,  // the target could not be written
};

// Copies the pages p of `source` with from <= p <= to (counted from 1), in order, into
// `target` with a new page count. A range with to below from selects no page.
int ExtractPages(const QString& source, const QString& target, int from, int to);

// Writes the pages of every file in the list, file after file, into `target` with the
// total page count. Writes nothing when it fails.
int JoinPageFiles(const QStringList& sources, const QString& target);

// Reading and writing page files one page at a time.
class PageFileReader {
public:
    bool open(const QString& path);  // false when missing or not a page file
    int pageCount() const { return m_count; }
    bool readPage(QSizeF& sizeMm, QByteArray& picture);

private:
    QFile m_file;
    QDataStream m_stream;
    int m_count = 0;
};

class PageFileWriter {
public:
    bool open(const QString& path, int pageCount);
    void writePage(const QSizeF& sizeMm, const QByteArray& picture);
    // Replaces the target with what was written; false when anything failed.
    bool commit();

private:
    std::unique_ptr<QSaveFile> m_file;
    QDataStream m_stream;
};

}  // namespace report
