/*
 * Gives the US letter payment reminder its fixed design, which the shared ReminderLayout base is
 * built from; the footer positions come from documents::USFooter.
 */
#include "receivables/qrReminderUS.h"

#include "documents/DocumentDesigns.h"

TfmqrReminderUS::TfmqrReminderUS() : ReminderLayout(design()) { }

const receivables::ReminderLayoutDesign& TfmqrReminderUS::design()
{
    // Built once, on the first call; the returned reference stays valid for the program's life.
    static const receivables::ReminderLayoutDesign us{
        .paper = report::Paper::Letter,
        .bandWidth = 180.8,
        .titleHeight = 63.5,
        .title = receivables::reminderTitle(documents::usTitle(), 10.4),
        .envelope = documents::envelopeDesign(77.2),
        .detailHeight = 34.4,
        .captionTop = 10.6,
        .valueTop = 15.9,
        .textTop = 28.0,
        .invoiceNoName = QStringLiteral("qrlbInvno"),
        .footer = documents::USFooter,
        .bankTop = 1.8,
    };
    return us;
}
