#pragma once

// Printing a prepared report from the preview: the whole report, or a page range from the stored pages.

#include <QString>

class QWidget;

namespace report {
class ReportPrinter;
}

namespace printing {

// What the user chose in the printer dialog.
struct PrintRequest {
    QString printerName;  // an entry of printerList()
    int copies = 1;
    int fromPage = 0;  // 0 or less: the whole report
    int toPage = 0;
};

enum class PrintResult { Printed, Cancelled, NothingSelected, Failed };

// Prints from the preview. The whole report runs again with the chosen printer as output,
// so its after-print event fires (once per job when the driver cannot make copies and
// each copy is a job of its own). A page range prints the stored pages as one job,
// copies collated, through page files in a temporary folder that is removed afterwards;
// no report event fires. "PDF file" first asks for the file name (Cancelled when none).
PrintResult printPreparedReport(report::ReportPrinter& pages, const PrintRequest& request, QWidget* parent);

}  // namespace printing
