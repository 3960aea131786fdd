/*
 * Supplies the US letter layout of the test page. The layout is built once from the US title
 * design, with two address lines and shifted date positions, and is handed to TestPage by the
 * constructor.
 */
#include "setup/qrTestUS.h"

#include "documents/DocumentDesigns.h"

TfmqrTestUS::TfmqrTestUS() : TestPage(design()) { }

const TestPageDesign& TfmqrTestUS::design()
{
    // Built on the first call only. Later calls return the same object, so the reference that
    // TestPage gets never dangles.
    static const TestPageDesign us = [] {
        documents::TitleDesign title = documents::usTitle();
        // Only two address positions are set here, against three in the A4 design.
        title.addressTops = {32.8, 39.1};
        title.dateValue = {15.7, 33.3};
        title.dueValue = {15.4, 38.6};
        return TestPageDesign{
            .paper = report::Paper::Letter,
            .bandWidth = 180.9,
            .titleHeight = 78.5,
            .title = title,
            .envelope = documents::envelopeDesign(77.2),
            .columnLineTop = 65.3,
            .summary = {.height = 21.2,
                        .boxed = false,
                        .totalCaption = {135.8, 2.2},
                        .total = {148.2, 2.0},
                        .freeTextTop = 7.7,
                        .daysNet = QStringLiteral("days net")},
            .footer = documents::USFooter,
            .cityLine = documents::CityLineStyle::US,
        };
    }();
    return us;
}
