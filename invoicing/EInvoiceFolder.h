#pragma once

// The invoice register's export of chosen invoices into a folder of hybrid PDFs.

#include <QString>
#include <QStringList>

namespace invoicing {

// The invoice register's export of chosen invoices into a folder, one hybrid PDF each,
// named after the invoice number.
struct FolderExport {
    QStringList written;    // the files, in the order of the numbers
    QStringList unprinted;  // numbers left out: only printed invoices are sent
    QString failure;        // what stopped the export; then no file of it is left
    bool cancelled = false;
};

// Writes the printed invoices of those numbers from `dataFolder` into `folder`, with a
// progress dialog that can cancel. All or nothing: the files are written aside first and
// moved into the folder only when every one succeeded.
FolderExport exportInvoicesToFolder(const QString& dataFolder, const QStringList& invoiceNos, const QString& folder);

// The file name for an invoice number: the characters a file name cannot hold become "_".
QString eInvoiceFileName(const QString& invoiceNo);

// The one message that tells the user how the export went.
QString folderExportMessage(const FolderExport& result, const QString& folder);

}  // namespace invoicing
