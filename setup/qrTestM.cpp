/*
 * Supplies the A4 layout of the test page. The layout is built once from the metric title design,
 * with its own address, date and fold positions, and is handed to TestPage by the constructor.
 */
#include "setup/qrTestM.h"

#include "documents/DocumentDesigns.h"

TfmqrTestM::TfmqrTestM() : TestPage(design()) { }

const TestPageDesign& TfmqrTestM::design()
{
    // A function-local static is built once, on the first call. The returned reference stays valid
    // for the rest of the program.
    static const TestPageDesign metric = [] {
        documents::TitleDesign title = documents::metricTitle();
        // These positions replace the ones that metricTitle() gives; the rest of that design is
        // kept.
        title.addressTops = {31.8, 38.2, 44.6};
        title.dateValue = {17.9, 33.3};
        title.dueValue = {17.9, 37.9};
        title.foldLeft = 172.4;
        // Designated initializers must follow the member order of TestPageDesign.
        return TestPageDesign{
            .paper = report::Paper::A4,
            .bandWidth = 174.8,
            .titleHeight = 82.0,
            .title = title,
            .envelope = documents::envelopeDesign(84.9),
            .columnLineTop = 70.6,
            .summary = {.height = 21.2,
                        .boxed = false,
                        .totalCaption = {127.0, 2.2},
                        .total = {138.2, 2.0},
                        .freeTextTop = 7.7,
                        .daysNet = QStringLiteral("days net.")},
            .footer = documents::MetricFooter,
            .cityLine = documents::CityLineStyle::Metric,
        };
    }();
    return metric;
}
