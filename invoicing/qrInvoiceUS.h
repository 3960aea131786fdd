#pragma once

// The printed invoice on US letter paper (TfmqrInvoiceUS).

#include "invoicing/InvoiceLayout.h"

// The printed invoice on US letter paper, for the United States: two address lines and a
// city line that always names the state.
class TfmqrInvoiceUS : public invoicing::InvoiceLayout {
public:
    TfmqrInvoiceUS();
    static const invoicing::InvoiceLayoutDesign& design();
};
