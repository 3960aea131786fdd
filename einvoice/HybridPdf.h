#pragma once

// The hybrid PDF: a PDF/A-3 file of the printed invoice with its invoice XML attached.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace einvoice {

// The name the invoice XML has inside a hybrid PDF, and the profile it follows.
inline const QString InvoiceFileName = QStringLiteral("factur-x.xml");

// Turns a PDF/A-1b file (as QPdfWriter writes it: fonts embedded, sRGB output intent) into
// a PDF/A-3b hybrid invoice: the XML attached as "factur-x.xml" with the relationship
// "Alternative" and listed in the catalog's associated files, and XMP metadata that
// declares PDF/A part 3 and the hybrid-invoice extension schema (document type INVOICE,
// version 1.0, conformance level EN 16931). The pages stay as they are.
// Throws einvoice::Problem when the PDF cannot be read or written.
QByteArray makeHybridPdf(const QByteArray& pdfA1b, const QByteArray& invoiceXml, const QDateTime& when);

// The XMP packet of a hybrid invoice, made from the one QPdfWriter wrote: part 1 becomes
// part 3 and the invoice's description and extension schema are added.
QByteArray hybridXmp(const QByteArray& pdfAXmp);

}  // namespace einvoice
