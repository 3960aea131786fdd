/*
 * Builds the shared layouts in millimetres: the A4 and US letter titles, and the left positions of
 * the title elements for a window envelope on either side. The invoice envelope layout starts from
 * the common one and overrides four columns.
 */
#include "documents/DocumentDesigns.h"

namespace documents {

TitleDesign metricTitle()
{
    // The date values stand at their captions' positions until a document or an envelope placement
    // moves them. With no foldLeft, the fold mark is aligned to the band's right edge.
    return {.logo = {1.3, 1.1},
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
            .dateValue = {0.2, 33.3},
            .dueCaption = {0.9, 37.9},
            .dueValue = {0.9, 37.9},
            .yourRefCaption = {0.0, 57.1},
            .yourRefValue = {26.5, 57.1},
            .ourRefCaption = {0.0, 62.6},
            .ourRefValue = {26.5, 62.6},
            .foldLeft = std::nullopt,
            .foldTop = 66.1};
}

TitleDesign usTitle()
{
    return {.logo = {1.3, 1.1},
            .shortName = {10.4, 2.2},
            .invoice = {114.7, 2.2},
            .invoiceNo = {116.6, 8.4},
            .custNoCaption = {105.4, 14.3},
            .custNoValue = {128.5, 14.3},
            .customer = {77.2, 26.5},
            .addressTops = {32.9, 39.2},
            .addressNames = {QStringLiteral("qrlbAddressRow1"), QStringLiteral("qrlbAddressrow2")},
            .dateCaption = {0.2, 33.5},
            .dateValue = {0.2, 33.3},
            .dueCaption = {0.0, 38.6},
            .dueValue = {0.0, 38.6},
            .yourRefCaption = {0.0, 51.6},
            .yourRefValue = {26.5, 51.6},
            .ourRefCaption = {0.0, 57.1},
            .ourRefValue = {26.5, 57.1},
            .foldLeft = 177.5,
            .foldTop = 57.3};
}

EnvelopeDesign envelopeDesign(double addressLeft)
{
    // The values are positional, in the order of EnvelopeColumns: date captions, date values,
    // address, invoice, invoice number, short name, logo, reference captions and values, then the
    // customer number caption and value. Only the right side uses addressLeft; the left side puts
    // the address at 0.
    return {.rightSide = {0.0, 17.6, addressLeft, 114.7, 116.9, 11.0, 1.1, 0.0, 26.5, 105.8, 129.0},
            .leftSide = {132.3, 149.9, 0.0, 11.0, 13.2, 121.3, 121.3, 97.0, 123.5, 4.4, 27.6}};
}

EnvelopeDesign invoiceEnvelopeDesign(double addressLeft)
{
    EnvelopeDesign d = envelopeDesign(addressLeft);
    // Moves only the date values and the invoice number. On the right side the number's box at
    // 114.7 lines up with the document kind's box, so both are centred on one line.
    d.rightSide.dateValues = 20.9;
    d.rightSide.invoiceNo = 114.7;
    d.leftSide.dateValues = 153.2;
    d.leftSide.invoiceNo = 11.0;
    return d;
}

}  // namespace documents
