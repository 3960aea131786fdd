/*
 * Exercises the company-details form (TfmCompany) through the shared program settings in
 * core::startupValues(), checking its layout per country, what it saves and what it reports. SetUp
 * gives each test a fresh temporary program folder, and TearDown resets the startup values so
 * country codes and company fields do not leak between tests. A recording message service catches
 * the form's messages so tests can count them. The tests open a form in its own scope and close
 * it, which saves, then read back both the settings file in the data folder and the values in
 * memory.
 */
#include "setup/Company.h"
#include "core/StartupValues.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class CompanyTest : public ::testing::Test {
protected:
    // The program folder must be set before any form is built, because the form's settings file
    // lives under that folder's data folder.
    void SetUp() override { core::startupValues().setProgramFolder(folder.path()); }
    void TearDown() override { core::startupValues() = core::StartupValues{}; }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    // Declared after messages so it is built from a live recorder and destroyed before it; while
    // it exists, messages land in messages.shown.
    platform::ScopedMessageService scope{messages};
};

}  // namespace

TEST_F(CompanyTest, CountryLayouts)
{
    // One row per country code: the zip and state captions, or nullptr where the form hides that
    // field, and the top of the phone row. NZ hides both rows, so phone sits at 128 instead of
    // 176.
    struct Case {
        const char* country;
        const char* zipLabel;  // nullptr when hidden
        const char* stateLabel;
        int phoneTop;
    };
    const Case cases[] = {
        {"US", "Zip:", "State:", 176}, {"AU", "Postcode:", "State:", 176}, {"UK", "Postcode:", "County:", 176},
        {"NZ", nullptr, nullptr, 128}, {"ZA", "Postcode:", nullptr, 152},  {"Other", "Postcode:", nullptr, 152},
    };
    for (const Case& c : cases) {
        // The country code is set before the form is constructed, so each pass builds a fresh form
        // for that layout.
        core::startupValues().countryCode = QString::fromLatin1(c.country);
        TfmCompany form;
        form.show();
        EXPECT_EQ(form.edCompanyCity->y(), 104) << c.country;
        EXPECT_EQ(form.edCompanyZip->isVisible(), c.zipLabel != nullptr) << c.country;
        EXPECT_EQ(form.edCompanyState->isVisible(), c.stateLabel != nullptr) << c.country;
        if (c.zipLabel) {
            EXPECT_EQ(form.lbCompanyZip->text(), QString::fromLatin1(c.zipLabel)) << c.country;
            EXPECT_EQ(form.edCompanyZip->y(), 128);
        }
        if (c.stateLabel) {
            EXPECT_EQ(form.lbCompanyState->text(), QString::fromLatin1(c.stateLabel)) << c.country;
        }
        EXPECT_EQ(form.edCompanyPhone->y(), c.phoneTop) << c.country;
        // Bank and the phone caption are checked relative to phone, so the lower block moves as
        // one: for ZA, phone at 152 puts bank at 224 and the caption at 155.
        EXPECT_EQ(form.edCompanyBank->y(), c.phoneTop + 72) << c.country;
        EXPECT_EQ(form.lbCompanyPhone->y(), c.phoneTop + 3) << c.country;
        form.close();
    }
}

TEST_F(CompanyTest, HiddenValuesSurviveAVisitAndEveryCloseSaves)
{
    // NZ hides zip and state, so these values only survive if saving writes the stored values
    // rather than the hidden fields' contents.
    core::startupValues().company.zip = QStringLiteral("8001");
    core::startupValues().company.state = QStringLiteral("WC");
    core::startupValues().countryCode = QStringLiteral("NZ");
    {
        TfmCompany form;
        form.show();
        EXPECT_TRUE(form.edCompanyname->text().isEmpty());
        form.edCompanyname->setText(QStringLiteral("Kiwi Ltd"));
        form.close();
    }
    const settings::IniFile file(folder.dataFolder() + "/Zovidu.ini");
    EXPECT_EQ(file.readString("Company", "Name", ""), QStringLiteral("Kiwi Ltd"));
    EXPECT_EQ(file.readString("Company", "Zip", ""), QStringLiteral("8001"));
    EXPECT_EQ(file.readString("Company", "State", ""), QStringLiteral("WC"));
    EXPECT_EQ(core::startupValues().company.name, QStringLiteral("Kiwi Ltd"));
    EXPECT_EQ(core::startupValues().company.zip, QStringLiteral("8001"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(CompanyTest, UnwritableFileShowsTheSystemErrorAndKeepsMemory)
{
    // A program folder that does not exist leaves the form no data folder to write to.
    core::startupValues().setProgramFolder(folder.path() + "/missing");
    {
        TfmCompany form;
        form.show();
        form.edCompanyCity->setText(QStringLiteral("Leeds"));
        form.close();
    }
    // One error reports the failed write, yet the edited city still reaches memory.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_FALSE(messages.shown[0].text.isEmpty());
    EXPECT_EQ(core::startupValues().company.city, QStringLiteral("Leeds"));
}

TEST_F(CompanyTest, TheElectronicInvoiceDataIsCheckedOnLeavingAndKeptUnderItsOwnKeys)
{
    {
        TfmCompany form;
        form.show();
        // A file that never had the new keys keeps its ten when they stay empty.
        form.close();
    }
    // A first visit with the electronic-invoice fields left empty must not add an IBAN key.
    EXPECT_FALSE(settings::IniFile(folder.dataFolder() + "/Zovidu.ini").hasKey("Company", "IBAN"));
    {
        TfmCompany form;
        form.show();
        form.edIban->setText(QStringLiteral("DE89 3704 0044 0532 0130 01"));
        // Each ...Exit() call runs the check made on leaving that field and returns the problem
        // text, empty when accepted; here a changed final digit fails the check digits and also
        // shows one error.
        EXPECT_TRUE(form.edIbanExit().contains(QStringLiteral("check digits")));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
        form.edIban->setText(QStringLiteral("DE89 3704 0044 0532 0130 00"));
        EXPECT_TRUE(form.edIbanExit().isEmpty());
        // The country is trimmed and upper-cased, and the currency placeholder follows it; an
        // unknown currency is refused, so it is cleared before closing.
        form.edCountryIso->setText(QStringLiteral("de "));
        EXPECT_TRUE(form.edCountryIsoExit().isEmpty());
        EXPECT_EQ(form.edCurrency->placeholderText(), QStringLiteral("EUR"));
        form.edCurrency->setText(QStringLiteral("ABC"));
        EXPECT_FALSE(form.edCurrencyExit().isEmpty());
        form.edCurrency->clear();
        form.edVatNo->setText(QStringLiteral("DE123456789"));
        // A lower-case BIC is accepted and saved upper-case.
        form.edBic->setText(QStringLiteral("cobadeffxxx"));
        EXPECT_TRUE(form.edBicExit().isEmpty());
        form.close();
    }
    const settings::IniFile file(folder.dataFolder() + "/Zovidu.ini");
    EXPECT_EQ(file.readString("Company", "VatNo", ""), QStringLiteral("DE123456789"));
    EXPECT_EQ(file.readString("Company", "CountryIso", ""), QStringLiteral("DE"));
    EXPECT_EQ(file.readString("Company", "IBAN", ""), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(file.readString("Company", "BIC", ""), QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(core::startupValues().company.countryIso, QStringLiteral("DE"));
}
