/*
 * Turns invoice rows into electronic-invoice lines, VAT breakdowns and totals. settle walks the
 * rows in order. Ordinary rows wait in a block until a tax row gives them its checked tax and
 * moves them into the lines, and their amounts are merged into the breakdown with the same tax.
 * Text rows become notes. Finally the invoice as a whole is checked, and the totals are reconciled
 * with the printed total.
 */
#include "einvoice/Settlement.h"

#include <algorithm>
#include <cstdlib>

namespace einvoice {

using core::Money;

namespace {

bool sameTax(const TaxClass& a, const TaxClass& b)
{
    // Every field must match, the reason included, so two exempt rows with different reasons give
    // two breakdowns.
    return a.category == b.category && a.percent == b.percent && a.exemptionReason == b.exemptionReason;
}

bool isTextRow(const Row& row) { return !row.qty && !row.price && !row.sum; }

// The tax of a tax row as it goes into the invoice: a rate that fits its category and,
// where the category needs one, a reason.
TaxClass checkedTax(const Row& row, int rowNo)
{
    TaxClass tax = row.tax;
    // A tax row keeps its percentage in the quantity; a missing quantity counts as 0.
    tax.percent = row.qty.value_or(0.0);
    const QString name =
        row.description.isEmpty() ? QStringLiteral("The tax") : QStringLiteral("\"%1\"").arg(row.description);
    if (tax.category == VatCategory::Standard && !(tax.percent > 0))
        throw Problem(QStringLiteral("%1 on row %2 is a standard VAT rate of 0 %; mark it zero rated (Z) or exempt (E) "
                                     "in the taxes register.")
                          .arg(name)
                          .arg(rowNo));
    if (tax.category != VatCategory::Standard && tax.percent != 0)
        throw Problem(QStringLiteral("%1 on row %2 is in VAT category %3, which has no tax, but its rate is %4 %.")
                          .arg(name)
                          .arg(rowNo)
                          .arg(categoryCode(tax.category))
                          .arg(tax.percent));
    // S and Z carry no reason; E, AE and O without one get the default reason.
    if (!needsExemptionReason(tax.category))
        tax.exemptionReason.clear();
    else if (tax.exemptionReason.trimmed().isEmpty())
        tax.exemptionReason = defaultExemptionReason(tax.category);
    return tax;
}

}  // namespace

Settlement settle(const Document& document)
{
    Settlement s;
    std::vector<Line> block;  // the lines waiting for their tax row
    int firstOfBlock = 0;
    // Text belongs to the line it follows: the last waiting line, else the last settled line. Text
    // before any line goes to the invoice's own notes, and blank text is dropped.
    auto textInto = [&](const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        if (!block.empty())
            block.back().notes << text;
        else if (!s.lines.empty())
            s.lines.back().notes << text;
        else
            s.notes << text;
    };

    int rowNo = 0;
    for (const Row& row : document.rows) {
        ++rowNo;
        if (row.isTax) {
            const TaxClass tax = checkedTax(row, rowNo);
            // The tax comes from the row's printed sum rounded to cents; it is not recomputed from
            // the rate.
            const Money amount = row.sum.value_or(Money()).roundedToCents();
            // With nothing above it to tax, a zero tax row is skipped and any other amount is an
            // error.
            if (block.empty()) {
                if (!amount.isZero())
                    throw Problem(QStringLiteral("The tax row %1 has no rows above it to tax.").arg(rowNo));
                continue;  // a second tax row in succession taxes nothing
            }
            Money basis;
            for (Line& line : block) {
                line.tax = tax;
                basis += line.amount;
                s.lines.push_back(std::move(line));
            }
            block.clear();
            auto it = std::find_if(s.breakdowns.begin(), s.breakdowns.end(),
                                   [&](const Breakdown& b) { return sameTax(b.tax, tax); });
            if (it == s.breakdowns.end())
                s.breakdowns.push_back(Breakdown{tax, basis, amount});
            else {
                it->basis += basis;
                it->amount += amount;
            }
            continue;
        }
        if (isTextRow(row)) {
            textInto(row.description);
            continue;
        }
        if (block.empty())
            firstOfBlock = rowNo;
        Line line;
        // Ids run on across blocks: with two lines settled and one waiting, the next line gets 4.
        line.id = int(s.lines.size() + block.size()) + 1;
        line.code = row.code.trimmed();
        line.name = row.description.trimmed();
        if (line.name.isEmpty())
            line.name = line.code.isEmpty() ? QStringLiteral("Row %1").arg(rowNo) : line.code;
        line.qty = row.qty.value_or(0.0);
        line.unitCode = unitCode(row.unit);
        line.netPrice = row.price.value_or(Money());
        // A price of -50 with quantity 2 becomes 50 with quantity -2, so the product keeps its
        // sign.
        if (line.netPrice < Money()) {
            line.netPrice = -line.netPrice;
            line.qty = -line.qty;
        }
        line.amount = row.sum.value_or(Money()).roundedToCents();
        block.push_back(std::move(line));
    }
    if (!block.empty())
        throw Problem(QStringLiteral("The rows from row %1 on have no tax row below them; add a tax row (0 % for "
                                     "untaxed rows) under them.")
                          .arg(firstOfBlock));

    bool outsideScope = false;
    for (const Breakdown& b : s.breakdowns)
        outsideScope = outsideScope || b.tax.category == VatCategory::OutsideScope;
    // Category O is allowed only when it forms the sole breakdown.
    if (outsideScope && s.breakdowns.size() > 1)
        throw Problem(QStringLiteral("Rows outside the scope of VAT (O) cannot share an invoice with taxed rows."));
    for (const Breakdown& b : s.breakdowns)
        if (b.tax.category == VatCategory::ReverseCharge && document.buyer.vatNo.trimmed().isEmpty())
            throw Problem(QStringLiteral("Reverse charge needs the customer's VAT number; fill it in the customer "
                                         "register."));

    for (const Line& line : s.lines)
        s.lineTotal += line.amount;
    for (const Breakdown& b : s.breakdowns)
        s.taxTotal += b.amount;
    s.grandTotal = s.lineTotal + s.taxTotal;

    // A credit invoice prints a negative total while the settlement counts positive, so the sign
    // is turned before comparing.
    const Money printed = document.kind == DocumentKind::CreditInvoice ? -document.printedTotal : document.printedTotal;
    // For example, a grand total of 1234.56 printed as 1235 gives a rounding of 0.44.
    s.rounding = printed.roundedToCents() - s.grandTotal;
    // The tax rows keep four decimals and the printed total may be rounded to whole units;
    // anything beyond that means the sums were not computed from these rows.
    if (std::llabs(s.rounding.raw()) > Money::fromUnits(1).raw())
        throw Problem(QStringLiteral("The printed total %1 does not agree with the rows (%2); recompute the invoice.")
                          .arg(printed.toFixed(2), s.grandTotal.toFixed(2)));
    // A receipt is already paid, so the whole printed total is prepaid. Otherwise the amount due
    // is the printed total to the cent.
    if (document.kind == DocumentKind::Receipt) {
        s.prepaid = printed.roundedToCents();
        s.due = Money();
    } else {
        s.due = s.grandTotal + s.rounding;
    }
    return s;
}

}  // namespace einvoice
