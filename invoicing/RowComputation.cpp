#include "invoicing/RowComputation.h"

namespace invoicing {

using core::Money;

bool isTaxRow(const QString& code, const QString& unit)
{
    return code == QLatin1String("Tax") && unit == QLatin1String("%");
}

Money computeRow(RowAmounts& row, Money block)
{
    const double qty = row.qty.value_or(0.0);
    Money sum;
    if (isTaxRow(row.code, row.unit)) {
        row.price = block;
        // Counted in ten-thousandths so the tie at the fourth decimal is exact.
        sum = Money::fromRawDouble(qty * double(block.raw()) / 100.0);
        block = Money();
    } else {
        const double cents = qty * 100.0 * row.price.value_or(Money()).toDouble();
        sum = Money::fromCents(Money::fromRawDouble(cents).raw());
        block += sum;
    }
    row.sum = sum.isZero() ? std::nullopt : std::optional<Money>(sum);
    return block;
}

void computeRows(std::vector<RowAmounts>& rows)
{
    Money block;
    for (RowAmounts& row : rows)
        block = computeRow(row, block);
}

Money invoiceTotal(const std::vector<RowAmounts>& rows, bool creditInvoice)
{
    Money total;
    for (const RowAmounts& row : rows)
        total += row.sum.value_or(Money());
    return creditInvoice ? -total : total;
}

} // namespace invoicing
