/*
 * Checks two address helpers: telephone country numbers map to country codes, with every unlisted
 * number giving "Other"; and invoiceAddressLines lays out city, state and zip differently per
 * code, while the first two lines always carry street and suburb, except for US. For US the city
 * line moves up to line2 and line3 stays unset.
 */
#include "core/AddressLines.h"
#include "core/Country.h"

#include <gtest/gtest.h>

TEST(Country, TelephoneNumberMapsToCode)
{
    // 46, 49 and 0 have no code of their own and all fall back to "Other".
    const std::pair<int, const char*> cases[] = {{1, "US"},  {27, "ZA"},    {44, "UK"},    {61, "AU"},
                                                 {64, "NZ"}, {46, "Other"}, {49, "Other"}, {0, "Other"}};
    for (const auto& [number, code] : cases)
        EXPECT_EQ(core::countryCodeFromTelephone(number), QString::fromLatin1(code)) << number;
}

TEST(AddressLines, ByCountry)
{
    const core::CustomerAddress capeTown{QStringLiteral("1 Long St"), QStringLiteral("Gardens"),
                                         QStringLiteral("Cape Town"), QStringLiteral("WC"), QStringLiteral("8001")};
    struct Case {
        const char* country;
        const char* l1;
        const char* l2;
        const char* l3;
    };
    // Per code: ZA writes "city zip" without the state, Other puts the zip first, NZ keeps only
    // the city, and AU and UK write "city, state zip".
    const Case cases[] = {
        {"ZA", "1 Long St", "Gardens", "Cape Town 8001"},     {"Other", "1 Long St", "Gardens", "8001 Cape Town"},
        {"NZ", "1 Long St", "Gardens", "Cape Town"},          {"AU", "1 Long St", "Gardens", "Cape Town, WC 8001"},
        {"UK", "1 Long St", "Gardens", "Cape Town, WC 8001"},
    };
    for (const Case& c : cases) {
        const auto lines = core::invoiceAddressLines(capeTown, QString::fromLatin1(c.country));
        EXPECT_EQ(lines.line1, QString::fromLatin1(c.l1)) << c.country;
        EXPECT_EQ(lines.line2, QString::fromLatin1(c.l2)) << c.country;
        EXPECT_EQ(lines.line3, QString::fromLatin1(c.l3)) << c.country;
    }

    const auto us = core::invoiceAddressLines(capeTown, QStringLiteral("US"));
    EXPECT_EQ(us.line2, QStringLiteral("Cape Town, WC 8001"));
    EXPECT_FALSE(us.line3.has_value());  // the box keeps its text

    core::CustomerAddress noState = capeTown;
    noState.state.clear();
    noState.city = QStringLiteral("Leeds");
    noState.zip = QStringLiteral("LS1");
    // With the state empty, the UK pattern "city, state zip" still keeps both separators, hence
    // the two spaces in "Leeds,  LS1".
    EXPECT_EQ(core::invoiceAddressLines(noState, QStringLiteral("UK")).line3, QStringLiteral("Leeds,  LS1"));
}
