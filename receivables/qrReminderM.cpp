/*
 * Gives the A4 payment reminder its fixed design (band, title, envelope, detail, caption and
 * footer positions), which the shared ReminderLayout base is built from in the constructor.
 */
#include "receivables/qrReminderM.h"

#include "documents/DocumentDesigns.h"

TfmqrReminderM::TfmqrReminderM() : ReminderLayout(design()) { }

const receivables::ReminderLayoutDesign& TfmqrReminderM::design()
{
    // A function-local static is built once, on the first call, so every TfmqrReminderM shares one
    // design and the returned reference stays valid.
    static const receivables::ReminderLayoutDesign metric{
        .paper = report::Paper::A4,
        .bandWidth = 174.8,
        .titleHeight = 69.7,
        .title = receivables::reminderTitle(documents::metricTitle(), 10.8),
        .envelope = documents::envelopeDesign(84.9),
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
