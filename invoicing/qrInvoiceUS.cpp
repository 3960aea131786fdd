/*
 * Supplies the US letter invoice layout. The constructor hands the base class one shared design
 * that starts from the US title, moves only its date and due values, and sets letter paper, a
 * wider band, the US footer and the US city line.
 */
#include "invoicing/qrInvoiceUS.h"

#include "documents/DocumentDesigns.h"

TfmqrInvoiceUS::TfmqrInvoiceUS() : InvoiceLayout(design()) { }

const invoicing::InvoiceLayoutDesign& TfmqrInvoiceUS::design()
{
    // Built once, on the first call, and shared by reference by all instances.
    static const invoicing::InvoiceLayoutDesign us = [] {
        documents::TitleDesign title = documents::usTitle();
        title.dateValue = {22.7, 33.3};
        title.dueValue = {22.5, 38.6};
        return invoicing::InvoiceLayoutDesign{
            .paper = report::Paper::Letter,
            .bandWidth = 180.9,
            .titleHeight = 63.5,
            .title = title,
            .envelope = documents::invoiceEnvelopeDesign(77.2),
            .codeWidth = 14.3,
            .summary = {.height = 24.5,
                        .boxed = true,
                        .totalCaption = {110.2, 2.2},
                        .total = {121.3, 2.0},
                        .freeTextTop = 7.5,
                        .daysNet = QStringLiteral("days net")},
            .footer = documents::USFooter,
            .cityLine = documents::CityLineStyle::US,
        };
    }();
    return us;
}
