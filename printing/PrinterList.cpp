/*
 * Lists the print destinations: the system printers from QPrinterInfo, then the PDF file entry. It
 * also turns a chosen name into a configured QPrinter, or into the number of copies its driver
 * will make.
 */
#include "printing/PrinterList.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

QStringList printerList()
{
    QStringList list = QPrinterInfo::availablePrinterNames();
    list.append(kPdfFileEntry);
    return list;
}

QString systemDefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

int printerIndex(const QStringList& list, const QString& name)
{
    const int index = int(list.indexOf(name.isEmpty() ? systemDefaultPrinter() : name));
    // A name not found gives 0, the first entry.
    return index < 0 ? 0 : index;
}

int driverCopies(const QString& printerName, int copies)
{
    if (printerName == kPdfFileEntry)
        return 1;
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return 1;
    QPrinter printer(info);
    printer.setCopyCount(copies);
    // The requested count is set and read back; a driver without multiple copies gives 1.
    return printer.supportsMultipleCopies() ? printer.copyCount() : 1;
}

std::unique_ptr<QPrinter> makePrinter(const QString& printerName, const QString& pdfPath)
{
    if (printerName == kPdfFileEntry) {
        // The PDF is produced at high resolution, like real printers, and written to pdfPath.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        return printer;
    }
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

}  // namespace printing
