#pragma once

// The printed invoice on A4 paper (TfmqrInvoiceM).

#include "invoicing/InvoiceLayout.h"

// The printed invoice on A4 paper, used for every country but the United States and for
// the PDF export.
class TfmqrInvoiceM : public invoicing::InvoiceLayout {
public:
    TfmqrInvoiceM();
    static const invoicing::InvoiceLayoutDesign& design();
};
