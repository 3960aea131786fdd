// Rows of the invoice editor grouped into e-invoice lines and VAT breakdowns, and totals
// that end at the printed total to the cent.
#include "einvoice/Settlement.h"

#include <gtest/gtest.h>

using core::Money;
using einvoice::DocumentKind;
using einvoice::Row;
using einvoice::VatCategory;

namespace {

Money cents(std::int64_t c) { return Money::fromCents(c); }

// For 3 at 12.17, 3 × 100 × 12.17 is 3651, rounded as raw and then taken as 3651 cents, which is
// 36.51.
Row item(const char* description, double qty, Money price, const char* unit = "pcs")
{
    Row r;
    r.description = QString::fromUtf8(description);
    r.qty = qty;
    r.price = price;
    r.unit = QString::fromLatin1(unit);
    // As the editor computes it: whole cents, a tie to even.
    r.sum = Money::fromCents(Money::fromRawDouble(qty * 100.0 * price.toDouble()).raw());
    return r;
}

// A text row has no sum, so rawTotal counts it as zero, and settle attaches its text as a note to
// the line before it.
Row text(const char* description)
{
    Row r;
    r.description = QString::fromUtf8(description);
    return r;
}

// A tax row over `base`, its sum kept to four decimals as the editor keeps it.
Row tax(double percent, Money base, VatCategory category = VatCategory::Standard, const char* reason = "")
{
    Row r;
    r.code = QStringLiteral("Tax");
    r.unit = QStringLiteral("%");
    r.description = QStringLiteral("VAT %1 %").arg(percent);
    r.qty = percent;
    r.price = base;
    // The sum is in raw units: 25 % of 150.00, which is raw 1500000, gives raw 375000, or 37.50.
    r.sum = Money::fromRawDouble(percent * double(base.raw()) / 100.0);
    r.isTax = true;
    r.tax = {category, percent, QString::fromUtf8(reason)};
    return r;
}

// Adds every row at four decimals, tax rows included, and a row without a sum counts as zero.
Money rawTotal(const std::vector<Row>& rows)
{
    Money t;
    for (const Row& r : rows)
        t += r.sum.value_or(Money());
    return t;
}

// The printed total is the raw total rounded to cents, or to whole units when rounding is asked
// for, and is negated for a credit invoice. The buyer has a VAT number, so reverse charge can
// pass.
einvoice::Document document(std::vector<Row> rows, DocumentKind kind = DocumentKind::Invoice, bool rounding = false)
{
    einvoice::Document d;
    d.kind = kind;
    d.buyer.vatNo = QStringLiteral("DE123456789");
    const Money total = rawTotal(rows);
    d.printedTotal = rounding ? total.roundedToUnits() : total.roundedToCents();
    if (kind == DocumentKind::CreditInvoice)
        d.printedTotal = -d.printedTotal;
    d.rows = std::move(rows);
    return d;
}

}  // namespace

TEST(Settlement, LinesAndBreakdownsEndAtThePrintedTotal)
{
    struct Case {
        const char* name;
        einvoice::Document doc;
        int lines;
        std::vector<std::pair<Money, Money>> breakdowns;  // basis, tax
        Money rounding;
    };
    // Two blocks at 25 % merge into one breakdown; each tax row counts as printed (to the cent).
    std::vector<Row> twoRates = {item("Chair", 4, cents(2500)),
                                 item("Table", 1, cents(5000)),
                                 tax(25, cents(15000)),
                                 item("Book", 2, cents(1995)),
                                 tax(6, cents(3990)),
                                 item("Lamp", 1, cents(999)),
                                 tax(25, cents(999))};
    // 12.5 % of 0.99 is 0.12375: the row keeps 0.1238, the breakdown 0.12, and the printed
    // total 1.1138 prints as 1.11.
    std::vector<Row> fourDecimals = {item("Pen", 1, cents(99)), tax(12.5, cents(99))};
    // Zero-rated and exempt blocks each get their own breakdown with no tax.
    std::vector<Row> zeroAndExempt = {item("Food", 3, cents(1000)),     tax(12, cents(3000)),
                                      item("Newspaper", 1, cents(500)), tax(0, cents(500), VatCategory::ZeroRated),
                                      item("Course", 1, cents(20000)),  tax(0, cents(20000), VatCategory::Exempt)};
    // 25 % of 1999999.98 is 499999.995, which prints as 500000.00, and both 25 % blocks merge into
    // one breakdown.
    std::vector<Row> large = {item("Machine", 4, Money::fromUnits(999999)), tax(25, Money::fromUnits(3999996)),
                              item("Service", 2, cents(99999999)), tax(25, cents(199999998))};
    // The tax of 9.1275 prints as 9.13, so the grand total is 45.64 and the rounding is 0.36.
    std::vector<Row> rounded = {item("Screws", 3, cents(1217)), tax(25, cents(3651))};  // 45.6375 prints 46.00
    // In "two rates" the 25 % basis is 150.00 + 9.99 = 159.99, and its tax is 37.50 + 2.50 (2.4975
    // printed) = 40.00. The 6 % tax of 2.394 prints as 2.39.
    std::vector<Case> cases = {
        {"two rates", document(twoRates), 4, {{cents(15999), cents(4000)}, {cents(3990), cents(239)}}, Money()},
        {"four decimals", document(fourDecimals), 1, {{cents(99), cents(12)}}, Money()},
        {"zero and exempt",
         document(zeroAndExempt),
         3,
         {{cents(3000), cents(360)}, {cents(500), Money()}, {cents(20000), Money()}},
         Money()},
        {"large",
         document(large),
         2,
         {{Money::fromUnits(3999996) + cents(199999998), Money::fromUnits(999999) + cents(50000000)}},
         Money()},
        {"rounding", document(rounded, DocumentKind::Invoice, true), 1, {{cents(3651), cents(913)}}, cents(36)},
        {"credit",
         document(twoRates, DocumentKind::CreditInvoice),
         4,
         {{cents(15999), cents(4000)}, {cents(3990), cents(239)}},
         Money()},
    };
    // Every case also keeps the invariants: the breakdown bases add up to the line total, and the
    // grand total plus rounding gives the printed total, which is also what is due.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const einvoice::Settlement s = einvoice::settle(c.doc);
        EXPECT_EQ(int(s.lines.size()), c.lines);
        ASSERT_EQ(s.breakdowns.size(), c.breakdowns.size());
        for (std::size_t i = 0; i < c.breakdowns.size(); ++i) {
            EXPECT_EQ(s.breakdowns[i].basis, c.breakdowns[i].first) << i;
            EXPECT_EQ(s.breakdowns[i].amount, c.breakdowns[i].second) << i;
        }
        EXPECT_EQ(s.rounding, c.rounding);
        Money basis;
        for (const auto& b : s.breakdowns)
            basis += b.basis;
        EXPECT_EQ(basis, s.lineTotal);
        // A credit invoice stores a negative printed total, while the settlement's totals are
        // compared with its positive value.
        const Money printed = c.doc.kind == DocumentKind::CreditInvoice ? -c.doc.printedTotal : c.doc.printedTotal;
        EXPECT_EQ(s.grandTotal + s.rounding, printed);
        EXPECT_EQ(s.due, printed);
    }
}

TEST(Settlement, AReceiptIsPaidInFullAndADiscountRowBecomesANegativeQuantity)
{
    std::vector<Row> rows = {item("Chair", 2, cents(10000)), item("Discount 10 %", 1, cents(-2000), ""),
                             text("Thank you, 谢谢 & «merci»"), tax(25, cents(18000))};
    // Chair 2 × 100.00 less the 20.00 discount is 180.00, plus 45.00 tax, so 225.00 is prepaid and
    // nothing is due. The discount line turns its negative price into a positive net price with
    // quantity -1, and the text row becomes its note.
    const einvoice::Settlement s = einvoice::settle(document(rows, DocumentKind::Receipt));
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[1].netPrice, cents(2000));
    EXPECT_EQ(s.lines[1].qty, -1);
    EXPECT_EQ(s.lines[1].amount, cents(-2000));
    EXPECT_EQ(s.lines[1].notes, QStringList{"Thank you, 谢谢 & «merci»"});
    // An empty unit falls back to C62, while "pcs" maps to H87.
    EXPECT_EQ(s.lines[1].unitCode, "C62");
    EXPECT_EQ(s.lines[0].unitCode, "H87");
    EXPECT_EQ(s.prepaid, cents(22500));
    EXPECT_EQ(s.due, Money());
}

TEST(Settlement, RowsThatCannotBeAnElectronicInvoiceAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* says;
        bool buyerVat = true;
    };
    const std::vector<Case> cases = {
        {"untaxed rows at the end",
         {item("A", 1, cents(100)), tax(25, cents(100)), item("B", 1, cents(100))},
         "from row 3 on have no tax row"},
        {"standard at 0 %",
         {item("A", 1, cents(100)), tax(0, cents(100), VatCategory::Standard)},
         "standard VAT rate of 0"},
        {"exempt with a rate", {item("A", 1, cents(100)), tax(10, cents(100), VatCategory::Exempt)}, "category E"},
        {"reverse charge without the buyer's number",
         {item("A", 1, cents(100)), tax(0, cents(100), VatCategory::ReverseCharge)},
         "customer's VAT number",
         false},
        {"outside scope mixed",
         {item("A", 1, cents(100)), tax(0, cents(100), VatCategory::OutsideScope), item("B", 1, cents(100)),
          tax(25, cents(100))},
         "cannot share"},
    };
    // Each document must be refused with a Problem whose message contains the case's phrase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        einvoice::Document d = document(c.rows);
        // Only the reverse-charge case clears the buyer's VAT number.
        if (!c.buyerVat)
            d.buyer.vatNo.clear();
        try {
            einvoice::settle(d);
            ADD_FAILURE() << "accepted";
        } catch (const einvoice::Problem& p) {
            EXPECT_TRUE(p.message().contains(QString::fromLatin1(c.says))) << p.message().toStdString();
        }
    }
}

TEST(Settlement, ATotalThatDoesNotComeFromTheRowsIsRefused)
{
    // The rows add up to 125.00, so a printed total of 130.00 cannot come from them.
    einvoice::Document d = document({item("A", 1, cents(10000)), tax(25, cents(10000))});
    d.printedTotal = cents(13000);
    EXPECT_THROW(einvoice::settle(d), einvoice::Problem);
}
