// The printer dialog on its own: what it shows when it opens, its page boxes, the driver
// probe and what it hands back.
#include "printing/SelectPrinter.h"
#include "PrintingFixtures.h"
#include "platform/Modal.h"
#include "printing/PrinterList.h"
#include "report/ReportPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using printingtest::PagedReport;

namespace {

// A CUPS queue that the driver probe test requires; that test fails at once with a hint when the
// queue is missing.
const QString kTestQueue = QStringLiteral("ZoviduTestPrinter");

// Opens the dialog for the report's pages, lets `drive` work it and returns its result.
int runDialog(TfrmSelectPrinter& dialog, const std::function<void(TfrmSelectPrinter&)>& drive)
{
    // drive must press OK or Abort, so that the dialog's result is set before it is returned.
    platform::ScopedModalHandler handler([&](QDialog& shown) {
        drive(dynamic_cast<TfrmSelectPrinter&>(shown));
        return shown.result();
    });
    // execModal hands the dialog to the handler above.
    return platform::execModal(dialog);
}

TEST(SelectPrinter, OpensWithAllPagesOneCopyAndThePreselectedPrinter)
{
    PagedReport paged(5);
    ASSERT_TRUE(paged.report.prepare());
    // The expected list is the system printers followed by the PDF file entry, so the last index
    // is PDF file.
    const QStringList expected = QPrinterInfo::availablePrinterNames() << QStringLiteral("PDF file");
    TfrmSelectPrinter dialog;
    dialog.reportPrinter = &paged.report.printer();
    dialog.preselectedPrinter = int(expected.size()) - 1;
    runDialog(dialog, [&](TfrmSelectPrinter& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print"));
        EXPECT_EQ(d.size(), QSize(414, 203));
        QStringList listed;
        for (int i = 0; i < d.cbPrinters->count(); ++i)
            listed << d.cbPrinters->itemText(i);
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(d.cbPrinters->currentIndex(), expected.size() - 1);
        // The label counts the pages of the prepared report, which are 5 here.
        EXPECT_EQ(d.AllPagesRb->text(), QStringLiteral("All 5 pages"));
        EXPECT_TRUE(d.AllPagesRb->isChecked());
        // The range boxes are prefilled with 1 and the page count, but stay disabled until Range
        // is chosen.
        EXPECT_EQ(d.FromEdt->text(), QStringLiteral("1"));
        EXPECT_EQ(d.ToEdt->text(), QStringLiteral("5"));
        EXPECT_FALSE(d.FromEdt->isEnabled());
        EXPECT_FALSE(d.ToEdt->isEnabled());
        EXPECT_EQ(d.CopiesSe->value(), 1);
        EXPECT_EQ(d.CopiesSe->minimum(), 1);
        EXPECT_EQ(d.CopiesSe->maximum(), 99);
        d.RangeRb->click();
        EXPECT_TRUE(d.FromEdt->isEnabled());
        EXPECT_TRUE(d.ToEdt->isEnabled());
        d.AllPagesRb->click();
        EXPECT_FALSE(d.FromEdt->isEnabled());
        d.BitBtn1->click();
    });
    // With All pages, both page fields come back 0, meaning no range.
    EXPECT_EQ(dialog.fromPage, 0);
    EXPECT_EQ(dialog.toPage, 0);
    EXPECT_EQ(dialog.copies, 1);
}

TEST(SelectPrinter, PageBoxEmptiesAtOnceOnAnyCharacterButDigits)
{
    struct Case {
        const char* typed;  // key by key
        const char* kept;
    };
    // Any key other than a digit empties the box. "1a" ends empty. For "-3", the minus empties an
    // already empty box and then 3 is kept. "2 " ends empty at the space. "0" is kept, since the
    // filter checks characters and not page numbers.
    const Case cases[] = {{"12", "12"}, {"1a", ""}, {"-3", "3"}, {"2 ", ""}, {"0", "0"}};
    PagedReport paged(5);
    ASSERT_TRUE(paged.report.prepare());
    TfrmSelectPrinter dialog;
    dialog.reportPrinter = &paged.report.printer();
    runDialog(dialog, [&](TfrmSelectPrinter& d) {
        d.RangeRb->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // The same rule holds for both boxes.
            for (QLineEdit* box : {d.FromEdt, d.ToEdt}) {
                box->clear();
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
                EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
            }
        }
        // Text set all at once is filtered the same way, so pasting a non-digit empties the box
        // too.
        d.FromEdt->setText(QStringLiteral("12x"));  // pasted at once
        EXPECT_EQ(d.FromEdt->text(), QString());
        d.BitBtn2->click();
    });
}

TEST(SelectPrinter, OkHandsBackRangeAndCopiesAndAbortHandsBackNothing)
{
    PagedReport paged(5);
    ASSERT_TRUE(paged.report.prepare());
    struct Case {
        QString from;
        QString to;
        int expectedFrom;
        int expectedTo;
    };
    // An empty box stands for its end of the report.
    const Case cases[] = {{"2", "3", 2, 3}, {"", "4", 1, 4}, {"3", "", 3, 5}, {"4", "2", 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + ".." + c.to.toStdString());
        TfrmSelectPrinter dialog;
        dialog.reportPrinter = &paged.report.printer();
        const int result = runDialog(dialog, [&](TfrmSelectPrinter& d) {
            d.RangeRb->click();
            d.FromEdt->setText(c.from);
            d.ToEdt->setText(c.to);
            d.CopiesSe->setValue(2);
            d.BitBtn1->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(dialog.fromPage, c.expectedFrom);
        EXPECT_EQ(dialog.toPage, c.expectedTo);
        EXPECT_EQ(dialog.copies, 2);
    }

    // The report printer is set to PDF file first, so the checks below can see that Abort keeps it
    // even after another entry was picked.
    paged.report.printer().setPrinterName(QStringLiteral("PDF file"));
    TfrmSelectPrinter aborted;
    aborted.reportPrinter = &paged.report.printer();
    const int result = runDialog(aborted, [](TfrmSelectPrinter& d) {
        d.cbPrinters->setCurrentIndex(0);
        d.RangeRb->click();
        d.BitBtn2->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Abort leaves fromPage at 0.
    EXPECT_EQ(aborted.fromPage, 0);
    EXPECT_EQ(paged.report.printer().printerName(), QStringLiteral("PDF file"));
}

TEST(SelectPrinter, DriverProbeTellsWhetherThePrinterMakesCopiesAndChangesNothing)
{
    ASSERT_FALSE(QPrinterInfo::printerInfo(kTestQueue).isNull())
        << "the CUPS queue ZoviduTestPrinter is missing: run scripts/setup-test-printer";
    PagedReport paged(2);
    ASSERT_TRUE(paged.report.prepare());
    report::ReportPrinter& pages = paged.report.printer();
    pages.setPrinterName(QStringLiteral("PDF file"));
    pages.setCopies(1);
    TfrmSelectPrinter dialog;
    dialog.reportPrinter = &pages;
    // printerIndex finds the report printer's name in the printer list, so the dialog opens on PDF
    // file.
    dialog.preselectedPrinter = printing::printerIndex(printing::printerList(), pages.printerName());
    runDialog(dialog, [&](TfrmSelectPrinter& d) {
        EXPECT_EQ(d.chosenPrinter(), QStringLiteral("PDF file"));
        // The PDF file entry is reported as handling single printouts only, while the CUPS queue
        // is reported as handling multiple printouts.
        EXPECT_EQ(d.StatusLbl->text(), QStringLiteral("Printer can only handle single printouts"));
        d.cbPrinters->setCurrentText(kTestQueue);
        EXPECT_EQ(d.StatusLbl->text(), QStringLiteral("Printer can handle multiple printouts"));
        // The probe only changes the status label; the report printer's name and copies stay as
        // they were set.
        EXPECT_EQ(pages.printerName(), QStringLiteral("PDF file"));
        EXPECT_EQ(pages.copies(), 1);
        d.BitBtn2->click();
    });
}

}  // namespace
