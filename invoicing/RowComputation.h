#pragma once

// The sums of invoice rows and tax rows.

#include "core/Money.h"

#include <QString>

#include <optional>

namespace invoicing {

// The values of one invoice row that take part in the sums. Empty fields are nullopt.
struct RowAmounts {
    QString code;
    QString unit;
    std::optional<double> qty;         // the percentage on a tax row
    std::optional<core::Money> price;  // the taxable base on a tax row
    std::optional<core::Money> sum;
};

// A tax row is exactly "Tax" in the code and "%" in the unit; every other row is ordinary.
bool isTaxRow(const QString& code, const QString& unit);

// Computes one row, given the block of ordinary rows above it, and returns the new block.
// An ordinary row's sum is the exact product of Qty (as the shortest decimal that reads
// back as it) and Price, rounded once to whole cents (a tie to even), and is added to the
// block. A tax row takes the block as its price and Qty per cent of it, rounded once to
// four decimals, as its sum; the block then starts again at zero. A sum of zero becomes
// empty. Throws core::MoneyOverflow when a sum leaves the range.
core::Money computeRow(RowAmounts& row, core::Money block);

// The invoice's total from the sum of its rows' sums: negative on a credit invoice. The
// editor adds the sums of its rows table in SQL, a saved invoice's export adds the sums it
// recomputed; both come here.
core::Money invoiceTotal(const QString& documentKind, core::Money sumOfRows);

// The total as the editor shows it and the invoice prints it: in whole currency units when
// the invoice settings' "Rounding" is on; the saved total is never rounded.
QString totalText(core::Money total, bool rounding);

}  // namespace invoicing
