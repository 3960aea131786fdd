/*
 * Supplies the A4 invoice layout. The constructor hands the base class one shared design that
 * starts from the metric title, moves four of its positions, and sets the A4 paper, band,
 * envelope, summary and footer values.
 */
#include "invoicing/qrInvoiceM.h"

#include "documents/DocumentDesigns.h"

TfmqrInvoiceM::TfmqrInvoiceM() : InvoiceLayout(design()) { }

const invoicing::InvoiceLayoutDesign& TfmqrInvoiceM::design()
{
    // An immediately invoked lambda builds this once, on the first call, and every invoice shares
    // it by reference.
    static const invoicing::InvoiceLayoutDesign metric = [] {
        documents::TitleDesign title = documents::metricTitle();
        title.invoice = {115.1, 2.2};
        title.invoiceNo = {115.8, 8.4};
        title.dateValue = {23.2, 33.3};
        title.dueValue = {23.2, 37.9};
        return invoicing::InvoiceLayoutDesign{
            .paper = report::Paper::A4,
            .bandWidth = 174.8,
            .titleHeight = 69.7,
            .title = title,
            .envelope = documents::invoiceEnvelopeDesign(84.9),
            .codeWidth = 20.9,
            .summary = {.height = 21.2,
                        .boxed = true,
                        .totalCaption = {110.2, 2.2},
                        .total = {121.3, 2.0},
                        .freeTextTop = 7.7,
                        .daysNet = QStringLiteral("days net.")},
            .footer = documents::MetricFooter,
            .cityLine = documents::CityLineStyle::Metric,
        };
    }();
    return metric;
}
