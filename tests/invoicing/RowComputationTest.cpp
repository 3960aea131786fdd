/*
 * Tests the invoice row arithmetic. Rows are computed in order, and each computeRow call takes the
 * sum of the current block and returns the block to carry to the next row. An ordinary row's sum
 * is quantity × price rounded once to cents, ties to even. A row with code "Tax" and unit "%"
 * takes the block above it as its price and gets that percentage as its sum, kept to four
 * decimals; it then starts a new block. Two seeded random tests check this against exact 128-bit
 * integer arithmetic. The last tests cover invoice numbers, standard-invoice names, save targets,
 * entry limits and credit-invoice totals.
 */
#include "invoicing/RowComputation.h"
#include "core/SystemFormats.h"
#include "invoicing/InvoiceRules.h"

#include <gtest/gtest.h>

#include <random>

using core::Money;
using invoicing::RowAmounts;

namespace {

// Dereferences the parse result unchecked, so each literal passed in must be valid money text.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
RowAmounts row(double qty, const char* price) { return RowAmounts{"P1", "pcs", qty, m(price), std::nullopt}; }
// A tax row carries its percentage in the quantity field and has no price; computeRow fills the
// price in.
RowAmounts tax(double percent) { return RowAmounts{"Tax", "%", percent, std::nullopt, std::nullopt}; }

// The rows in order, as the editor walks them.
void computeRows(std::vector<RowAmounts>& rows)
{
    // Starts at zero Money; each row's result becomes the block for the next row, so the rows must
    // be walked in order.
    Money block;
    for (RowAmounts& r : rows)
        block = invoicing::computeRow(r, block);
}

Money total(const std::vector<RowAmounts>& rows)
{
    Money sum;
    for (const RowAmounts& r : rows)
        sum += r.sum.value_or(Money());
    return sum;
}

// Holds exact products such as quantity × price × rate, which can pass the range of 64 bits;
// __extension__ keeps pedantic builds from rejecting the GCC type.
__extension__ typedef __int128 Wide;

// Rounds n / d to the nearest integer, a tie to even: the oracle's own arithmetic.
std::int64_t roundHalfEven(Wide n, Wide d)
{
    // Division truncates toward zero, so r has the sign of n. Example: 35 / 10 gives q 3 and r 5,
    // a tie with odd q, so 4; -35 / 10 gives q -3 and a tie, so -4; 25 / 10 stays 2.
    Wide q = n / d, r = n % d;
    if (r < 0)
        r = -r;
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

}  // namespace

TEST(RowComputation, OrdinaryRowsRoundToCentsTiesToEven)
{
    // Each case is quantity, price and expected sum. For example, 1.5 × 0.25 = 0.375 is a tie that
    // goes to the even 0.38, 0.125 goes to 0.12, and 0.1 × 0.05 = 0.005 rounds to 0.
    const std::tuple<double, const char*, const char*> cases[] = {
        {3, "12.50", "37.50"},
        {1.5, "0.25", "0.38"},
        {1, "0.125", "0.12"},
        {1, "0.135", "0.14"},
        {-2, "10", "-20"},
        {2, "-0.005", "-0.01"},
        // The exact products 7.035 and -10.005 are ties: floating point gave 7.03 and -10.01.
        {7, "1.005", "7.04"},
        {0.5, "-20.01", "-10.00"},
        {1.005, "7", "7.04"},
        {0.1, "0.05", "0"},
        {999999, "999999", "999998000001"},
    };
    for (const auto& [qty, price, sum] : cases) {
        std::vector<RowAmounts> rows{row(qty, price)};
        computeRows(rows);
        EXPECT_EQ(rows[0].sum.value_or(Money()), m(sum)) << qty << " x " << price;
    }
}

TEST(RowComputation, TaxRowsTaxTheBlockAboveThem)
{
    // The block is 100 + 50 = 150, and 25 % of it is 37.50, so the total is 187.50.
    std::vector<RowAmounts> rows{row(1, "100"), row(1, "50"), tax(25)};
    computeRows(rows);
    EXPECT_EQ(rows[2].price, m("150"));
    EXPECT_EQ(rows[2].sum, m("37.50"));
    EXPECT_EQ(total(rows), m("187.50"));

    // Two blocks: the second tax row's base is only the row after the first tax.
    rows = {row(1, "100"), tax(25), row(1, "80"), tax(12)};
    computeRows(rows);
    // The first tax row resets the block, so 12 % applies to 80 alone: 100 + 25 + 80 + 9.60 =
    // 214.60.
    EXPECT_EQ(rows[1].sum, m("25"));
    EXPECT_EQ(rows[3].price, m("80"));
    EXPECT_EQ(rows[3].sum, m("9.60"));
    EXPECT_EQ(total(rows), m("214.60"));

    // 12.5 % of 0.99 is 0.12375: kept to four decimals, the tie goes to the even 0.1238.
    rows = {row(1, "0.99"), tax(12.5)};
    computeRows(rows);
    EXPECT_EQ(rows[1].sum, m("0.1238"));
    EXPECT_EQ(total(rows), m("1.1138"));

    // A second tax row in succession taxes nothing; a text row changes no base.
    rows = {row(1, "100"), tax(25), tax(10), RowAmounts{"", "", std::nullopt, std::nullopt, m("5")}};
    computeRows(rows);
    // The block is zero right after a tax row, so the second tax row gets a zero price and no sum
    // at all, not a zero sum.
    EXPECT_EQ(rows[2].price, Money());
    EXPECT_FALSE(rows[2].sum.has_value());
    EXPECT_FALSE(rows[3].sum.has_value());  // a typed sum is replaced

    // "Tax" with another unit is an ordinary row.
    rows = {RowAmounts{"Tax", "pcs", 2, m("3"), std::nullopt}, tax(10)};
    computeRows(rows);
    // This row is 2 × 3 = 6, so the following tax row's base is 6 and 10 % of it is 0.60.
    EXPECT_EQ(rows[0].sum, m("6"));
    EXPECT_EQ(rows[1].sum, m("0.60"));
}

TEST(RowComputation, RandomInvoicesAgreeWithADecimalOracle)
{
    // Quantities typed with up to three decimals, prices with up to four, tax rates with one:
    // every row and tax sum equals the exact decimal product rounded once, ties to even.
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> qtyThousandths(-20'000, 2'000'000);
    std::uniform_int_distribution<std::int64_t> priceRaw(-2'000'000, 20'000'000);
    std::uniform_int_distribution<int> rateTenths(0, 300);
    std::uniform_int_distribution<int> taxChance(0, 7);
    for (int invoice = 0; invoice < 200; ++invoice) {
        std::vector<RowAmounts> rows;
        std::vector<std::int64_t> expected;  // ten-thousandths
        std::int64_t block = 0;
        for (int i = 0; i < 12; ++i) {
            if (taxChance(rng) == 0) {
                const int rate = rateTenths(rng);
                // The rate goes through its decimal text, as a typed rate would.
                rows.push_back(tax(QString::number(rate / 10.0).toDouble()));
                // The block is in ten-thousandths and the rate in tenths of a percent, so dividing
                // by 1000 gives ten-thousandths. Example: 1,500,000 (150.0000) × 250 (25.0 %) /
                // 1000 = 375,000, which is 37.5000.
                expected.push_back(roundHalfEven(Wide(block) * rate, 1000));
                block = 0;
            } else {
                const int qty = qtyThousandths(rng);
                const std::int64_t price = priceRaw(rng);
                // The quantity as typed: its decimal text read into a double.
                rows.push_back(RowAmounts{
                    "P", "pcs", QString::number(qty / 1000.0, 'f', 3).toDouble(), Money::fromRaw(price), {}});
                // Thousandths × ten-thousandths is in units of 10^-7; dividing by 100,000 gives
                // cents. Example: 1500 (1.5) × 2500 (0.25) = 3,750,000, which is 37.5 cents, a tie
                // that goes to 38.
                const std::int64_t cents = roundHalfEven(Wide(qty) * price, 1000 * 100);
                expected.push_back(cents * 100);
                block += cents * 100;
            }
        }
        computeRows(rows);
        for (std::size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].sum.value_or(Money()).raw(), expected[i]) << "invoice " << invoice << " row " << i;
    }
}

TEST(RowComputation, ASumPastTheRangeThrowsInsteadOfWrapping)
{
    // The row sum 999,998,000,001 times 9999.99 is about 10^16 units; in ten-thousandths that is
    // about 10^20, past the int64 limit of about 9.22 × 10^18. The second price is the largest
    // whole amount that limit holds, so any larger quantity overflows.
    std::vector<RowAmounts> rows{row(999999, "999999"), tax(999999)};
    EXPECT_THROW(computeRows(rows), core::MoneyOverflow);
    rows = {row(999999, "922337203685477")};
    EXPECT_THROW(computeRows(rows), core::MoneyOverflow);
}

TEST(RowComputation, TotalIsTheExactSumOfManyRandomRows)
{
    std::mt19937 rng(7);
    // 500 rows per round; about one in ten is a 12.5 % tax row, and prices are whole cents up to
    // 20,000.00.
    std::uniform_int_distribution<int> qtyTenths(-50, 5000);
    std::uniform_int_distribution<int> priceCents(0, 2'000'000);
    std::uniform_int_distribution<int> taxChance(0, 9);
    for (int round = 0; round < 20; ++round) {
        std::vector<RowAmounts> rows;
        for (int i = 0; i < 500; ++i) {
            if (taxChance(rng) == 0)
                rows.push_back(tax(12.5));
            else
                rows.push_back(RowAmounts{"P", "pcs", qtyTenths(rng) / 10.0, Money::fromCents(priceCents(rng)), {}});
        }
        computeRows(rows);
        std::int64_t exact = 0;
        Money block;
        for (const RowAmounts& r : rows) {
            exact += r.sum.value_or(Money()).raw();
            if (invoicing::isTaxRow(r.code, r.unit)) {
                // Each tax row's price must equal the sum of the ordinary rows since the previous
                // tax row.
                EXPECT_EQ(r.price, block);
                block = Money();
            } else {
                EXPECT_EQ(r.sum.value_or(Money()).raw() % 100, 0);  // ordinary rows are whole cents
                block += r.sum.value_or(Money());
            }
        }
        // Money addition must match plain integer addition of the raw values.
        EXPECT_EQ(total(rows).raw(), exact);
        // Recomputing changes nothing: no rounding drifts on a second pass.
        std::vector<RowAmounts> again = rows;
        computeRows(again);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(again[i].sum, rows[i].sum);
    }
}

TEST(InvoiceRules, NumbersStandardInvoicesAndSaveTargets)
{
    // The number is the date in the given format with its separators removed, followed by the
    // sequence number. "dd.MM.yyyy" gives 05032004 + 1, and "M/d/yyyy" gives 352004 + 1, without
    // padding.
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 5, 17), "yyyy-MM-dd", 3), QStringLiteral("200405173"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 5, 17), "yyyy-MM-dd", 10),
              QStringLiteral("2004051710"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 3, 5), "dd.MM.yyyy", 1), QStringLiteral("050320041"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 3, 5), "M/d/yyyy", 1), QStringLiteral("3520041"));

    // The names show a case-insensitive prefix test on "Standard": a leading space or a shorter
    // word fails.
    for (const char* name : {"Standard", "STANDARD shop", "standardx", "Standard Cash"})
        EXPECT_TRUE(invoicing::isStandardInvoice(QString::fromLatin1(name))) << name;
    for (const char* name : {"Standar", "Smith & Co", " Standard", ""})
        EXPECT_FALSE(invoicing::isStandardInvoice(QString::fromLatin1(name))) << name;

    using invoicing::SaveTarget;
    // With the first flag false the result is NewHead. With it true, LoadedHead comes only when
    // the other two flags are equal.
    EXPECT_EQ(invoicing::saveTarget(false, true, true), SaveTarget::NewHead);
    EXPECT_EQ(invoicing::saveTarget(true, false, false), SaveTarget::LoadedHead);
    EXPECT_EQ(invoicing::saveTarget(true, true, true), SaveTarget::LoadedHead);
    EXPECT_EQ(invoicing::saveTarget(true, true, false), SaveTarget::NewHead);
    EXPECT_EQ(invoicing::saveTarget(true, false, true), SaveTarget::NewHead);
}

TEST(InvoiceRules, LimitChecks)
{
    using invoicing::LimitBreach;
    EXPECT_EQ(invoicing::checkQuantityLimit(1000000), LimitBreach::Quantity);
    EXPECT_EQ(invoicing::checkQuantityLimit(999999), LimitBreach::None);
    // A price of 100,000 fails with a quantity of 100,000, but 500,000 passes with a quantity of
    // 2; 1,000,000 fails on its own.
    EXPECT_EQ(invoicing::checkPriceLimit(100000, 100000), LimitBreach::PriceWithLargeQuantity);
    EXPECT_EQ(invoicing::checkPriceLimit(500000, 2), LimitBreach::None);
    EXPECT_EQ(invoicing::checkPriceLimit(1000000, 2), LimitBreach::Price);
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::Quantity), QStringLiteral("Please, not more than 999 999"));
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::PriceWithLargeQuantity),
              QStringLiteral("Please, not more than 99 999:-"));
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::Price), QStringLiteral("Please, not more than 999 999:-"));
}

TEST(RowComputation, TheTotalIsNegativeOnACreditInvoiceAndShownRoundedOnlyWhenAsked)
{
    struct Case {
        // Binds to the Doc constants, which outlive the array.
        const QString& kind;
        const char* sum;
        bool rounding;
        const char* total;
        Money shownAs;
    };
    const Case cases[] = {{invoicing::DocInvoice, "1234.56", false, "1234.56", m("1234.56")},
                          {invoicing::DocReceipt, "1234.56", true, "1234.56", m("1235")},
                          {invoicing::DocCreditInvoice, "1234.56", false, "-1234.56", m("-1234.56")},
                          {invoicing::DocCreditInvoice, "1234.50", true, "-1234.50", m("-1234")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + (c.rounding ? ", rounded" : ""));
        const Money total = invoicing::invoiceTotal(c.kind, m(c.sum));
        EXPECT_EQ(total, m(c.total));  // the saved total is never rounded
        EXPECT_EQ(invoicing::totalText(total, c.rounding), core::formatCurrency(c.shownAs));
    }
}
