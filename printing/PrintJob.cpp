/*
 * Prints a report the preview has already prepared. printPreparedReport sets the printer and
 * checks the page range, then asks for a PDF name when needed. It then either runs the whole
 * report again on a QPrinter or prints the chosen pages through page files in a temporary folder.
 * Copies are made by the driver when it can; otherwise they come from repeated jobs or from pages
 * repeated in the file.
 */
#include "printing/PrintJob.h"

#include "platform/FileDialogs.h"
#include "printing/PrinterList.h"
#include "report/PageFile.h"
#include "report/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace printing {

namespace {

// The PDF file's name, asked for once per print; nothing when the user cancels.
std::optional<QString> askPdfPath(QWidget* parent)
{
    const std::optional<QString> chosen =
        platform::askSaveFileName(parent, kPdfFileEntry, QDir::homePath(), QStringLiteral("PDF files (*.pdf)"));
    if (!chosen)
        return std::nullopt;
    // A name without a suffix gets ".pdf": "summary" becomes "summary.pdf", while "summary.txt"
    // stays as typed.
    return QFileInfo(*chosen).suffix().isEmpty() ? *chosen + QStringLiteral(".pdf") : *chosen;
}

PrintResult printWholeReport(report::ReportPrinter& pages, const PrintRequest& request, const QString& pdfPath)
{
    // Copies below 1 count as 1, and the driver is asked only for two or more.
    const int copies = std::max(1, request.copies);
    const int driver = copies >= 2 ? driverCopies(request.printerName, copies) : 1;
    if (copies >= 2 && driver == 1) {
        // The driver makes single printouts: one job per copy.
        for (int copy = 0; copy < copies; ++copy) {
            const auto printer = makePrinter(request.printerName, pdfPath);
            // Stops at the first copy that fails and reports Failed.
            if (!pages.printReport(*printer))
                return PrintResult::Failed;
        }
        return PrintResult::Printed;
    }
    // The driver makes the copies (CUPS gets the count and collation with the job).
    const auto printer = makePrinter(request.printerName, pdfPath);
    printer->setCopyCount(copies);
    printer->setCollateCopies(true);
    return pages.printReport(*printer) ? PrintResult::Printed : PrintResult::Failed;
}

PrintResult printPageRange(report::ReportPrinter& pages, const PrintRequest& request, const QString& pdfPath)
{
    const QTemporaryDir temp;  // removed with the three page files when the job is handed over
    if (!temp.isValid())
        return PrintResult::Failed;
    // all holds every prepared page, range holds the chosen pages, and collated holds the range
    // repeated once per copy.
    const QString all = temp.filePath(QStringLiteral("all.pages"));
    const QString range = temp.filePath(QStringLiteral("range.pages"));
    const QString collated = temp.filePath(QStringLiteral("copies.pages"));
    if (!pages.savePages(all) || report::ExtractPages(all, range, request.fromPage, request.toPage) != 0)
        return PrintResult::Failed;
    QString job = range;
    if (request.copies >= 2) {
        // Example: pages 3 to 5 with 2 copies give a file with pages 3, 4, 5, 3, 4, 5, so the
        // copies come out collated. Any nonzero result counts as failure.
        if (report::JoinPageFiles(QStringList(qsizetype(request.copies), range), collated) != 0)
            return PrintResult::Failed;
        job = collated;
    }
    // A separate ReportPrinter loads the page file, so the previewed report keeps all its pages.
    report::ReportPrinter jobPages;
    jobPages.setPrinterName(request.printerName);
    if (!jobPages.loadPages(job))
        return PrintResult::Failed;
    // The copies are in the file: the printer makes one of it.
    const auto printer = makePrinter(request.printerName, pdfPath);
    printer->setCopyCount(1);
    printer->setDocName(pages.title());
    return jobPages.printPages(*printer) ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace

PrintResult printPreparedReport(report::ReportPrinter& pages, const PrintRequest& request, QWidget* parent)
{
    // Set first, so the whole-report run prints on the chosen printer.
    pages.setPrinterName(request.printerName);
    const bool wholeReport = request.fromPage <= 0;
    if (!wholeReport) {
        // Example: in a 5-page report, pages 7 to 9 give last 5, below 7, so nothing is selected;
        // a to page of 0 does the same. The check runs before any PDF file name is asked for.
        const int last = std::min(request.toPage, pages.pageCount());
        if (request.fromPage > last)
            return PrintResult::NothingSelected;
    }
    QString pdfPath;
    if (request.printerName == kPdfFileEntry) {
        const std::optional<QString> path = askPdfPath(parent);
        if (!path)
            return PrintResult::Cancelled;
        pdfPath = *path;
    }
    return wholeReport ? printWholeReport(pages, request, pdfPath) : printPageRange(pages, request, pdfPath);
}

}  // namespace printing
