#pragma once

#include "core/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace invoicing {

// The values of one invoice row that take part in the sums. Empty fields are nullopt.
struct RowAmounts {
    QString code;
    QString unit;
    std::optional<double> qty;          // the percentage on a tax row
    std::optional<core::Money> price;   // the taxable base on a tax row
    std::optional<core::Money> sum;
};

// A tax row is exactly "Tax" in the code and "%" in the unit; every other row is ordinary.
bool isTaxRow(const QString& code, const QString& unit);

// Recomputes every row in order. An ordinary row's sum is Qty × 100 × Price in floating
// point, rounded to whole cents (a tie to even), and is added to the running block. A tax
// row takes the block as its price and Qty × block / 100, kept to four decimals, as its
// sum; the block then starts again at zero. A sum of zero becomes empty.
void computeRows(std::vector<RowAmounts>& rows);

// One row on its own, with the block of ordinary rows above it; returns the new block.
core::Money computeRow(RowAmounts& row, core::Money block);

// The signed invoice total from the row sums: negative for a credit invoice.
core::Money invoiceTotal(const std::vector<RowAmounts>& rows, bool creditInvoice);

} // namespace invoicing
