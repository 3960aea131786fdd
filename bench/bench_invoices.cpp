// The invoice windows over the generated data folder of 1,000,000 invoices with 2,000,000
// rows and 1,000,000 customers (see LargeData.h), as the user meets them: each window
// created, shown and painted, offscreen. Windows are released without their closing steps:
// nothing is written.
//
//   build/release/bench/bench_invoices [--benchmark_filter=...]

#include "LargeData.h"
#include "Memory.h"

#include "core/StartupValues.h"
#include "data/Table.h"
#include "invoicing/GetInv.h"
#include "invoicing/InvRegister.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "receivables/Expected.h"
#include "receivables/RegPayments.h"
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
BENCHMARK_TEMPLATE(OpenTheWindow, TfmInvRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(OpenTheWindow, TfmGetInv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(OpenTheWindow, TfmRegpayments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(OpenTheWindow, TfmReminders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(OpenTheWindow, TfmExpected)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (dialogs > 0)
        std::fprintf(stderr, "Dialogs answered with Cancel: %d\n", dialogs);
    if (!messages.shown.isEmpty())
        std::fprintf(stderr, "Messages shown: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    return messages.shown.isEmpty() ? 0 : 1;
}
