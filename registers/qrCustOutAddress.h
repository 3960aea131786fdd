#pragma once

// The customer address list on paper (TfmqrCustOutAddress).

#include "documents/RegisterList.h"

// "Customers - addresses": each customer's number, company, reference, address by the
// country's rules, telephones and e-mail.
// Created for one printout by the customer lists window, over its work table.
class TfmqrCustOutAddress : public documents::RegisterListForm {
public:
    TfmqrCustOutAddress();
};
