#include "invoicing/RowComputation.h"

#include "core/SystemFormats.h"
#include "invoicing/InvoiceRules.h"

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
        sum = block.percent(qty);
        block = Money();
    } else {
        sum = row.price.value_or(Money()).times(qty, 2);
        block += sum;
    }
    row.sum = sum.isZero() ? std::nullopt : std::optional<Money>(sum);
    return block;
}

Money invoiceTotal(const QString& documentKind, Money sumOfRows)
{
    return documentKind == DocCreditInvoice ? -sumOfRows : sumOfRows;
}

QString totalText(Money total, bool rounding)
{
    return core::formatCurrency(rounding ? total.roundedToUnits() : total);
}

}  // namespace invoicing
