#include "invoicing/qrInvoiceM.h"

TfmqrInvoiceM::TfmqrInvoiceM() : InvoiceLayout(design()) { }

const invoicing::InvoiceLayoutDesign& TfmqrInvoiceM::design()
{
    using invoicing::layout::CityLineStyle;
    static const invoicing::InvoiceLayoutDesign metric{
        .paper = report::Paper::A4,
        .bandWidth = 174.8,
        .titleHeight = 69.7,
        .title = {.logo = {1.3, 1.1},
                  .shortName = {11.5, 4.4},
                  .invoice = {115.1, 2.2},
                  .invoiceNo = {115.8, 8.4},
                  .custNoCaption = {105.4, 14.3},
                  .custNoValue = {128.5, 14.3},
                  .customer = {84.9, 25.4},
                  .addressTops = {31.8, 38.1, 44.5},
                  .addressNames = {QStringLiteral("qrlbAddressRow1"), QStringLiteral("qrlbAddressRow2"),
                                   QStringLiteral("qrlbAddressRow3")},
                  .dateCaption = {0.2, 33.5},
                  .dateValue = {23.2, 33.3},
                  .dueCaption = {0.9, 37.9},
                  .dueValue = {23.2, 37.9},
                  .yourRefCaption = {0.0, 57.1},
                  .yourRefValue = {26.5, 57.1},
                  .ourRefCaption = {0.0, 62.6},
                  .ourRefValue = {26.5, 62.6},
                  .foldLeft = std::nullopt,
                  .foldTop = 66.1},
        .envelope = {.rightSide = {0.0, 20.9, 84.9, 114.7, 114.7, 11.0, 1.1, 0.0, 26.5, 105.8, 129.0},
                     .leftSide = {132.3, 153.2, 0.0, 11.0, 11.0, 121.3, 121.3, 97.0, 123.5, 4.4, 27.6}},
        .codeWidth = 20.9,
        .summary = {.height = 21.2,
                    .boxed = true,
                    .totalCaption = {110.2, 2.2},
                    .total = {121.3, 2.0},
                    .freeTextTop = 7.7,
                    .daysNet = QStringLiteral("days net.")},
        .footer = {.contactCaptions = 69.5,
                   .contactValues = 78.7,
                   .bankCaption = 130.3,
                   .bankText = 138.5,
                   .bankWidth = 35.5},
        .cityLine = CityLineStyle::Metric,
    };
    return metric;
}
