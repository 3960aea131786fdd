#pragma once

// The product price list on paper (TfmqrArtUtPris).

#include "documents/RegisterList.h"

// "Products - price": code, description, unit and price of each product, on A4.
// Created for one printout by the product lists window, over its work table.
class TfmqrArtUtPris : public documents::RegisterListForm {
public:
    TfmqrArtUtPris();
};
