/*
 * Tests the document-settings form (TfmDocumentdata): how it loads and writes the invoice settings
 * file in the data folder, how fields are corrected when focus leaves them, and what its
 * test-print button puts on the page. The fixture gives each test a temporary program folder and a
 * message recorder, and on teardown resets both the startup values and the system formats, since
 * some tests change the decimal separator. Print tests install a preview interface and a modal
 * handler that reads the preview dialog's placements and closes it, so the page is checked by
 * element name and position in millimetres. The last test ties startup to the process locale.
 */
#include "setup/Documentdata.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "printing/SelectPrinter.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "settings/IniFile.h"
#include "support/PdfTools.h"
#include "support/TempFolder.h"
#include "support/TestPrintQueue.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

class DocumentdataTest : public ::testing::Test {
protected:
    void SetUp() override { core::startupValues().setProgramFolder(folder.path()); }
    void TearDown() override
    {
        core::startupValues() = core::StartupValues{};
        core::setSystemFormats(core::SystemFormats{});
    }
    // Builds a fresh IniFile on each call, so each read sees what the form last wrote to disk.
    settings::IniFile file() const { return settings::IniFile(folder.dataFolder() + "/ZoviduInv.ini"); }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
};

}  // namespace

TEST_F(DocumentdataTest, AbsentFileIsWrittenCompleteWithDefaults)
{
    {
        TfmDocumentdata form;
        form.show();
        EXPECT_EQ(form.edNextCustNo->text(), QStringLiteral("1"));
        // The next customer number is hidden while automatic customer numbering is on, as it is by
        // default.
        EXPECT_FALSE(form.edNextCustNo->isVisible());
        EXPECT_TRUE(form.rbRightSide->isChecked());
        EXPECT_EQ(form.mRemind1Text->toPlainText(), TfmDocumentdata::DefaultReminder1Text);
        form.close();
    }
    const settings::IniFile f = file();
    // The "?" default proves each key was written: terms, autonumbering, last customer number and
    // interest rate default to 0, the margins to 10 and 15.
    EXPECT_EQ(f.readString("Invoice", "Terms", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "Envelope", "?"), QStringLiteral("Right side"));
    EXPECT_EQ(f.readString("Invoice", "Autonum", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "LastCustNo", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Invoice", "Free Text", "?"), QString());
    // Multi-line texts are stored on one line, with each line break written as the four characters
    // \r\n and one more added at the end.
    EXPECT_EQ(f.readString("Invoice", "Reminder1Text", "?"), TfmDocumentdata::DefaultReminder1Text + "\\r\\n");
    EXPECT_EQ(f.readString("Invoice", "Reminder3Text", "?"), TfmDocumentdata::DefaultReminder3Text + "\\r\\n");
    EXPECT_EQ(f.readString("Invoice", "Interestrate", "?"), QStringLiteral("0"));
    EXPECT_EQ(f.readString("Printing", "Topmargin", "?"), QStringLiteral("10"));
    EXPECT_EQ(f.readString("Printing", "Bottommargin", "?"), QStringLiteral("15"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DocumentdataTest, SavedValuesLoadBackAndBadEntriesAreReplaced)
{
    // With a comma decimal separator, "8.5" is an invalid interest rate and "25,50" a valid
    // charge.
    core::SystemFormats sv;
    sv.decimalSeparator = QLatin1Char(',');
    core::setSystemFormats(sv);
    {
        TfmDocumentdata form;
        // The form must be the active window, because the margin correction below depends on focus
        // moving between fields.
        ASSERT_TRUE(testsupport::showActive(form));
        form.mFreeText->setPlainText(QStringLiteral("Thank you\nfor your order"));
        form.cbAuto->setChecked(true);
        form.rbLeftSide->click();
        EXPECT_EQ(core::startupValues().envelope, QStringLiteral("Left side"));  // at once
        form.edInterestrate->setText(QStringLiteral("8.5"));                     // wrong separator here
        form.edInvCharge->setText(QStringLiteral("25,50"));
        // A number field holding non-digits is saved as 0, as the invalid interest rate is.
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
    // The typed newline becomes \r\n and a trailing \r\n is appended.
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

    // A second form, built after the first has saved, must load everything back, turning the
    // stored escapes into plain newlines.
    TfmDocumentdata again;
    again.show();
    EXPECT_EQ(again.mFreeText->toPlainText(), QStringLiteral("Thank you\nfor your order"));
    EXPECT_TRUE(again.rbLeftSide->isChecked());
    EXPECT_TRUE(again.cbAuto->isChecked());
    EXPECT_EQ(again.edNextCustNo->text(), QStringLiteral("43"));
    EXPECT_TRUE(again.mRemind2Text->toPlainText().isEmpty());
    // Unticking automatic customer numbering shows the next-number field and its label.
    again.cbAutoCustNo->click();
    EXPECT_TRUE(again.edNextCustNo->isVisible());
    EXPECT_TRUE(again.lbNextCustNo->isVisible());
}

TEST_F(DocumentdataTest, EmptyNextCustomerNumberStoresMinusOneAndMarginsTakeEffect)
{
    // The file has LastCustNo=9 and a key the form does not own; that key must survive the
    // rewrite.
    folder.writeFile("Databases/ZoviduInv.ini",
                     "[Invoice]\nLastCustNo=9\nSomeoneElse=kept\n[Printing]\nTopmargin=12\n");
    {
        TfmDocumentdata form;
        form.show();
        EXPECT_EQ(form.edTopMargin->text(), QStringLiteral("12"));
        // An emptied next number is saved as -1.
        form.edNextCustNo->clear();
        form.edBottomMargin->setText(QStringLiteral("7"));
        form.close();
    }
    const settings::IniFile f = file();
    EXPECT_EQ(f.readString("Invoice", "LastCustNo", ""), QStringLiteral("-1"));
    EXPECT_EQ(f.readString("Invoice", "SomeoneElse", ""), QStringLiteral("kept"));
    // The top margin of 12 comes from the file and the bottom margin of 7 from the edit; both
    // reach memory on close.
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
    // The bottom margin reaches memory even though the file could not be written.
    EXPECT_EQ(core::startupValues().bottomMargin, 20);
}

namespace {

// Tolerance for position checks in millimetres: one hundredth of a millimetre.
constexpr double kMm = 0.01;

// What the test page showed in the program's preview.
struct ShownPages {
    // Every element and band placed on the page; pageSize is page 1's size in millimetres.
    QList<report::Placement> placements;
    QSizeF pageSize;
    int pageCount = 0;

    // The element as it printed on the page; an empty placement (and a failure) when it did not.
    report::Placement operator[](const char* name) const
    {
        for (const report::Placement& p : placements)
            if (!p.isBand && p.name == QLatin1String(name))
                return p;
        ADD_FAILURE() << name << " did not print";
        return {};
    }
    // For elements that must be absent; unlike operator[], records no failure.
    bool has(const char* name) const
    {
        for (const report::Placement& p : placements)
            if (!p.isBand && p.name == QLatin1String(name))
                return true;
        return false;
    }
};

// Presses "Printing test" and reads the page from the preview, which is then closed.
ShownPages pressTestPrint(TfmDocumentdata& form)
{
    // The preview interface stays installed only for this call.
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    ShownPages shown;
    // Answers the dialog the click opens; dynamic_cast to a reference throws std::bad_cast if it
    // is not the preview, which fails the test. The page data is copied before the window is
    // closed.
    platform::ScopedModalHandler handler([&shown](QDialog& dialog) {
        auto& window = dynamic_cast<TfrmNetScapePreview&>(dialog);
        const report::ReportPrinter& pages = window.reportPrinter();
        shown = ShownPages{pages.placements(), pages.pageSizeMm(1), pages.pageCount()};
        window.btnClose->click();
        return window.result();
    });
    // The handler fills shown during this click.
    form.btnTestPrint->click();
    return shown;
}

void useCompany()
{
    // Gives the company record values for the fields the test page shows and leaves the rest
    // empty, so the caption of an empty field such as fax can be checked as absent.
    core::startupValues().company = core::CompanyData{QStringLiteral("Northwind Traders"),
                                                      QStringLiteral("NORTHWIND"),
                                                      QStringLiteral("12 Harbour Street"),
                                                      QStringLiteral("Springfield"),
                                                      QStringLiteral("62701"),
                                                      QString(),
                                                      QStringLiteral("555-0100"),
                                                      QString(),
                                                      QStringLiteral("sales@northwind.test"),
                                                      QStringLiteral("Bank of Springfield"),
                                                      QString(),
                                                      QString(),
                                                      QString(),
                                                      QString(),
                                                      QString()};
}

}  // namespace

TEST_F(DocumentdataTest, TestPrintUsesTheSettingsInMemoryAndTheFreeTextAsItStands)
{
    useCompany();
    // Memory and file both start with a top margin of 25; the correction below changes memory to
    // 10, and the page must follow memory.
    core::startupValues().topMargin = 25;  // as read at start
    folder.writeFile("Databases/ZoviduInv.ini", "[Invoice]\nTerms=14\n[Printing]\nTopmargin=25\n");
    TfmDocumentdata form;
    ASSERT_TRUE(testsupport::showActive(form));
    EXPECT_TRUE(form.btnTestPrint->isEnabled());
    form.rbLeftSide->click();
    form.edTopMargin->setText(QStringLiteral("abc"));
    form.edTopMargin->setFocus();
    form.mFreeText->setFocus();  // leaving the margin box puts 10 in it and in memory
    ASSERT_EQ(form.edTopMargin->text(), QStringLiteral("10"));
    form.mFreeText->setPlainText(QStringLiteral("Thank you\nfor your order"));
    form.edTerms->setText(QStringLiteral("20"));  // the page keeps the terms read at opening

    // The page uses memory as it stands: top margin 10 and the envelope just clicked, while the
    // terms stay at the 14 read from the file at opening.
    const ShownPages page = pressTestPrint(form);
    ASSERT_EQ(page.pageCount, 1);
    EXPECT_EQ(page.pageSize, QSizeF(210, 297));
    const double left = 25;
    const double top = 10;
    const core::Date today = core::Date::today();
    EXPECT_EQ(page["qrlbInvoice"].text, QStringLiteral("TESTPRINT"));
    EXPECT_EQ(page["qrlbInvoiceNo"].text, QStringLiteral("0000000"));
    // The number is centred in its label: 25 + 13.2 + 22.05 = 60.25 mm.
    EXPECT_NEAR(page["qrlbInvoiceNo"].rectMm.center().x(), left + 13.2 + 44.1 / 2, kMm);
    // "Left side": the address block at the band's left edge, the dates on the right.
    EXPECT_EQ(page["qrlbCust"].text, QStringLiteral("Customer"));
    EXPECT_NEAR(page["qrlbCust"].rectMm.left(), left + 0.0, kMm);
    EXPECT_NEAR(page["qrlbCust"].rectMm.top(), top + 25.4, kMm);
    const char* addressLines[] = {"qrlbAddressRow1", "qrlbAddressRow2", "qrlbAddressRow3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page[addressLines[i]].text, QStringLiteral("Address line%1").arg(i + 1));
        EXPECT_NEAR(page[addressLines[i]].rectMm.left(), left + 0.0, kMm);
        // Address rows are 6.4 mm apart below the caption; with top 10, row 2 is at 10 + 25.4 +
        // 12.8 = 48.2 mm.
        EXPECT_NEAR(page[addressLines[i]].rectMm.top(), top + 25.4 + 6.4 * (i + 1), kMm);
    }
    EXPECT_EQ(page["qrlbDate1"].text, QStringLiteral("Date:"));
    EXPECT_NEAR(page["qrlbDate1"].rectMm.left(), left + 132.3, kMm);
    EXPECT_EQ(page["qrlbDate2"].text, core::formatDate(today));
    EXPECT_NEAR(page["qrlbDate2"].rectMm.left(), left + 149.9, kMm);
    // Due date is today plus the 14 days of terms.
    EXPECT_EQ(page["qrlbDueDate2"].text, core::formatDate(today.addDays(14)));
    EXPECT_EQ(page["qrlbYourReference2"].text, QStringLiteral("Mr Smith"));
    EXPECT_NEAR(page["qrlbYourReference2"].rectMm.left(), left + 123.5, kMm);
    EXPECT_EQ(page["qrlbOurReference2"].text, QStringLiteral("Ms Jones"));
    EXPECT_EQ(page["qrlbCustNo2"].text, QStringLiteral("000"));
    EXPECT_NEAR(page["qrlbCustNo2"].rectMm.left(), left + 27.6, kMm);
    EXPECT_EQ(page["qrlbShortName"].text, QStringLiteral("NORTHWIND"));
    EXPECT_NEAR(page["qrlbShortName"].rectMm.left(), left + 121.3, kMm);
    EXPECT_EQ(page["qrlbSum"].text, QStringLiteral("Sum"));
    EXPECT_NEAR(page["qrlbSum"].rectMm.top(), top + 70.6 + 2.2, kMm);

    EXPECT_EQ(page["qrlbTotal2"].text, QStringLiteral("000"));
    EXPECT_NEAR(page["qrlbTotal2"].rectMm.left(), left + 138.2, kMm);
    EXPECT_EQ(page["qrlbTerms2"].text, QStringLiteral("14"));
    EXPECT_EQ(page["qrlbTerms3"].text, QStringLiteral("days net."));
    const report::Placement memo = page["QRMemo1"];
    // The free text prints as typed when the button was pressed, newline included, not as saved.
    EXPECT_EQ(memo.text, QStringLiteral("Thank you\nfor your order"));
    EXPECT_NEAR(memo.rectMm.top(), top + 82.0 + 7.7, kMm);

    EXPECT_EQ(page["qrlbCity"].text, QStringLiteral("Springfield, 62701"));
    EXPECT_FALSE(page.has("qrlbFax1"));  // no fax number, no caption
    EXPECT_EQ(page["qrlbBank2"].text, QStringLiteral("Bank of Springfield"));
    form.close();
}

TEST_F(DocumentdataTest, UsTestPrintIsALetterPageWithANineDigitNumberAndTwoAddressLines)
{
    useCompany();
    core::startupValues().countryCode = QStringLiteral("US");
    TfmDocumentdata form;
    form.show();
    const ShownPages page = pressTestPrint(form);
    ASSERT_EQ(page.pageCount, 1);
    // US: Letter paper, 215.9 by 279.4 mm, a nine-digit invoice number and only two address rows.
    EXPECT_EQ(page.pageSize, QSizeF(215.9, 279.4));
    EXPECT_EQ(page["qrlbInvoiceNo"].text, QStringLiteral("000000000"));
    EXPECT_EQ(page["qrlbAddressRow1"].text, QStringLiteral("Address line1"));
    EXPECT_EQ(page["qrlbAddressrow2"].text, QStringLiteral("Address line2"));
    EXPECT_FALSE(page.has("qrlbAddressRow3"));
    // "Right side", as read from the absent file.
    EXPECT_NEAR(page["qrlbCust"].rectMm.left(), 25 + 77.2, kMm);
    EXPECT_NEAR(page["qrlbAddressrow2"].rectMm.top(), 10 + 26.5 + 2 * 6.3, kMm);
    EXPECT_NEAR(page["qrlbDate2"].rectMm.left(), 25 + 17.6, kMm);
    EXPECT_NEAR(page["qrlbDueDate1"].rectMm.top(), 10 + 38.6, kMm);
    EXPECT_NEAR(page["qrlbTotal2"].rectMm.left(), 25 + 148.2, kMm);
    EXPECT_EQ(page["qrlbTerms3"].text, QStringLiteral("days net"));
    // The US city line has an extra comma-separated part, so the empty field leaves ", , ".
    EXPECT_EQ(page["qrlbCity"].text, QStringLiteral("Springfield, , 62701"));
    EXPECT_NEAR(page["qrlbEmail"].rectMm.left(), 25 + 76.5, kMm);
    form.close();
}

TEST_F(DocumentdataTest, TestPagePrintsOnTheTestQueue)
{
    testsupport::TestPrintQueue queue;
    // The test print queue must be ready, or no job can arrive.
    ASSERT_TRUE(queue.ready());
    useCompany();
    TfmDocumentdata form;
    form.show();
    form.mFreeText->setPlainText(QStringLiteral("Thank you\nfor your order"));

    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    bool printerChosen = false;
    // One handler answers both the printer selection and the preview, whichever the click opens.
    platform::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* select = dynamic_cast<TfrmSelectPrinter*>(&dialog)) {
            select->cbPrinters->setCurrentText(testsupport::TestPrintQueue::Name);
            // Records whether the combo box actually took the test queue before confirming.
            printerChosen = select->chosenPrinter() == testsupport::TestPrintQueue::Name;
            select->BitBtn1->click();
            return select->result();
        }
        auto& window = dynamic_cast<TfrmNetScapePreview&>(dialog);
        window.btnPrint->click();
        window.btnClose->click();
        return window.result();
    });
    form.btnTestPrint->click();
    ASSERT_TRUE(printerChosen);
    ASSERT_TRUE(queue.jobArrived());

    // The job arrives as a PDF; a width of 595 pt is A4.
    const auto info = testsupport::pdfInfo(testsupport::TestPrintQueue::JobFile);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    EXPECT_NEAR(info->pageSizePt.width(), 595, 1);
    const QStringList lines = testsupport::pdfText(testsupport::TestPrintQueue::JobFile).split(QLatin1Char('\n'));
    // Each expected text is searched for in the whole extracted text.
    for (const char* expected : {"TESTPRINT", "0000000", "Customer no:", "Address line3", "Mr Smith", "Ms Jones",
                                 "Total:", "Northwind Traders", "Springfield, 62701"})
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QLatin1String(expected))) << expected;
    // The two lines of the free text print as two lines.
    auto lineWith = [&lines](const char* text) {
        for (const QString& line : lines)
            if (line.contains(QLatin1String(text)))
                return std::optional<QString>(line.trimmed());
        return std::optional<QString>();
    };
    EXPECT_EQ(lineWith("Thank you"), QStringLiteral("Thank you"));
    EXPECT_EQ(lineWith("for your order"), QStringLiteral("for your order"));
    form.close();
}

TEST_F(DocumentdataTest, MarginsThatLeaveNoRoomToPrintAreRefusedWithAMessage)
{
    {
        TfmDocumentdata form;
        ASSERT_TRUE(testsupport::showActive(form));
        // A top margin of 200 is refused with a warning asking for at least 150 mm of room, and
        // the field returns to the margin in use, 10.
        form.edTopMargin->setText(QStringLiteral("200"));
        form.edTopMargin->setFocus();
        form.edBottomMargin->setFocus();
        EXPECT_EQ(form.edTopMargin->text(), QStringLiteral("10"));  // the margin in use again
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("at least 150 mm")))
            << messages.shown[0].text.toStdString();
        // A negative bottom margin is also refused and reset to 15.
        form.edBottomMargin->setText(QStringLiteral("-3"));
        form.edTopMargin->setFocus();
        EXPECT_EQ(form.edBottomMargin->text(), QStringLiteral("15"));
        // The room check uses both margins: 297 - 100 - 15 leaves 182 mm, which passes; 297 - 100
        // - 60 leaves 137 mm, which fails.
        form.edTopMargin->setText(QStringLiteral("100"));  // fine with 15 below, not with 60
        form.edBottomMargin->setFocus();
        form.edBottomMargin->setText(QStringLiteral("60"));
        form.edTopMargin->setFocus();
        EXPECT_EQ(form.edBottomMargin->text(), QStringLiteral("15"));
        // Three warnings in all, one for each refused value: 200, -3 and 60.
        EXPECT_EQ(messages.shown.size(), 3);
        form.close();
    }
    // The accepted top margin of 100 reaches both memory and file.
    EXPECT_EQ(core::startupValues().topMargin, 100);
    EXPECT_EQ(core::startupValues().bottomMargin, 15);
    EXPECT_EQ(file().readString("Printing", "Topmargin", "?"), QStringLiteral("100"));
    EXPECT_EQ(file().readString("Printing", "Bottommargin", "?"), QStringLiteral("15"));
}

TEST_F(DocumentdataTest, MultiLineTextsSurviveVisitsExactly)
{
    // Texts with leading, inner and trailing escaped breaks must come back byte for byte after
    // three visits, so loading and saving must not add or strip a break on each round.
    const QByteArray stored = "[Invoice]\nReminder1Text=\\r\\nX\\r\\n\\r\\n\nFree Text=Thanks\\r\\n\\r\\n\\r\\n\n";
    folder.writeFile("Databases/ZoviduInv.ini", stored);
    for (int visit = 0; visit < 3; ++visit) {
        TfmDocumentdata form;
        form.show();
        form.close();
    }
    EXPECT_EQ(file().readString("Invoice", "Reminder1Text", "?"), QStringLiteral("\\r\\nX\\r\\n\\r\\n"));
    EXPECT_EQ(file().readString("Invoice", "Free Text", "?"), QStringLiteral("Thanks\\r\\n\\r\\n\\r\\n"));
}

#include "app/Startup.h"

#include <QDate>
#include <QLocale>

// Run once by the ordinary test run (the C locale) and again by CTest under each real locale
// that scripts/install-deps generates (RealLocale.en_US and so on): the country, the paper and
// the formats of the test page come from the process's locale, with no override.
TEST_F(DocumentdataTest, RealLocaleGivesTheCountrysPaperAndFormats)
{
    struct Expected {
        const char* locale;
        const char* country;
        QSizeF paper;
        QChar decimal;
    };
    const Expected table[] = {
        {"en_US", "US", QSizeF(215.9, 279.4), QLatin1Char('.')}, {"en_GB", "UK", QSizeF(210, 297), QLatin1Char('.')},
        {"en_AU", "AU", QSizeF(210, 297), QLatin1Char('.')},     {"en_NZ", "NZ", QSizeF(210, 297), QLatin1Char('.')},
        {"en_ZA", "ZA", QSizeF(210, 297), QLatin1Char(',')},     {"sv_SE", "Other", QSizeF(210, 297), QLatin1Char(',')},
    };
    // The locale is taken from LC_ALL; when it is unset or C, the fallback expectations apply
    // ("Other", A4, '.'), and a locale without a table row is skipped.
    const QString locale = QString::fromLocal8Bit(qgetenv("LC_ALL"));
    const Expected* expected = nullptr;
    for (const Expected& e : table)
        if (locale.startsWith(QLatin1String(e.locale)))
            expected = &e;
    if (!locale.isEmpty() && locale != QLatin1String("C") && !expected)
        GTEST_SKIP() << "no expectations for the locale " << locale.toStdString();

    // Formats are read from the system locale first, then the startup sequence sets the country
    // code.
    core::setSystemFormats(core::formatsFromSystemLocale());
    app::runStartupSequence(core::startupValues());
    const QString country = core::startupValues().countryCode;
    EXPECT_EQ(country, QLatin1String(expected ? expected->country : "Other")) << locale.toStdString();
    EXPECT_EQ(core::systemFormats().decimalSeparator, expected ? expected->decimal : QLatin1Char('.'));
    // Dates print in the locale's short format and read back.
    const core::Date today = core::Date::today();
    // A formatted date parses back to the same day in whatever short format the locale uses.
    EXPECT_EQ(core::parseDate(core::formatDate(today)), today) << core::systemFormats().shortDateFormat.toStdString();
    if (expected) {
        EXPECT_EQ(core::systemFormats().shortDateFormat, QLocale::system().dateFormat(QLocale::ShortFormat));
    }
    // 1234.5 parsed with '.' prints with two decimals and the locale's separator: "1234,50" for
    // sv_SE.
    EXPECT_EQ(core::formatFixed(core::Money::parse(QStringLiteral("1234.5"), QLatin1Char('.')).value(), 2),
              QStringLiteral("1234") + core::systemFormats().decimalSeparator + QStringLiteral("50"));

    useCompany();
    TfmDocumentdata form;
    form.show();
    const ShownPages page = pressTestPrint(form);
    ASSERT_EQ(page.pageCount, 1);
    EXPECT_NEAR(page.pageSize.width(), expected ? expected->paper.width() : 210, 0.1);
    EXPECT_NEAR(page.pageSize.height(), expected ? expected->paper.height() : 297, 0.1);
    EXPECT_EQ(page["qrlbDate2"].text, core::formatDate(today));
    EXPECT_EQ(page["qrlbInvoiceNo"].text, QLatin1String(country == QLatin1String("US") ? "000000000" : "0000000"));
    form.close();
}
