#pragma once

// Writing invoices as electronic invoices: the hybrid PDF or the XML alone.

#include "einvoice/Document.h"
#include "invoicing/InvoicePrint.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace data {
class Session;
}
namespace report {
class DataSource;
class ListDataSource;
}  // namespace report

namespace invoicing {

// Writing invoices as electronic invoices: the hybrid PDF (the printed invoice as PDF/A-3
// with the invoice XML inside) or the XML alone. Every failure throws einvoice::Problem
// with a message for the user; a file is either written whole or not at all.

// The metric layout of the invoice as a PDF/A-1b file, page for page as it prints.
QByteArray invoicePdfA(const InvoicePrintValues& values, report::DataSource& rows);

// Writes `document` to `path`: the XML alone when the name ends in ".xml", else the hybrid
// PDF of the printed pages.
void writeEInvoiceFile(const QString& path, const InvoicePrintValues& values, report::DataSource& layoutRows,
                       const einvoice::Document& document);

// "Save as PDF…" of the invoice editor: the hybrid PDF when the company data has what an
// electronic invoice needs and the rows make one, else the plain PDF as it prints.
// Returns the one line that tells the user why the file is plain (empty for a hybrid);
// throws Problem when no file could be written. `invoiceTotal` is the signed unrounded total.
QString saveInvoicePdf(const QString& path, const InvoicePrintValues& values, report::DataSource& layoutRows,
                       const std::vector<einvoice::Row>& rows, core::Money invoiceTotal, bool rounding);

// A saved invoice as the invoice editor would show it after loading, sums recomputed.
struct SavedInvoice {
    InvoicePrintValues values;
    std::vector<einvoice::Row> rows;
    core::Money invoiceTotal;  // signed, unrounded
};

// The printed invoice of that number from the session's folder (IHead and IRow, whose
// passwords the session holds). Throws Problem for an unknown or unprinted invoice.
// `freeText` and `rounding` are the invoice settings the printout used.
SavedInvoice loadSavedInvoice(data::Session& session, const QString& invoiceNo, const QString& freeText, bool rounding,
                              const QString& countryCode);

// The rows as the layouts read them, printed exactly as the editor's rows table prints.
void fillLayoutRows(report::ListDataSource& layoutRows, const std::vector<einvoice::Row>& rows);

// Writes a saved invoice from the session's folder as an electronic invoice with the
// company data in memory (what the layouts print) and the invoice settings of that folder.
// Needs the passwords of IHead, IRow and Customers in the session. Throws Problem with
// what is missing.
void exportSavedInvoice(data::Session& session, const QString& invoiceNo, const QString& path);

}  // namespace invoicing
