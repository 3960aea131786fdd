#include "invoicing/InvoiceRules.h"
#include "invoicing/RowComputation.h"

#include <gtest/gtest.h>

#include <random>

using core::Money;
using invoicing::RowAmounts;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
RowAmounts row(double qty, const char* price) { return RowAmounts{"P1", "pcs", qty, m(price), std::nullopt}; }
RowAmounts tax(double percent) { return RowAmounts{"Tax", "%", percent, std::nullopt, std::nullopt}; }

} // namespace

TEST(RowComputation, OrdinaryRowsRoundToCentsTiesToEven)
{
    const std::tuple<double, const char*, const char*> cases[] = {
        {3, "12.50", "37.50"}, {1.5, "0.25", "0.38"}, {1, "0.125", "0.12"}, {1, "0.135", "0.14"},
        {-2, "10", "-20"},     {2, "-0.005", "-0.01"},
    };
    for (const auto& [qty, price, sum] : cases) {
        std::vector<RowAmounts> rows{row(qty, price)};
        invoicing::computeRows(rows);
        EXPECT_EQ(rows[0].sum, m(sum)) << qty << " x " << price;
    }
}

TEST(RowComputation, TaxRowsTaxTheBlockAboveThem)
{
    std::vector<RowAmounts> rows{row(1, "100"), row(1, "50"), tax(25)};
    invoicing::computeRows(rows);
    EXPECT_EQ(rows[2].price, m("150"));
    EXPECT_EQ(rows[2].sum, m("37.50"));
    EXPECT_EQ(invoicing::invoiceTotal(rows, false), m("187.50"));

    // Two blocks: the second tax row's base is only the row after the first tax.
    rows = {row(1, "100"), tax(25), row(1, "80"), tax(12)};
    invoicing::computeRows(rows);
    EXPECT_EQ(rows[1].sum, m("25"));
    EXPECT_EQ(rows[3].price, m("80"));
    EXPECT_EQ(rows[3].sum, m("9.60"));
    EXPECT_EQ(invoicing::invoiceTotal(rows, false), m("214.60"));

    // 12.5 % of 0.99 is 0.12375: kept to four decimals, the tie goes to the even 0.1238.
    rows = {row(1, "0.99"), tax(12.5)};
    invoicing::computeRows(rows);
    EXPECT_EQ(rows[1].sum, m("0.1238"));
    EXPECT_EQ(invoicing::invoiceTotal(rows, false), m("1.1138"));

    // A second tax row in succession taxes nothing; a text row changes no base.
    rows = {row(1, "100"), tax(25), tax(10), RowAmounts{"", "", std::nullopt, std::nullopt, m("5")}};
    invoicing::computeRows(rows);
    EXPECT_EQ(rows[2].price, Money());
    EXPECT_FALSE(rows[2].sum.has_value());
    EXPECT_FALSE(rows[3].sum.has_value());  // a typed sum is replaced

    // "Tax" with another unit is an ordinary row.
    rows = {RowAmounts{"Tax", "pcs", 2, m("3"), std::nullopt}, tax(10)};
    invoicing::computeRows(rows);
    EXPECT_EQ(rows[0].sum, m("6"));
    EXPECT_EQ(rows[1].sum, m("0.60"));
}

TEST(RowComputation, CreditInvoiceNegatesTheTotal)
{
    std::vector<RowAmounts> rows{row(2, "100")};
    invoicing::computeRows(rows);
    EXPECT_EQ(invoicing::invoiceTotal(rows, true), m("-200"));
}

TEST(RowComputation, TotalIsTheExactSumOfManyRandomRows)
{
    std::mt19937 rng(7);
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
        invoicing::computeRows(rows);
        std::int64_t exact = 0;
        Money block;
        for (const RowAmounts& r : rows) {
            exact += r.sum.value_or(Money()).raw();
            if (invoicing::isTaxRow(r.code, r.unit)) {
                EXPECT_EQ(r.price, block);
                block = Money();
            } else {
                EXPECT_EQ(r.sum.value_or(Money()).raw() % 100, 0);  // ordinary rows are whole cents
                block += r.sum.value_or(Money());
            }
        }
        EXPECT_EQ(invoicing::invoiceTotal(rows, false).raw(), exact);
        // Recomputing changes nothing: no rounding drifts on a second pass.
        std::vector<RowAmounts> again = rows;
        invoicing::computeRows(again);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(again[i].sum, rows[i].sum);
    }
}

TEST(InvoiceRules, NumbersStandardInvoicesAndSaveTargets)
{
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 5, 17), "yyyy-MM-dd", 3), QStringLiteral("200405173"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 5, 17), "yyyy-MM-dd", 10), QStringLiteral("2004051710"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 3, 5), "dd.MM.yyyy", 1), QStringLiteral("050320041"));
    EXPECT_EQ(invoicing::invoiceNumber(core::Date::fromYmd(2004, 3, 5), "M/d/yyyy", 1), QStringLiteral("3520041"));

    for (const char* name : {"Standard", "STANDARD shop", "standardx", "Standard Cash"})
        EXPECT_TRUE(invoicing::isStandardInvoice(QString::fromLatin1(name))) << name;
    for (const char* name : {"Standar", "Smith & Co", " Standard", ""})
        EXPECT_FALSE(invoicing::isStandardInvoice(QString::fromLatin1(name))) << name;

    using invoicing::SaveTarget;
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
    EXPECT_EQ(invoicing::checkPriceLimit(100000, 100000), LimitBreach::PriceWithLargeQuantity);
    EXPECT_EQ(invoicing::checkPriceLimit(500000, 2), LimitBreach::None);
    EXPECT_EQ(invoicing::checkPriceLimit(1000000, 2), LimitBreach::Price);
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::Quantity), QStringLiteral("Please, not more than 999 999"));
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::PriceWithLargeQuantity), QStringLiteral("Please, not more than 99 999:-"));
    EXPECT_EQ(invoicing::limitMessage(LimitBreach::Price), QStringLiteral("Please, not more than 999 999:-"));
}
