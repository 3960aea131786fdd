#include "invoicing/qrInvoiceUS.h"

TfmqrInvoiceUS::TfmqrInvoiceUS() : InvoiceLayout(design()) { }

const invoicing::InvoiceLayoutDesign& TfmqrInvoiceUS::design()
{
    using invoicing::layout::CityLineStyle;
    static const invoicing::InvoiceLayoutDesign us{
        .paper = report::Paper::Letter,
        .bandWidth = 180.9,
        .titleHeight = 63.5,
        .title = {.logo = {1.3, 1.1},
                  .shortName = {10.4, 2.2},
                  .invoice = {114.7, 2.2},
                  .invoiceNo = {116.6, 8.4},
                  .custNoCaption = {105.4, 14.3},
                  .custNoValue = {128.5, 14.3},
                  .customer = {77.2, 26.5},
                  .addressTops = {32.9, 39.2},
                  .addressNames = {QStringLiteral("qrlbAddressRow1"), QStringLiteral("qrlbAddressrow2")},
                  .dateCaption = {0.2, 33.5},
                  .dateValue = {22.7, 33.3},
                  .dueCaption = {0.0, 38.6},
                  .dueValue = {22.5, 38.6},
                  .yourRefCaption = {0.0, 51.6},
                  .yourRefValue = {26.5, 51.6},
                  .ourRefCaption = {0.0, 57.1},
                  .ourRefValue = {26.5, 57.1},
                  .foldLeft = 177.5,
                  .foldTop = 57.3},
        .envelope = {.rightSide = {0.0, 20.9, 77.2, 114.7, 114.7, 11.0, 1.1, 0.0, 26.5, 105.8, 129.0},
                     .leftSide = {132.3, 153.2, 0.0, 11.0, 11.0, 121.3, 121.3, 97.0, 123.5, 4.4, 27.6}},
        .codeWidth = 14.3,
        .summary = {.height = 24.5,
                    .boxed = true,
                    .totalCaption = {110.2, 2.2},
                    .total = {121.3, 2.0},
                    .freeTextTop = 7.5,
                    .daysNet = QStringLiteral("days net")},
        .footer = {.contactCaptions = 76.5,
                   .contactValues = 85.8,
                   .bankCaption = 135.6,
                   .bankText = 144.2,
                   .bankWidth = 36.6},
        .cityLine = CityLineStyle::US,
    };
    return us;
}
