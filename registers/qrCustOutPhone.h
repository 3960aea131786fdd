#pragma once

// The customer phone list on paper (TfmqrCustOutPhone).

#include "documents/RegisterList.h"

// "Customers - phone list": number, company, reference, phone, mobile and fax of each customer.
// Created for one printout by the customer lists window, over its work table.
class TfmqrCustOutPhone : public documents::RegisterListForm {
public:
    TfmqrCustOutPhone();
};
