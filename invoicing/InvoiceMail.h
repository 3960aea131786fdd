#pragma once

#include <QString>

#include <functional>

namespace data {
class Table;
}

// The invoice editor's "Mail…" command: the invoice as a PDF in a private temporary folder,
// handed to the user's mail program with the customer's address and a subject that names the
// invoice.
namespace invoicing {

// Writes the invoice PDF to `path`; false when it could not (the user has been told why).
using InvoicePdfWriter = std::function<bool(const QString& path)>;

// Writes the PDF through `write` into a new folder of its own under the system's temporary
// folder (only the user may read either), then starts `xdg-email --subject "<document> <no>"
// --attach FILE ADDRESS`. When no mail program starts, or it ends in failure, a message says
// where the PDF is. Returns the PDF's path, empty when none was written.
QString mailInvoice(const QString& document, const QString& invoiceNo, const QString& address,
                    const InvoicePdfWriter& write);

// The e-mail address of the customer of that number in the register (open, any position,
// left where it was); empty for an unknown customer.
QString customerEmail(data::Table& customers, const QString& customerNo);

}  // namespace invoicing
