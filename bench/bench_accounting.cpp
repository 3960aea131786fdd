// The books over the generated data folder of 1,000,000 transactions (500 a day over about
// five and a half years, 90 groups; see LargeData.h): the sums the snapshot and the
// accounting report are made of, and the daybook and ledger of a month through the real
// window and the report engine, their preview closed at once.
//
//   build/release/bench/bench_accounting [--benchmark_filter=...]
//
// Nothing is written but the 90 groups, added once when the folder has none.

#include "LargeData.h"
#include "Memory.h"
#include "ShellFloor.h"

#include "accounting/DayLedger.h"
#include "accounting/GroupTypes.h"
#include "accounting/NoteSums.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/Query.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"

#include "widgets/DateBox.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString g_dataFolder;
int g_pages[2] = {0, 0};  // of the daybook and the ledger, as last prepared

// The transactions are dated from day 38000 on, 500 a day.
constexpr int FirstDay = 38000;
// A year and a month in the middle of the transactions; on a quick run's small folder, the
// first ones, which hold its few days of transactions.
const int PeriodStart = FirstDay + (bench::quickRun() ? 0 : 700);
const accounting::Period AYear{core::Date::fromDayNumber(PeriodStart), core::Date::fromDayNumber(PeriodStart + 364)};
const accounting::Period AMonth{core::Date::fromDayNumber(PeriodStart), core::Date::fromDayNumber(PeriodStart + 29)};

void addGroupsOnce()
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sGroups"));
    data::Table groups(*session, QStringLiteral("Groups"));
    groups.open();
    if (groups.recordCount() > 0)
        return;
    const QStringList types = accounting::groupTypes();
    data::Session::Transaction tx(*session);
    for (int no = 1000; no < 1090; ++no) {
        groups.append();
        groups.fieldByName("No").setInt(no);
        groups.fieldByName("Name").setString(QStringLiteral("Group %1").arg(no));
        groups.fieldByName("Type").setString(types.at(no % types.size()));
        groups.post();
    }
    tx.commit();
}

void SumsByGroupOfAYear(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sSums"));
    std::size_t groups = 0;
    for (auto _ : state)
        groups = accounting::sumsByGroup(*session, AYear).size();
    state.counters["groups"] = double(groups);
    bench::reportMemory(state);
}
BENCHMARK(SumsByGroupOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BalanceTotalsOfAYear(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBalance"));
    for (auto _ : state)
        benchmark::DoNotOptimize(accounting::balanceTotals(*session, AYear).total.profitLoss());
    bench::reportMemory(state);
}
BENCHMARK(BalanceTotalsOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void ResultByTypeCodeOfAYear(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sResult"));
    for (auto _ : state)
        benchmark::DoNotOptimize(accounting::resultByTypeCode(*session, AYear));
    bench::reportMemory(state);
}
BENCHMARK(ResultByTypeCodeOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Print chosen in the daybook/ledger window: the work tables filled with the month's
// 15,000 transactions, the report prepared and shown; the preview is closed at once.
void DayLedgerOfAMonth(benchmark::State& state, TfmDayLedger::Printout printout)
{
    int pages = 0;
    platform::ScopedModalHandler modal([&pages](QDialog& dialog) {
        auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        pages = preview->reportPrinter().pageCount();
        preview->btnClose->click();
        return preview->result();
    });
    TfmDayLedger window;
    window.setRg1ItemIndex(printout);
    window.dtpFromDate->setDate(AMonth.from.toQDate());
    window.dtpTomDate->setDate(AMonth.to.toQDate());
    if (printout == TfmDayLedger::Ledger)
        window.btnAllClick();
    for (auto _ : state)
        window.mnPrint->trigger();
    state.counters["pages"] = pages;
    state.counters["ms/page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    g_pages[printout] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(DayLedgerOfAMonth, Daybook, TfmDayLedger::Daybook)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));
BENCHMARK_CAPTURE(DayLedgerOfAMonth, Ledger, TfmDayLedger::Ledger)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

// Print chosen for a period typed wrong, over every transaction of the folder: the daybook
// counts its rows and days and asks whether to prepare its thousands of pages before laying
// out any; the answer here is no. The question's time against the shell's same count.
void DaybookOfEveryTransactionIsQuestionedFirst(benchmark::State& state)
{
    platform::RecordingMessageService asked;
    platform::ScopedMessageService scope(asked);
    platform::ScopedModalHandler modal([](QDialog&) { return int(QDialog::Rejected); });
    TfmDayLedger window;
    window.setRg1ItemIndex(TfmDayLedger::Daybook);
    window.dtpFromDate->setDate(core::Date::fromDayNumber(FirstDay).toQDate());
    window.dtpTomDate->setDate(core::Date::fromDayNumber(FirstDay + 5000).toQDate());
    int questions = 0;
    for (auto _ : state) {
        asked.shown.clear();
        asked.answers = {false};
        window.mnPrint->trigger();
        questions += int(asked.shown.size());
    }
    // One a run; none on a quick run's small folder, whose few pages are prepared at once.
    state.counters["questions/run"] = double(questions) / double(state.iterations());
    if (!asked.shown.isEmpty())
        state.SetLabel(asked.texts().first().toStdString());
    bench::reportMemory(state);
}
BENCHMARK(DaybookOfEveryTransactionIsQuestionedFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_dataFolder = bench::largeDataFolder();
    core::StartupValues& values = core::startupValues();
    values.setProgramFolder(g_dataFolder.left(g_dataFolder.lastIndexOf(QLatin1Char('/'))));
    values.company.name = QStringLiteral("Bench Ltd");
    platform::setScreenSizeForTests(platform::ScreenSize{1280, 1000});
    core::SystemFormats formats;
    formats.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    core::setSystemFormats(formats);
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    platform::RecordingMessageService messages;  // a message would be a failure; it is counted
    platform::ScopedMessageService scope(messages);
    addGroupsOnce();

    const QString monthNotes =
        QStringLiteral("SELECT \"Date\", Note, \"Group\", \"Sum\" FROM Notes WHERE \"Date\" BETWEEN %1 AND %2 "
                       "ORDER BY \"Date\"")
            .arg(AMonth.from.dayNumber())
            .arg(AMonth.to.dayNumber());
    const double monthMs = bench::shellMilliseconds(g_dataFolder, QStringLiteral("Notes"), monthNotes, {}, false);

    const double countMs = bench::shellMilliseconds(
        g_dataFolder, QStringLiteral("Notes"),
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT \"Date\") FROM Notes WHERE \"Date\" BETWEEN %1 AND %2")
            .arg(FirstDay)
            .arg(FirstDay + 5000),
        {}, false);

    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    bench::runWithFloors(
        {{"DayLedgerOfAMonth/Daybook", QStringLiteral("the month's transactions"), monthMs, 0},
         {"DayLedgerOfAMonth/Ledger", QStringLiteral("the month's transactions"), monthMs, 0},
         {"DaybookOfEveryTransactionIsQuestionedFirst", QStringLiteral("the count of rows and days"), countMs, 0}},
        &reporter);
    const auto perPage = [&reporter](const char* name, int pages) {
        auto found = reporter.times.lower_bound(name);
        return found != reporter.times.end() && found->first.rfind(name, 0) == 0 && pages > 0 ? found->second / pages
                                                                                              : 0.0;
    };
    const double daybook = perPage("DayLedgerOfAMonth/Daybook", g_pages[TfmDayLedger::Daybook]);
    const double ledger = perPage("DayLedgerOfAMonth/Ledger", g_pages[TfmDayLedger::Ledger]);
    if (daybook > 0 && ledger > 0)
        std::printf(
            "Daybook against the ledger, per page: %.3f ms / %.3f ms = %.2f (target <= 1.20); %.0f and %.0f pages/s "
            "(target >= 600)\n",
            daybook, ledger, daybook / ledger, 1000 / daybook, 1000 / ledger);
    benchmark::Shutdown();
    if (!messages.shown.isEmpty())
        std::fprintf(stderr, "Messages shown: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    return messages.shown.isEmpty() ? 0 : 1;
}
