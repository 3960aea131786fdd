#pragma once

// The product list "all data" on paper (TfmqrArtUtAllt).

#include "documents/RegisterList.h"

// "Products - all data": code, description, unit and price of each product with its sales,
// registration and last invoice dates.
// Created for one printout by the product lists window, over its work table.
class TfmqrArtUtAllt : public documents::RegisterListForm {
public:
    TfmqrArtUtAllt();
};
