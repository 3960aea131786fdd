#pragma once

// Printing the help file as the manual: cover, contents and numbered pages.

#include <QList>
#include <QString>

namespace printing {

// The manual is the help file printed as a book: a cover with the version, a contents page
// with the page of every topic, then the topics on A4 pages numbered at the foot.
struct ManualTopic {
    QString title;
    int page = 0;  // the page its heading is printed on, counted from the cover
};

struct ManualResult {
    bool ok = false;
    QString error;  // why nothing was written
    int pageCount = 0;
    QList<ManualTopic> contents;  // in the order of the help file
};

// Writes `pdfPath` from the help file's HTML text. The help file's own list of links at
// its top gives way to the printed contents.
ManualResult writeManual(const QString& helpHtml, const QString& pdfPath, const QString& version);

}  // namespace printing
