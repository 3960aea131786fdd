#pragma once

// The product list "sales" on paper (TfmqrArtUtForsalj).

#include "documents/RegisterList.h"

// "Products - sales": code and description of each product with its sales, registration
// and last invoice dates.
// Created for one printout by the product lists window, over its work table.
class TfmqrArtUtForsalj : public documents::RegisterListForm {
public:
    TfmqrArtUtForsalj();
};
