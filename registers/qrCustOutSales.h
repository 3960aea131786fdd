#pragma once

// The customer sales list on paper (TfmqrCustOutSales).

#include "documents/RegisterList.h"

// "Customers - sales": each customer's number, company, reference, registration and last
// invoice dates and sales of the period and in total.
// Created for one printout by the customer lists window, over its work table.
class TfmqrCustOutSales : public documents::RegisterListForm {
public:
    TfmqrCustOutSales();
};
