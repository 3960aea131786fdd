#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Reading PDF files back with poppler's tools (pdfinfo, pdftotext, pdffonts), so report
// and print tests can check what really came out.
namespace testsupport {

struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePt;  // of the first page
};

// Nothing when the file is missing or not a PDF.
std::optional<PdfInfo> pdfInfo(const QString& path);
// The text of the whole file, page after page, each page ending in a form feed.
QString pdfText(const QString& path);
// The text of each page, in order.
QStringList pdfPageTexts(const QString& path);
// Every word with its box in points from the page's top-left corner, page after page.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF boxPt;
};
QList<PdfWord> pdfWords(const QString& path);
// The font list as pdffonts prints it.
QString pdfFonts(const QString& path);

}  // namespace testsupport
