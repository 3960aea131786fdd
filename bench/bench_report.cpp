// The report engine at scale: a ledger of 1,000 pages with 40 lines a page, prepared,
// written to PDF, printed to a PDF file, and paged through in the preview. The floor of the
// PDF export is QPdfWriter itself writing the same texts at the same places, in the same run
// (target: the export at >= 0.6 of its pages/s; every preparation >= 600 pages/s).
#include "LargeData.h"
#include "ShellFloor.h"

#include "printing/PageView.h"
#include "printing/Preview.h"
#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A quick run shrinks the ledger to 20 pages, otherwise 1000. The page-count check, the rate
// counters and the figures printed in main all scale with this value.
const int kPages = bench::quickRun() ? 20 : 1000;
constexpr int kLinesPerPage = 40;

// Five texts a line, two of them right-aligned amounts, under a page header and a footer.
struct Ledger {
    // The five column names that the detail band's data texts and the raw writer read by name. The
    // source ends up holding kPages * kLinesPerPage rows, which is 40,000 at 1000 pages.
    report::ListDataSource rows{{QStringLiteral("Date"), QStringLiteral("No"), QStringLiteral("Text"),
                                 QStringLiteral("Amount"), QStringLiteral("Balance")}};
    report::Report report;

    Ledger()
    {
        // Row n = 13 gives date "2024-02-14" (month 1 + 13 % 12, day 1 + 13 % 28), amount "13.13"
        // (13 % 5000, then 13 % 100 padded to two digits) and balance "39.00" (13 * 3).
        for (int n = 1; n <= kPages * kLinesPerPage; ++n)
            rows.addRow({QStringLiteral("2024-%1-%2")
                             .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + n % 28, 2, 10, QLatin1Char('0')),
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
        // Its position is 0, but alignToBand together with right alignment places the balance
        // against the band's right edge.
        report::DataText* balance = detail->addDataText(QStringLiteral("balance"), QStringLiteral("Balance"), 0, 0);
        balance->alignToBand = true;
        balance->alignment = report::Align::Right;
        // Forces a new page before records 1, 41, 81 and so on. Each page therefore holds exactly
        // kLinesPerPage lines, and the report comes to kPages pages, which BM_Prepare1000Pages
        // checks.
        detail->beforePrint = [this](report::Band& band, bool&) {
            band.forceNewPage = (report.recordNumber() - 1) % kLinesPerPage == 0;
        };
        report::Band* footer = report.addBand(report::BandKind::PageFooter, 10);
        footer->frame.top = true;
        footer->addSystemData(QStringLiteral("page"), report::SystemDataKind::PageNumber, 0, 2)->prefix =
            QStringLiteral("Page ");
    }
};

// Built once on first call and shared by every benchmark. Later benchmarks reuse the same report,
// its prepared pages and the row cursor of its data source.
Ledger& ledger()
{
    static Ledger l;
    return l;
}

// kIsRate divides the page total by the elapsed time. For example, 1000 pages over 5 iterations
// taking 2.5 s reports 2000 pages/s.
void setPageRate(benchmark::State& state)
{
    state.counters["pages/s"] =
        benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Prepare1000Pages(benchmark::State& state)
{
    for (auto _ : state) {
        // Preparation runs again in every iteration. The page count is checked each time so that a
        // layout change cannot go unnoticed behind a faster rate.
        ledger().report.prepare();
        if (ledger().report.printer().pageCount() != kPages)
            state.SkipWithError("wrong page count");
    }
    setPageRate(state);
}
BENCHMARK(BM_Prepare1000Pages)->Unit(benchmark::kMillisecond);

void BM_ExportPdf1000Pages(benchmark::State& state)
{
    // Prepared once outside the loop, so only the export is timed. Every iteration overwrites the
    // same file.
    ledger().report.prepare();
    QTemporaryDir dir;
    for (auto _ : state)
        if (!ledger().report.printer().exportPdf(dir.filePath(QStringLiteral("ledger.pdf"))))
            state.SkipWithError("export failed");
    setPageRate(state);
}
BENCHMARK(BM_ExportPdf1000Pages)->Unit(benchmark::kMillisecond);

// The floor: QPdfWriter alone, each page's lines drawn as plain texts at 1200 dpi.
void BM_RawPdfWriter1000Pages(benchmark::State& state)
{
    QTemporaryDir dir;
    const QFont font(QStringLiteral("Arial"), 10);
    for (auto _ : state) {
        // A new writer in each iteration, so every run writes a complete file from its first page.
        QPdfWriter writer(dir.filePath(QStringLiteral("raw.pdf")));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setFont(font);
        // 1200 / 25.4 is about 47.24 dots per mm. The millimetre positions below are converted
        // with it, so 20 mm becomes about 945 dots.
        const double dotsPerMm = 1200 / 25.4;
        report::ListDataSource& rows = ledger().rows;
        // Rewinds the shared data source: an earlier iteration or the report's own run leaves it
        // at the end.
        rows.first();
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(20 * dotsPerMm, 18 * dotsPerMm), QStringLiteral("Ledger"));
            for (int line = 0; line < kLinesPerPage && !rows.eof(); ++line, rows.next()) {
                const double y = (28 + line * 5.5) * dotsPerMm;
                painter.drawText(QPointF(20 * dotsPerMm, y), rows.text(QStringLiteral("Date")));
                painter.drawText(QPointF(42 * dotsPerMm, y), rows.text(QStringLiteral("No")));
                painter.drawText(QPointF(55 * dotsPerMm, y), rows.text(QStringLiteral("Text")));
                painter.drawText(QPointF(150 * dotsPerMm, y), rows.text(QStringLiteral("Amount")));
                painter.drawText(QPointF(180 * dotsPerMm, y), rows.text(QStringLiteral("Balance")));
            }
            painter.drawText(QPointF(20 * dotsPerMm, 280 * dotsPerMm), QStringLiteral("Page %1").arg(page));
        }
        painter.end();
    }
    setPageRate(state);
}
BENCHMARK(BM_RawPdfWriter1000Pages)->Unit(benchmark::kMillisecond);

// Printing to the "PDF file" entry: the report runs again with the PDF printer as output.
void BM_PrintWholeReportToPdfFile(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // A fresh printer in each iteration, because print() runs the whole report again against
        // it.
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
    // The preview is built on the printer that the preparation above filled.
    TfrmNetScapePreview preview(ledger().report.sharedPrinter());
    preview.show();
    for (auto _ : state) {
        // After the last page, the preview returns to page 1 with untimed presses of the
        // previous-page button, so the timed press always moves to a new page.
        if (preview.pageNumber() == kPages) {
            state.PauseTiming();
            while (preview.pageNumber() > 1)
                preview.btnPrevPage->click();
            state.ResumeTiming();
        }
        preview.btnNextPage->click();
        // repaint() paints at once rather than queuing, so the painting falls inside the timed
        // step.
        preview.QRPreview1->widget()->repaint();
    }
    state.counters["zoom %"] = preview.zoom();
}
BENCHMARK(BM_PreviewPageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with exit code 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The floor here is QPdfWriter, not the shell: the ratio of the export to it.
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // lower_bound finds the first recorded name not below the one asked for. That entry is kept
    // only if its name starts with the one asked for, so suffixed names still match; otherwise the
    // result is 0 and the line using it is not printed.
    const auto time = [&reporter](const std::string& name) {
        auto found = reporter.times.lower_bound(name);
        return found != reporter.times.end() && found->first.rfind(name, 0) == 0 ? found->second : 0.0;
    };
    const double exportMs = time("BM_ExportPdf1000Pages"), rawMs = time("BM_RawPdfWriter1000Pages");
    if (exportMs > 0 && rawMs > 0)
        std::printf("PDF export against raw QPdfWriter: %.0f / %.0f pages/s = %.2f (target >= 0.60)\n",
                    kPages * 1000 / exportMs, kPages * 1000 / rawMs, rawMs / exportMs);
    if (const double prepareMs = time("BM_Prepare1000Pages"); prepareMs > 0)
        std::printf("Preparation: %.0f pages/s (target >= 600)\n", kPages * 1000 / prepareMs);
    benchmark::Shutdown();
    return 0;
}
