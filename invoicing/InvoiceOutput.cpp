#include "invoicing/InvoiceOutput.h"

#include "invoicing/qrInvoiceM.h"
#include "invoicing/qrInvoiceUS.h"

namespace invoicing {

std::unique_ptr<InvoiceLayout> createInvoiceLayout(const QString& countryCode)
{
    if (countryCode == QLatin1String("US"))
        return std::make_unique<TfmqrInvoiceUS>();
    return std::make_unique<TfmqrInvoiceM>();
}

bool exportInvoicePdf(const InvoicePrintValues& values, report::DataSource& rows, const QString& path)
{
    TfmqrInvoiceM layout;  // no after-print: an export is not a print
    layout.fill(values, rows);
    return layout.report().prepare() && layout.report().exportPdf(path);
}

}  // namespace invoicing
