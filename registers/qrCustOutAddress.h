#pragma once

// The customer address list on paper (TfmqrCustOutAddress).

#include "registers/RegisterListParts.h"

// "Customers - addresses": each customer's number, company, reference, address by the
// country's rules, telephones and e-mail.
// Created for one printout by the customer lists window, over its work table.
class TfmqrCustOutAddress : public registers::RegisterListForm {
public:
    TfmqrCustOutAddress();
};
