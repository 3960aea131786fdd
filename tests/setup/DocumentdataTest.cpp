#include "core/StartupValues.h"
#include "platform/Messages.h"
#include "platform/SystemFormats.h"
#include "settings/IniFile.h"
#include "setup/Documentdata.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class DocumentdataTest : public ::testing::Test {
protected:
    void SetUp() override { core::startupValues().setProgramFolder(folder.path()); }
    void TearDown() override
    {
        core::startupValues() = core::StartupValues{};
        platform::setSystemFormats(platform::SystemFormats{});
    }
    settings::IniFile file() const { return settings::IniFile(folder.dataFolder() + "/ZoviduInv.ini"); }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
};

} // namespace

TEST_F(DocumentdataTest, AbsentFileIsWrittenCompleteWithDefaults)
{
    {
        TfmDocumentdata form;
        form.show();
        EXPECT_EQ(form.edNextCustNo->text(), QStringLiteral("1"));
        EXPECT_FALSE(form.edNextCustNo->isVisible());
        EXPECT_TRUE(form.rbRightSide->isChecked());
        EXPECT_EQ(form.mRemind1Text->toPlainText(), TfmDocumentdata::DefaultReminder1Text);
        form.close();
    }
    const settings::IniFile f = file();
    EXPECT_EQ(f.readString("Invoice", "Terms", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "Envelope", "?"), QStringLiteral("Right side"));
    EXPECT_EQ(f.readString("Invoice", "Autonum", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "LastCustNo", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "Free Text", "?"), QString());
    EXPECT_EQ(f.readString("Invoice", "Reminder1Text", "?"), TfmDocumentdata::DefaultReminder1Text + "\\r\\n");
    EXPECT_EQ(f.readString("Invoice", "Reminder3Text", "?"), TfmDocumentdata::DefaultReminder3Text + "\\r\\n");
    EXPECT_EQ(f.readString("Invoice", "Interestrate", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Printing", "Topmargin", "?"), QStringLiteral("10"));
    EXPECT_EQ(f.readString("Printing", "Bottommargin", "?"), QStringLiteral("15"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DocumentdataTest, SavedValuesLoadBackAndBadEntriesAreReplaced)
{
    platform::SystemFormats sv;
    sv.decimalSeparator = QLatin1Char(',');
    platform::setSystemFormats(sv);
    {
        TfmDocumentdata form;
        ASSERT_TRUE(testsupport::showActive(form));
        form.mFreeText->setPlainText(QStringLiteral("Thank you\nfor your order"));
        form.cbAuto->setChecked(true);
        form.rbLeftSide->click();
        EXPECT_EQ(core::startupValues().envelope, QStringLiteral("Left side"));  // at once
        form.edInterestrate->setText(QStringLiteral("8.5"));   // wrong separator here
        form.edInvCharge->setText(QStringLiteral("25,50"));
        form.edRemind2Days->setText(QStringLiteral("x14"));
        form.cbAutoCustNo->setChecked(false);
        form.edNextCustNo->setText(QStringLiteral("43"));
        form.edTopMargin->setText(QStringLiteral("abc"));
        form.edTopMargin->setFocus();
        form.edBottomMargin->setFocus();  // leaving the top margin corrects it
        EXPECT_EQ(form.edTopMargin->text(), QStringLiteral("10"));
        form.mRemind2Text->setPlainText(QString());
        form.close();
    }
    const settings::IniFile f = file();
    EXPECT_EQ(f.readString("Invoice", "Free Text", ""), QStringLiteral("Thank you\\r\\nfor your order\\r\\n"));
    EXPECT_EQ(f.readString("Invoice", "Autonum", ""), QStringLiteral("1"));
    EXPECT_EQ(f.readString("Invoice", "Envelope", ""), QStringLiteral("Left side"));
    EXPECT_EQ(f.readString("Invoice", "Interestrate", ""), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "InvoiceCharge", ""), QStringLiteral("25,50"));
    EXPECT_EQ(f.readString("Invoice", "Reminder2Days", ""), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "Reminder2Text", "?"), QString());  // an emptied text stays empty
    EXPECT_EQ(f.readString("Invoice", "AutoCust", ""), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "LastCustNo", ""), QStringLiteral("42"));  // number - 1 even when unticked
    EXPECT_EQ(core::startupValues().topMargin, 10);

    TfmDocumentdata again;
    again.show();
    EXPECT_EQ(again.mFreeText->toPlainText(), QStringLiteral("Thank you\nfor your order"));
    EXPECT_TRUE(again.rbLeftSide->isChecked());
    EXPECT_TRUE(again.cbAuto->isChecked());
    EXPECT_EQ(again.edNextCustNo->text(), QStringLiteral("43"));
    EXPECT_TRUE(again.mRemind2Text->toPlainText().isEmpty());
    again.cbAutoCustNo->click();
    EXPECT_TRUE(again.edNextCustNo->isVisible());
    EXPECT_TRUE(again.lbNextCustNo->isVisible());
}

TEST_F(DocumentdataTest, EmptyNextCustomerNumberStoresMinusOneAndMarginsTakeEffect)
{
    folder.writeFile("Databases/ZoviduInv.ini", "[Invoice]\nLastCustNo=9\nSomeoneElse=kept\n[Printing]\nTopmargin=12\n");
    {
        TfmDocumentdata form;
        form.show();
        EXPECT_EQ(form.edTopMargin->text(), QStringLiteral("12"));
        form.edNextCustNo->clear();
        form.edBottomMargin->setText(QStringLiteral("7"));
        form.close();
    }
    const settings::IniFile f = file();
    EXPECT_EQ(f.readString("Invoice", "LastCustNo", ""), QStringLiteral("-1"));
    EXPECT_EQ(f.readString("Invoice", "SomeoneElse", ""), QStringLiteral("kept"));
    EXPECT_EQ(core::startupValues().topMargin, 12);
    EXPECT_EQ(core::startupValues().bottomMargin, 7);
}

TEST_F(DocumentdataTest, UnwritableFileShowsTheSystemErrorAndKeepsMemory)
{
    core::startupValues().setProgramFolder(folder.path() + "/missing");
    TfmDocumentdata form;
    form.show();
    form.edBottomMargin->setText(QStringLiteral("20"));
    form.close();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(core::startupValues().bottomMargin, 20);
}
