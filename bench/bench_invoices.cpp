// The invoice windows over the generated data folder of 1,000,000 invoices with 2,000,000
// rows and 1,000,000 customers (see LargeData.h), as the user meets them: each window
// created, shown and painted, offscreen. Windows are released without their closing steps:
// nothing is written. Targets: the reminders window shows its first rows <= 0.5 s and holds
// the whole overdue list in <= 150 MB; expected payments counted <= 1.2x the shell's one pass.
//
//   build/release/bench/bench_invoices [--benchmark_filter=...]

#include "LargeData.h"
#include "Memory.h"
#include "ShellFloor.h"

#include "core/StartupValues.h"
#include "data/Table.h"
#include "invoicing/GetInv.h"
#include "invoicing/InvRegister.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "receivables/Expected.h"
#include "receivables/RegPayments.h"
#include "receivables/ReminderRules.h"
#include "receivables/Reminders.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

template <typename Window>
void OpenTheWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<Window>();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    bench::reportMemory(state);
}
BENCHMARK_TEMPLATE(OpenTheWindow, TfmInvRegister)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));
BENCHMARK_TEMPLATE(OpenTheWindow, TfmGetInv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));
BENCHMARK_TEMPLATE(OpenTheWindow, TfmRegpayments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));
BENCHMARK_TEMPLATE(OpenTheWindow, TfmReminders)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));
BENCHMARK_TEMPLATE(OpenTheWindow, TfmExpected)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

// The reminders window opened and the whole overdue list read, as scrolling to its end does.
void ReadTheWholeOverdueList(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        TfmReminders window;
        window.show();
        QApplication::processEvents();
        rows = window.overdueList().recordCount();
    }
    state.counters["rows"] = rows;
    bench::reportMemory(state);
}
BENCHMARK(ReadTheWholeOverdueList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

// The count that expected payments makes on opening and after a change.
void CountTheExpectedPayments(benchmark::State& state)
{
    TfmExpected window;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.ExpectedAmount());
    bench::reportMemory(state);
}
BENCHMARK(CountTheExpectedPayments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(5));

// The SQL of the overdue list with its parameters written in, for the shell.
QString overdueListForTheShell()
{
    return receivables::overdueListSql(QStringLiteral("i.Due"), true)
        .join(QLatin1Char('\n'))
        .replace(QStringLiteral(":Nolldatum"), QStringLiteral("0"))
        .replace(QStringLiteral(":LIMIT"), QString::number(core::Date::today().dayNumber()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dataFolder = bench::largeDataFolder();
    core::StartupValues& values = core::startupValues();
    values.setProgramFolder(dataFolder.left(dataFolder.lastIndexOf(QLatin1Char('/'))));
    platform::setScreenSizeForTests(platform::ScreenSize{1280, 1000});
    platform::RecordingMessageService messages;  // a message would be a failure; it is counted
    platform::ScopedMessageService scope(messages);
    int dialogs = 0;  // a window that asks something first is counted and answered with Cancel
    platform::ScopedModalHandler modal([&dialogs](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    {
        // The first open in a process derives the tables' keys (PBKDF2); it is not the windows'.
        auto session = bench::sessionWithPasswords(dataFolder, QStringLiteral("sCold"));
        for (const char* name : {"Customers", "IHead", "IRow"}) {
            data::Table t(*session, QLatin1String(name));
            t.open();
        }
    }

    const QString overdue = overdueListForTheShell();
    const double overdueMs =
        bench::shellMilliseconds(dataFolder, QStringLiteral("IHead"), overdue, {QStringLiteral("REMINDERS")});
    // The first screen's floor: the same list's first 40 rows, as the window's grid shows them.
    const double overdueFirstMs = bench::shellMilliseconds(
        dataFolder, QStringLiteral("IHead"), overdue + QStringLiteral("\nLIMIT 40"), {QStringLiteral("REMINDERS")});
    const QString expected = QStringLiteral("SELECT SUM(CASE WHEN Rest IS NULL THEN Total END), SUM(Rest) FROM IHead "
                                            "WHERE ((Archived = 0) OR (Archived IS NULL)) "
                                            "AND (Printed = 1) AND (Document = 'Invoice')");
    const double expectedMs = bench::shellMilliseconds(dataFolder, QStringLiteral("IHead"), expected);

    benchmark::Initialize(&argc, argv);
    bench::runWithFloors({
        {"OpenTheWindow<TfmReminders>", QStringLiteral("the overdue list, every row"), overdueMs, 0},
        {"OpenTheWindow<TfmReminders>", QStringLiteral("the overdue list, its first 40 rows"), overdueFirstMs, 0},
        {"ReadTheWholeOverdueList", QStringLiteral("the overdue list, every row"), overdueMs, 0},
        {"OpenTheWindow<TfmExpected>", QStringLiteral("both sums in one pass"), expectedMs, 0},
        {"CountTheExpectedPayments", QStringLiteral("both sums in one pass"), expectedMs, 1.2},
    });
    benchmark::Shutdown();
    if (dialogs > 0)
        std::fprintf(stderr, "Dialogs answered with Cancel: %d\n", dialogs);
    if (!messages.shown.isEmpty())
        std::fprintf(stderr, "Messages shown: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    return messages.shown.isEmpty() ? 0 : 1;
}
