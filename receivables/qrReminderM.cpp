#include "receivables/qrReminderM.h"

TfmqrReminderM::TfmqrReminderM() : ReminderLayout(design()) { }

const receivables::ReminderLayoutDesign& TfmqrReminderM::design()
{
    static const receivables::ReminderLayoutDesign metric{
        .paper = report::Paper::A4,
        .bandWidth = 174.8,
        .titleHeight = 69.7,
        .title = {.logo = {1.3, 1.1},
                  .shortName = {11.5, 4.4},
                  .invoice = {114.7, 2.2},
                  .invoiceNo = {116.6, 8.4},
                  .custNoCaption = {105.4, 14.3},
                  .custNoValue = {128.5, 14.3},
                  .customer = {84.9, 25.4},
                  .addressTops = {31.8, 38.1, 44.5},
                  .addressNames = {QStringLiteral("qrlbAddressRow1"), QStringLiteral("qrlbAddressRow2"),
                                   QStringLiteral("qrlbAddressRow3")},
                  .dateCaption = {0.2, 33.5},
                  .dateValue = {10.8, 33.3},
                  .dueCaption = {0.2, 33.5},  // a reminder's title has no due date
                  .dueValue = {10.8, 33.3},
                  .yourRefCaption = {0.0, 57.1},
                  .yourRefValue = {26.5, 57.1},
                  .ourRefCaption = {0.0, 62.6},
                  .ourRefValue = {26.5, 62.6},
                  .foldLeft = std::nullopt,
                  .foldTop = 66.1},
        .envelope = {.rightSide = {0.0, 17.6, 84.9, 114.7, 116.9, 11.0, 1.1, 0.0, 26.5, 105.8, 129.0},
                     .leftSide = {132.3, 149.9, 0.0, 11.0, 13.2, 121.3, 121.3, 97.0, 123.5, 4.4, 27.6}},
        .detailHeight = 42.3,
        .captionTop = 15.9,
        .valueTop = 21.2,
        .textTop = 35.3,
        .invoiceNoName = QStringLiteral("qrlbInvNo"),
        .footer = {.contactCaptions = 76.5,
                   .contactValues = 85.8,
                   .bankCaption = 135.6,
                   .bankText = 144.4,
                   .bankWidth = 30.4},
        .bankTop = 0.7,
    };
    return metric;
}
