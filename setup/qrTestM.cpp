#include "setup/qrTestM.h"

TfmqrTestM::TfmqrTestM() : TestPage(design()) { }

const TestPageDesign& TfmqrTestM::design()
{
    using invoicing::layout::CityLineStyle;
    static const TestPageDesign metric{
        .paper = report::Paper::A4,
        .bandWidth = 174.8,
        .titleHeight = 82.0,
        .title = {.logo = {1.3, 1.1},
                  .shortName = {11.5, 4.4},
                  .invoice = {114.7, 2.2},
                  .invoiceNo = {116.6, 8.4},
                  .custNoCaption = {105.4, 14.3},
                  .custNoValue = {128.5, 14.3},
                  .customer = {84.9, 25.4},
                  .addressTops = {31.8, 38.2, 44.6},
                  .addressNames = {QStringLiteral("qrlbAddressRow1"), QStringLiteral("qrlbAddressRow2"),
                                   QStringLiteral("qrlbAddressRow3")},
                  .dateCaption = {0.2, 33.5},
                  .dateValue = {17.9, 33.3},
                  .dueCaption = {0.9, 37.9},
                  .dueValue = {17.9, 37.9},
                  .yourRefCaption = {0.0, 57.1},
                  .yourRefValue = {26.5, 57.1},
                  .ourRefCaption = {0.0, 62.6},
                  .ourRefValue = {26.5, 62.6},
                  .foldLeft = 172.4,
                  .foldTop = 66.1},
        .envelope = {.rightSide = {0.0, 17.6, 84.9, 114.7, 116.9, 11.0, 1.1, 0.0, 26.5, 105.8, 129.0},
                     .leftSide = {132.3, 149.9, 0.0, 11.0, 13.2, 121.3, 121.3, 97.0, 123.5, 4.4, 27.6}},
        .columnLineTop = 70.6,
        .summary = {.height = 21.2,
                    .boxed = false,
                    .totalCaption = {127.0, 2.2},
                    .total = {138.2, 2.0},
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
