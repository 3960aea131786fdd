#pragma once

#include "documents/DocumentParts.h"

// The positions that the documents on one paper share (the invoice, the reminder and the
// test page, each on A4 and on US letter). A document starts from these and moves only
// what it places otherwise, so a change to the common head is made once.
namespace documents {

// The title of the A4 documents: three address lines under the customer at 84.9 mm, the
// references at 57.1 and 62.6 mm, the fold mark against the band's right edge. The date
// values stand at the date captions until the document places them.
TitleDesign metricTitle();

// The title of the US letter documents: two address lines under the customer at 77.2 mm,
// the references at 51.6 and 57.1 mm, the fold mark at 177.5 mm.
TitleDesign usTitle();

// Where the title elements go for a window envelope on either side, the address at
// `addressLeft`: the reminders and the test pages.
EnvelopeDesign envelopeDesign(double addressLeft);

// The same for the invoices, whose date values stand further right and whose number sits
// under the document kind.
EnvelopeDesign invoiceEnvelopeDesign(double addressLeft);

// The company's footer on the A4 invoice and test page, and on every US letter document.
inline constexpr FooterDesign MetricFooter{69.5, 78.7, 130.3, 138.5, 35.5};
inline constexpr FooterDesign USFooter{76.5, 85.8, 135.6, 144.2, 36.6};

}  // namespace documents
