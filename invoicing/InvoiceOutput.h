#pragma once

// The printed invoice layout for a country code, and the invoice as a plain PDF.

#include "invoicing/InvoiceLayout.h"

#include <QString>

#include <memory>

namespace report {
class DataSource;
}

namespace invoicing {

// The layout for the country code: the US letter layout for "US", the metric A4 layout for
// every other code. Created with the envelope side and margins in memory now.
std::unique_ptr<InvoiceLayout> createInvoiceLayout(const QString& countryCode);

// Writes the invoice as a PDF file in the metric layout, whatever the country, exactly as
// it would print. Nothing is saved and the invoice is not marked printed. False when the
// file could not be written.
bool exportInvoicePdf(const InvoicePrintValues& values, report::DataSource& rows, const QString& path);

}  // namespace invoicing
