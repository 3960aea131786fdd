// The checks on what the user types for an electronic invoice: IBAN, BIC, codes.
#include "einvoice/Codes.h"
#include "einvoice/CompanyCheck.h"
#include "einvoice/Iban.h"

#include <gtest/gtest.h>

// Valid numbers pass with spaces and in lower case. Each bad number must be refused with a message
// naming its fault: a changed last digit breaks the mod-97 check, a 12-character number falls
// outside 15 to 34, the country is unknown, or a letter is not ASCII.
TEST(Iban, TheMod97CheckAcceptsRealNumbersAndNamesWhatIsWrong)
{
    for (const char* good : {"SE45 5000 0000 0583 9825 7466", "DE89370400440532013000", "gb29 nwbk 6016 1331 9268 19",
                             "FR1420041010050500013M02606"})
        EXPECT_TRUE(einvoice::ibanProblem(QString::fromLatin1(good)).isEmpty()) << good;
    const struct {
        const char* iban;
        const char* says;
    } bad[] = {{"DE89370400440532013001", "check digits"},
               {"DE8937040044", "15 to 34"},
               {"XX89370400440532013000", "country code"},
               {"DE89 3704 0044 0532 0130 0Ä", "letters A-Z"}};
    for (const auto& b : bad)
        EXPECT_TRUE(einvoice::ibanProblem(QString::fromUtf8(b.iban)).contains(QString::fromLatin1(b.says))) << b.iban;
    // A BIC of 8 or 11 characters passes, and one with digits where the country letters belong is
    // refused.
    EXPECT_TRUE(einvoice::bicProblem(QStringLiteral("DEUTDEFF")).isEmpty());
    EXPECT_TRUE(einvoice::bicProblem(QStringLiteral("DEUTDEFF500")).isEmpty());
    EXPECT_FALSE(einvoice::bicProblem(QStringLiteral("DEUT12FF")).isEmpty());
}

// A single sentence names every missing item. The currency follows from a known country given in
// either case. When the country's currency is unknown, a currency must be given and must have
// three letters, and an IBAN is checked only when one is set.
TEST(CompanyCheck, NamesEveryMissingItemInOneLineAndTakesTheCurrencyFromTheCountry)
{
    core::CompanyData c;
    c.name = QStringLiteral("Northwind");
    EXPECT_EQ(einvoice::missingCompanyDataText(c),
              "The company data lacks the country (two letters, e.g. SE or DE), the VAT number and the currency "
              "(three letters, e.g. EUR).");
    c.countryIso = QStringLiteral("de");
    c.vatNo = QStringLiteral("DE123456789");
    EXPECT_EQ(einvoice::invoiceCurrency(c), "EUR");
    EXPECT_TRUE(einvoice::missingCompanyData(c).isEmpty());
    c.iban = QStringLiteral("DE89370400440532013001");
    EXPECT_EQ(einvoice::missingCompanyData(c), QStringList{"a valid IBAN"});
    c.iban.clear();
    c.countryIso = QStringLiteral("AI");  // a country whose currency the list does not know
    c.currency = QStringLiteral("EUR");
    EXPECT_TRUE(einvoice::missingCompanyData(c).isEmpty());
    c.currency = QStringLiteral("EURO");
    EXPECT_FALSE(einvoice::missingCompanyData(c).isEmpty());
}

// Known unit names map to their code, a code that is already valid passes through, and anything
// else falls back to C62. Category codes match in any case, and an unknown code gives no category.
TEST(Codes, UnitsAndCategoriesMapToTheNormsCodes)
{
    EXPECT_EQ(einvoice::unitCode(QStringLiteral("pcs")), "H87");
    EXPECT_EQ(einvoice::unitCode(QStringLiteral("Tim")), "HUR");
    EXPECT_EQ(einvoice::unitCode(QStringLiteral("KGM")), "KGM");
    EXPECT_EQ(einvoice::unitCode(QStringLiteral("crates")), "C62");
    EXPECT_EQ(einvoice::defaultCategory(25), einvoice::VatCategory::Standard);
    EXPECT_EQ(einvoice::defaultCategory(0), einvoice::VatCategory::ZeroRated);
    EXPECT_EQ(einvoice::categoryFromCode(QStringLiteral("ae")), einvoice::VatCategory::ReverseCharge);
    EXPECT_FALSE(einvoice::categoryFromCode(QStringLiteral("K")));
}
