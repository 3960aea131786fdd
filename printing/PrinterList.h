#pragma once

// The printers a report can go to: the CUPS queues and "PDF file".

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

// The printers a report can go to: the system's CUPS queues, then the program's own
// "PDF file" entry, which writes the report to a PDF file the user names.
namespace printing {

inline const QString kPdfFileEntry = QStringLiteral("PDF file");

// The system's printers in the system's order, then "PDF file".
QStringList printerList();
// The system's default printer; empty when there is none.
QString systemDefaultPrinter();
// The index of a printer in the list; an empty name stands for the system default.
// Unknown names give the first entry.
int printerIndex(const QStringList& list, const QString& name);
// Asks the printer's driver for `copies` copies and reads back how many it will make
// itself: `copies` when it can, 1 when it only makes single printouts (as "PDF file").
int driverCopies(const QString& printerName, int copies);
// A printer ready for one job: the named CUPS queue (the default one for an empty name),
// or for "PDF file" a PDF printer writing `pdfPath`.
std::unique_ptr<QPrinter> makePrinter(const QString& printerName, const QString& pdfPath = {});

}  // namespace printing
