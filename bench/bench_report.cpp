// The report engine at scale: a ledger of 1,000 pages with 40 lines a page, prepared,
// written to PDF, printed to a PDF file, and paged through in the preview.
#include "printing/PageView.h"
#include "printing/Preview.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages = 1000;
constexpr int kLinesPerPage = 40;

// Five texts a line, two of them right-aligned amounts, under a page header and a footer.
struct Ledger {
    report::ListDataSource rows{{QStringLiteral("Date"), QStringLiteral("No"), QStringLiteral("Text"),
                                 QStringLiteral("Amount"), QStringLiteral("Balance")}};
    report::Report report;

    Ledger()
    {
        for (int n = 1; n <= kPages * kLinesPerPage; ++n)
            rows.addRow({QStringLiteral("2024-%1-%2").arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                         n, QStringLiteral("Payment from customer %1, invoice %2").arg(n % 997).arg(10000 + n),
                         QStringLiteral("%1.%2").arg(n % 5000).arg(n % 100, 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1.00").arg(n * 3)});
        report.source = &rows;
        report.title = QStringLiteral("Ledger");
        report.page.margins = report::Margins{20, 10, 10, 15};
        report::Band* header = report.addBand(report::BandKind::PageHeader, 12);
        header->frame.bottom = true;
        header->addLabel(QStringLiteral("title"), QStringLiteral("Ledger"), 0, 2)->font =
            report::font(QStringLiteral("Arial"), 12, report::Bold);
        report::Band* detail = report.addBand(report::BandKind::Detail, 5.5);
        detail->addDataText(QStringLiteral("date"), QStringLiteral("Date"), 0, 0);
        detail->addDataText(QStringLiteral("no"), QStringLiteral("No"), 22, 0);
        detail->addDataText(QStringLiteral("text"), QStringLiteral("Text"), 35, 0);
        report::DataText* amount = detail->addDataText(QStringLiteral("amount"), QStringLiteral("Amount"), 120, 0);
        amount->width = 25;
        amount->alignment = report::Align::Right;
        report::DataText* balance = detail->addDataText(QStringLiteral("balance"), QStringLiteral("Balance"), 0, 0);
        balance->alignToBand = true;
        balance->alignment = report::Align::Right;
        detail->beforePrint = [this](report::Band& band, bool&) {
            band.forceNewPage = (report.recordNumber() - 1) % kLinesPerPage == 0;
        };
        report::Band* footer = report.addBand(report::BandKind::PageFooter, 10);
        footer->frame.top = true;
        footer->addSystemData(QStringLiteral("page"), report::SystemDataKind::PageNumber, 0, 2)->prefix =
            QStringLiteral("Page ");
    }
};

Ledger& ledger()
{
    static Ledger l;
    return l;
}

void setPageRate(benchmark::State& state)
{
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Prepare1000Pages(benchmark::State& state)
{
    for (auto _ : state) {
        ledger().report.prepare();
        if (ledger().report.printer().pageCount() != kPages)
            state.SkipWithError("wrong page count");
    }
    setPageRate(state);
}
BENCHMARK(BM_Prepare1000Pages)->Unit(benchmark::kMillisecond);

void BM_ExportPdf1000Pages(benchmark::State& state)
{
    ledger().report.prepare();
    QTemporaryDir dir;
    for (auto _ : state)
        if (!ledger().report.printer().exportPdf(dir.filePath(QStringLiteral("ledger.pdf"))))
            state.SkipWithError("export failed");
    setPageRate(state);
}
BENCHMARK(BM_ExportPdf1000Pages)->Unit(benchmark::kMillisecond);

// Printing to the "PDF file" entry: the report runs again with the PDF printer as output.
void BM_PrintWholeReportToPdfFile(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        if (!ledger().report.print(printer))
            state.SkipWithError("print failed");
    }
    setPageRate(state);
}
BENCHMARK(BM_PrintWholeReportToPdfFile)->Unit(benchmark::kMillisecond);

// One press of "Next page" until the new page has been painted.
void BM_PreviewPageSwitch(benchmark::State& state)
{
    ledger().report.prepare();
    TfrmNetScapePreview preview(ledger().report.sharedPrinter());
    preview.show();
    for (auto _ : state) {
        if (preview.pageNumber() == kPages) {
            state.PauseTiming();
            while (preview.pageNumber() > 1)
                preview.btnPrevPage->click();
            state.ResumeTiming();
        }
        preview.btnNextPage->click();
        preview.QRPreview1->widget()->repaint();
    }
    state.counters["zoom %"] = preview.zoom();
}
BENCHMARK(BM_PreviewPageSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
