#pragma once

// The customer list "all data" on paper (TfmqrCustOutAll).

#include "documents/RegisterList.h"

// "Customers - all data": everything kept about each customer, the address by the country's
// rules and whether it takes invoices by e-mail.
// Created for one printout by the customer lists window, over its work table.
class TfmqrCustOutAll : public documents::RegisterListForm {
public:
    TfmqrCustOutAll();
};
