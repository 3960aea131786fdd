/*
 * Tests for the fixed list of group types: their order, the class each belongs to and the
 * transaction code it carries. Matching is exact, so any difference in case or spacing gives no
 * class and no code. A last test maps the first character of a group number to the types offered
 * for it.
 */
#include "accounting/GroupTypes.h"

#include <gtest/gtest.h>

using namespace accounting;

TEST(GroupTypesTest, ElevenTypesInListOrderWithTheirClassesAndCodes)
{
    // Income types carry code "I" and expense types "E"; asset and liability types have an empty
    // code.
    const struct {
        const char* text;
        TypeClass typeClass;
        const char* code;
    } expected[] = {
        {"Current assets", TypeClass::Asset, ""},
        {"Long term assets", TypeClass::Asset, ""},
        {"Other assets", TypeClass::Asset, ""},
        {"Current liabilities", TypeClass::Liability, ""},
        {"Long term liabilities", TypeClass::Liability, ""},
        {"Other liabilities", TypeClass::Liability, ""},
        {"Regular sales", TypeClass::Income, "I"},
        {"Other sales", TypeClass::Income, "I"},
        {"Direct expense", TypeClass::Expense, "E"},
        {"Indirect expense", TypeClass::Expense, "E"},
        {"Other expense", TypeClass::Expense, "E"},
    };
    // The index loop below relies on exactly eleven entries.
    ASSERT_EQ(groupTypes().size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(groupTypes()[i], QLatin1String(expected[i].text));
        EXPECT_EQ(typeClass(groupTypes()[i]), expected[i].typeClass) << expected[i].text;
        EXPECT_EQ(transactionTypeCode(groupTypes()[i]), QLatin1String(expected[i].code)) << expected[i].text;
    }
}

TEST(GroupTypesTest, ComparisonsAreExact)
{
    // Lower case, a leading or trailing space, a class word or an empty text all give None and an
    // empty code.
    for (const char* text : {"regular sales", "Regular sales ", " Direct expense", "Asset", ""}) {
        EXPECT_EQ(typeClass(QLatin1String(text)), TypeClass::None) << text;
        EXPECT_TRUE(transactionTypeCode(QLatin1String(text)).isEmpty()) << text;
    }
    EXPECT_TRUE(typesOfClass(TypeClass::None).isEmpty());
}

TEST(GroupTypesTest, TheFirstCharacterOfTheNumberChoosesTheTypesOffered)
{
    const QStringList assets{"Current assets", "Long term assets", "Other assets"};
    const QStringList liabilities{"Current liabilities", "Long term liabilities", "Other liabilities"};
    const QStringList income{"Regular sales", "Other sales"};
    const QStringList expenses{"Direct expense", "Indirect expense", "Other expense"};
    // '1' offers assets, '2' liabilities and '3' income. Any other first character, including '0',
    // '5', '9', a letter or no character at all, offers the expenses.
    const std::pair<const char*, QStringList> cases[] = {
        {"1010", assets}, {"1", assets},   {"2999", liabilities}, {"3010", income}, {"3", income},  {"4010", expenses},
        {"9", expenses},  {"5", expenses}, {"0", expenses},       {"x1", expenses}, {"", expenses},
    };
    for (const auto& [number, offered] : cases)
        EXPECT_EQ(typesOfferedFor(QLatin1String(number)), offered) << number;
}
