// The search boxes' search: every letter's case ignored, in a case-insensitive order (which
// folds only A-Z) and in an exact one, with few index seeks a keystroke.
#include "RegistersFixture.h"

#include "data/Session.h"
#include "data/Table.h"
#include "registers/IncrementalSearch.h"

using registerstest::Fields;

namespace {

class IncrementalSearchTest : public registerstest::RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        QList<Fields> rows;
        const char* companies[][2] = {{"Östberg Bygg", "öb1"}, {"östberg Ab", "ÖA2"}, {"Über GmbH", "Üb3"},
                                      {"ÅB1", "åb4"},          {"Acme", "A5"},        {"Ober AG", "o6"},
                                      {"ÆØÅ Design", "æø7"},   {"Ärla", "är8"},       {"Ölund", "Öl9"}};
        for (const auto& [company, number] : companies)
            rows.append({{"Company", QString::fromUtf8(company)}, {"Cust. no", QString::fromUtf8(number)}});
        addRows("Customers", rows);
        s = session();
        customers = std::make_unique<data::Table>(*s, QStringLiteral("Customers"));
        customers->open();
    }
    void TearDown() override
    {
        customers.reset();
        s.reset();
        RegistersTest::TearDown();
    }
    QString company() const { return customers->fieldByName("Company").asString(); }

    std::unique_ptr<data::Session> s;
    std::unique_ptr<data::Table> customers;
};

TEST_F(IncrementalSearchTest, EveryLetterIsFoundInEitherCaseInBothKindsOfOrder)
{
    struct Case {
        const char* order;
        const char* field;
        const char* text;
        const char* company;
    };
    const Case cases[] = {
        // Company: a case-insensitive order (A-Z folded by the index, the rest tried).
        {"Company", "Company", "ö", "Ölund"},  // "Ö" sorts before "ö": its rows come first
        {"Company", "Company", "Ö", "Ölund"},
        {"Company", "Company", "östberg a", "östberg Ab"},
        {"Company", "Company", "östberg b", "Östberg Bygg"},
        {"Company", "Company", "ÖSTBERG BY", "Östberg Bygg"},
        {"Company", "Company", "üb", "Über GmbH"},
        {"Company", "Company", "å", "ÅB1"},
        {"Company", "Company", "æøå", "ÆØÅ Design"},
        {"Company", "Company", "äR", "Ärla"},
        {"Company", "Company", "öl", "Ölund"},
        {"Company", "Company", "ob", "Ober AG"},
        {"Company", "Company", "öx", nullptr},
        // Cust. no: an exact order, every letter tried in both cases.
        {"Cust. no", "Cust. no", "öb", "Östberg Bygg"},
        {"Cust. no", "Cust. no", "ÖA", "östberg Ab"},
        {"Cust. no", "Cust. no", "üB3", "Über GmbH"},
        {"Cust. no", "Cust. no", "ÅB", "ÅB1"},
        {"Cust. no", "Cust. no", "a", "Acme"},
        {"Cust. no", "Cust. no", "ÖL", "Ölund"},
        // A field the order does not lead with: the engine folds every letter as it reads.
        {"Cust. no", "Company", "üb", "Über GmbH"},
        {"Cust. no", "Company", "ÆØ", "ÆØÅ Design"},
    };
    registers::IncrementalSearch search(*customers);
    for (const Case& c : cases) {
        customers->setIndexName(QLatin1String(c.order));
        customers->first();
        const QString before = company();
        const bool found = search.find(QLatin1String(c.field), QString::fromUtf8(c.text));
        EXPECT_EQ(found, c.company != nullptr) << c.order << ": " << c.text;
        EXPECT_EQ(company(), c.company ? QString::fromUtf8(c.company) : before) << c.order << ": " << c.text;
    }
}

TEST_F(IncrementalSearchTest, AKeystrokeIsAFewSeeksWhateverTheLengthOfTheText)
{
    for (const char* order : {"Company", "Cust. no"}) {
        customers->setIndexName(QLatin1String(order));
        registers::IncrementalSearch search(*customers);
        const QString text = order == QLatin1String("Company") ? QStringLiteral("ÖSTBERG BYGG") : QStringLiteral("öB1");
        for (qsizetype n = 1; n <= text.size(); ++n) {
            ASSERT_TRUE(search.find(QLatin1String(order), text.left(n))) << order << " " << n;
            EXPECT_LE(search.seeks(), 6) << order << ": " << text.left(n).toStdString();
        }
        EXPECT_EQ(company(), QStringLiteral("Östberg Bygg"));
        // Typed on past every row: nothing more is sought.
        EXPECT_FALSE(search.find(QLatin1String(order), text + QStringLiteral("x")));
        EXPECT_FALSE(search.find(QLatin1String(order), text + QStringLiteral("xy")));
        EXPECT_EQ(search.seeks(), 0);
        EXPECT_EQ(company(), QStringLiteral("Östberg Bygg"));
    }
}

// What a dialog reads ahead of the first keystroke moves nothing, and the search after it
// finds as before, in the order it was prepared for and in another.
TEST_F(IncrementalSearchTest, PreparingTheFirstKeystrokeLeavesTheTableWhereItWas)
{
    customers->setIndexName(QStringLiteral("Company"));
    customers->last();
    const data::Bookmark here = customers->bookmark();
    const QString last = company();
    registers::IncrementalSearch search(*customers);
    search.prepare(QStringLiteral("Company"));
    search.prepare(QStringLiteral("Reference"));  // not the order's field: nothing to read
    EXPECT_TRUE(customers->bookmark() == here);
    EXPECT_EQ(company(), last);
    ASSERT_TRUE(search.find(QStringLiteral("Company"), QStringLiteral("öst")));
    EXPECT_EQ(company(), QStringLiteral("Östberg Bygg"));

    customers->setIndexName(QStringLiteral("Cust. no"));
    search.prepare(QStringLiteral("Cust. no"));
    ASSERT_TRUE(search.find(QStringLiteral("Cust. no"), QStringLiteral("Ä")));
    EXPECT_EQ(company(), QStringLiteral("Ärla"));
}

}  // namespace
