// What leaves the invoice layouts: the after-print signal only for a whole printed
// invoice, and the PDF export read back with poppler's tools.
#include "invoicing/InvoiceOutput.h"
#include "LayoutFixture.h"
#include "invoicing/qrInvoiceM.h"
#include "invoicing/qrInvoiceUS.h"
#include "report/PreviewInterface.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace layouttest;

namespace {

// A preview that only keeps the pages it was shown.
struct KeepingPreview : report::PreviewInterface {
    // Both modes only keep the printer, so the test can count the pages the preview was handed.
    void Show(std::shared_ptr<report::ReportPrinter> printer) override { shown = printer; }
    void ShowModal(std::shared_ptr<report::ReportPrinter> printer) override { shown = printer; }
    std::shared_ptr<report::ReportPrinter> shown;
};

// A high-resolution printer whose output goes to a PDF file at the given path.
struct PdfPrinter : QPrinter {
    explicit PdfPrinter(const QString& path) : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(path);
    }
};

class InvoiceOutputTest : public LayoutTest {
protected:
    // Three rows whose money adds up to the totals checked later: 4 × 25.00 = 100.00, 1 × 50.00 =
    // 50.00, and 25 % VAT on 150.00 = 37.50, for 187.50 in all.
    void fillSampleRows()
    {
        addRow(QStringLiteral("1"), QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("Garden chair, teak"), 4.0,
               QStringLiteral("pcs"), QVariant::fromValue(core::Money::fromCents(2500)),
               QVariant::fromValue(core::Money::fromCents(10000)));
        addRow(QStringLiteral("2"), QStringLiteral("T-200"), QStringLiteral("Garden table"), 1.0, QStringLiteral("pcs"),
               QVariant::fromValue(core::Money::fromCents(5000)), QVariant::fromValue(core::Money::fromCents(5000)));
        // The tax row has no row number; the 25 with unit % is the rate and 150.00 the base it is
        // taken from.
        addRow(QString(), QStringLiteral("Tax"), QStringLiteral("VAT"), 25.0, QStringLiteral("%"),
               QVariant::fromValue(core::Money::fromCents(15000)), QVariant::fromValue(core::Money::fromCents(3750)));
    }

    // Every PDF of a test goes here and is removed with the fixture.
    QTemporaryDir out;
};

}  // namespace

TEST_F(InvoiceOutputTest, AfterPrintRunsOnlyWhenTheWholeInvoiceGoesToAPrinter)
{
    fillSampleRows();
    TfmqrInvoiceUS layout;
    int printedRuns = 0;
    // Counts each run of the after-print hook; only a whole print to a printer may raise it.
    layout.afterPrint = [&printedRuns] { ++printedRuns; };
    layout.fill(sampleInvoice(), rows);

    auto preview = std::make_shared<KeepingPreview>();
    {
        // The preview service is replaced only inside these braces, so the later printing runs
        // without it.
        report::ScopedPreviewInterface scoped(preview);
        ASSERT_TRUE(layout.report().previewModal());
    }
    ASSERT_TRUE(preview->shown);
    // Three rows fit on one page.
    EXPECT_EQ(preview->shown->pageCount(), 1);
    EXPECT_EQ(printedRuns, 0) << "a preview alone";

    PdfPrinter range(out.filePath(QStringLiteral("range.pdf")));
    // Printing pages 1 to 1 of the stored pages is a range, not a whole print, so the hook must
    // stay quiet.
    ASSERT_TRUE(layout.report().printer().printPages(range, 1, 1));
    EXPECT_EQ(printedRuns, 0) << "a page range of the stored pages";
    ASSERT_TRUE(layout.report().exportPdf(out.filePath(QStringLiteral("export.pdf"))));
    EXPECT_EQ(printedRuns, 0) << "an export";

    const QString whole = out.filePath(QStringLiteral("whole.pdf"));
    PdfPrinter printer(whole);
    // This whole print is the only output that runs the hook, and it runs once.
    ASSERT_TRUE(layout.report().print(printer));
    EXPECT_EQ(printedRuns, 1);
    EXPECT_TRUE(testsupport::pdfText(whole).contains(QStringLiteral("Garden table")));
}

TEST_F(InvoiceOutputTest, PdfExportIsTheMetricLayoutWhateverTheCountry)
{
    fillSampleRows();
    // Startup values and the invoice both say US with a left-side envelope, yet the exported page
    // must still be A4.
    core::startupValues().countryCode = QStringLiteral("US");
    core::startupValues().envelope = QStringLiteral("Left side");
    // With a logo on disk, the short company name must not print, as checked at the end.
    writeLogo();
    invoicing::InvoicePrintValues values = sampleInvoice();
    values.countryCode = QStringLiteral("US");
    const QString pdf = out.filePath(QStringLiteral("invoice.pdf"));
    ASSERT_TRUE(invoicing::exportInvoicePdf(values, rows, pdf));
    // Setting ZOVIDU_KEEP_PDF to a path copies the PDF there.
    if (const QString keep = qEnvironmentVariable("ZOVIDU_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(pdf, keep);  // to look at the page by eye

    // Page count and size come from poppler's reading of the file; an empty result means it could
    // not be read.
    const auto info = testsupport::pdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    // 595 × 842 points is A4 (210 × 297 mm at 72 points to the inch); letter would be 612 × 792.
    EXPECT_NEAR(info->pageSizePt.width(), 595, 1);  // A4, not letter
    EXPECT_NEAR(info->pageSizePt.height(), 842, 1);
    const QString text = testsupport::pdfText(pdf);
    // Every heading, address, date and amount must appear somewhere in the text poppler reads; on
    // failure the missing string and the whole text are printed.
    for (const char* expected : {"Invoice",
                                 "200405173",
                                 "Customer no:",
                                 "1047",
                                 "Smith & Co",
                                 "1 Main Road",
                                 "4000 Riverton",
                                 "Invoice date:",
                                 "2004-05-17",
                                 "Due date:",
                                 "2004-06-16",
                                 "Your reference:",
                                 "Anna Smith",
                                 "Our reference:",
                                 "Bob Jones",
                                 "Item",
                                 "Description",
                                 "Garden chair, teak",
                                 "25.00",
                                 "100.00",
                                 "VAT",
                                 "37.50",
                                 "Total:",
                                 "187.50",
                                 "Terms:",
                                 "30",
                                 "days net.",
                                 "Thank you for your order",
                                 "Please pay in time",
                                 "Northwind Traders",
                                 "12 Harbour Street",
                                 "Springfield, IL, 62701",
                                 "Phone",
                                 "555-0100",
                                 "Fax.",
                                 "sales@northwind.test",
                                 "Bank",
                                 "Bank of Springfield"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Discount"))) << "discounts never print";
    EXPECT_FALSE(text.contains(QLatin1String("NORTHWIND"))) << "the logo prints instead of the short name";
}

TEST_F(InvoiceOutputTest, PdfExportOfALongInvoiceHasItsPagesAndFailsOnAFolderThatIsNotThere)
{
    // Twenty-five rows are more than one page holds.
    addNumberedRows(25);
    const QString pdf = out.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(invoicing::exportInvoicePdf(sampleInvoice(), rows, pdf));
    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Product 20")));
    // The page break falls between Product 20 and Product 21.
    EXPECT_FALSE(pages[0].contains(QLatin1String("Product 21")));
    // The second page carries a page label as well as the last row.
    EXPECT_TRUE(pages[1].contains(QLatin1String("Page:")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("Product 25")));

    // A file in a folder that does not exist cannot be written, so the export returns false.
    EXPECT_FALSE(invoicing::exportInvoicePdf(sampleInvoice(), rows, out.filePath(QStringLiteral("missing/long.pdf"))));
}
