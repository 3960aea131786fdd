// The customer register and the customer search over the generated data folder of
// 1,000,000 customers (see LargeData.h), as the user sees them: real windows, offscreen.
//
//   build/release/bench/bench_registers [--benchmark_filter=...]
//
// Targets: the register opened with its first rows painted <= 200 ms; a keystroke in the
// search box, the grid moved to the match and painted, <= 5 ms; resident memory <= 150 MB.
// Nothing is written: the windows are released without their closing steps, but for the
// one benchmark of closing, which finds nothing to store or remove in the generated folder.

#include "LargeData.h"
#include "Memory.h"
#include "ShellFloor.h"

#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "registers/CustGet.h"
#include "registers/CustReg.h"
#include "registers/IncrementalSearch.h"
#include "registers/SalesStatistics.h"
#include "widgets/DbGrid.h"
#include "widgets/PositionBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Companies begin with eight capital hex digits; the user types in small letters.
QString randomPrefix(QRandomGenerator& random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QString::number(random.bounded(16), 16);
    return text;
}

void paint() { QApplication::processEvents(); }

void OpenTheCustomerRegister(benchmark::State& state)
{
    for (auto _ : state) {
        auto reg = std::make_unique<TfmCustreg>();
        reg->show();
        paint();
        state.PauseTiming();
        reg.reset();
        state.ResumeTiming();
    }
    bench::reportMemory(state);
}
BENCHMARK(OpenTheCustomerRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing runs the closing steps: the current customer is stored and customers without
// company and reference are removed (the generated ones all have a company: nothing changes).
void CloseTheCustomerRegister(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto reg = std::make_unique<TfmCustreg>();
        reg->show();
        paint();
        state.ResumeTiming();
        reg->close();
        state.PauseTiming();
        reg.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CloseTheCustomerRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(5));

// Page Down in the register's grid: the cursor and the edit panel follow.
void ScrollTheRegisterByPages(benchmark::State& state)
{
    TfmCustreg reg;
    reg.show();
    paint();
    reg.gdCustreg->setFocus();
    int pages = 0;
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(reg.gdCustreg, &down);
        paint();
        ++pages;
    }
    state.counters["rows_listed"] = reg.gdCustreg->model()->rowCount();
    bench::reportMemory(state);
}
BENCHMARK(ScrollTheRegisterByPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(200));

// The wheel over the register's grid, five notches at a time: the rows scroll past the
// window's edges, which are read again around the rows shown.
void WheelThroughTheRegister(benchmark::State& state)
{
    TfmCustreg reg;
    reg.show();
    paint();
    QWidget* rows = reg.gdCustreg->viewport();
    for (auto _ : state) {
        QWheelEvent wheel(QPointF(20, 20), rows->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120 * 5),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows, &wheel);
        paint();
    }
    state.counters["rows_listed"] = reg.gdCustreg->model()->rowCount();
    bench::reportMemory(state);
}
BENCHMARK(WheelThroughTheRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(200));

// Dragging the register's position bar to a random place and letting go: the cursor, the
// grid and the edit panel go there.
void DragThePositionBarInTheRegister(benchmark::State& state)
{
    TfmCustreg reg;
    reg.show();
    paint();
    widgets::PositionBar* bar = reg.gdCustreg->positionBar();
    if (!bar) {
        state.SkipWithError("the register lists every customer");
        return;
    }
    QRandomGenerator random(43);
    for (auto _ : state) {
        bar->setSliderDown(true);
        bar->setSliderPosition(random.bounded(widgets::PositionBar::Steps + 1));
        bar->setSliderDown(false);
        paint();
    }
    state.counters["rows_listed"] = reg.gdCustreg->model()->rowCount();
    bench::reportMemory(state);
}
BENCHMARK(DragThePositionBarInTheRegister)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(50));

// The search dialog opened until it takes keys: shown, activated and painted, every event
// that opening posts handled (target <= 200 ms).
void OpenTheSearchDialogUntilItTakesKeys(benchmark::State& state)
{
    for (auto _ : state) {
        auto get = std::make_unique<TfmCustGet>();
        get->show();
        get->activateWindow();
        paint();
        paint();
        state.PauseTiming();
        get->close();
        get.reset();
        state.ResumeTiming();
    }
    bench::reportMemory(state);
}
BENCHMARK(OpenTheSearchDialogUntilItTakesKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(10));

// The first keystroke after the search dialog has opened: the match may lie anywhere in
// the million.
void FirstKeystrokeInTheSearchBox(benchmark::State& state)
{
    QRandomGenerator random(17);
    QElapsedTimer timer;
    qint64 searchNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto get = std::make_unique<TfmCustGet>();
        get->show();
        paint();
        paint();  // as the dialog stands once opened (see the benchmark above)
        const QString text = randomPrefix(random, 3);
        state.ResumeTiming();
        timer.start();
        get->edSearch->setText(text);
        searchNs += timer.nsecsElapsed();
        paint();
        state.PauseTiming();
        get->close();
        get.reset();
        state.ResumeTiming();
    }
    state.counters["search_ms"] = double(searchNs) / 1e6 / double(state.iterations());
    bench::reportMemory(state);
}
BENCHMARK(FirstKeystrokeInTheSearchBox)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(100));

// A random company or customer number (numbers are seven digits with leading zeros).
QString randomKey(QRandomGenerator& random, const char* order)
{
    return qstrcmp(order, "Cust. no") == 0
        ? QString::number(1 + random.bounded(1000000)).rightJustified(7, QLatin1Char('0'))
        : randomPrefix(random, 8);
}

// Typing the beginning of a random key, one keystroke at a time, then clearing the box,
// again and again in one dialog.
void TypingInTheSearchBox(benchmark::State& state, const char* order)
{
    TfmCustGet get;
    get.show();
    paint();
    get.gdCustGetTitleClick(QLatin1String(order));
    QRandomGenerator random(23);
    QString key;
    int typed = 0;
    QElapsedTimer timer;
    qint64 searchNs = 0;
    for (auto _ : state) {
        if (typed == 0 || typed == 5) {
            state.PauseTiming();
            key = randomKey(random, order);
            typed = 0;
            get.edSearch->clear();
            paint();
            state.ResumeTiming();
        }
        timer.start();
        get.edSearch->setText(key.left(++typed));
        searchNs += timer.nsecsElapsed();
        paint();
    }
    // What a keystroke spends before painting: the seek and the grid's rows read anew.
    state.counters["search_ms"] = double(searchNs) / 1e6 / double(state.iterations());
    state.counters["rows_listed"] = get.gdCustGet->model()->rowCount();
    get.close();
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(TypingInTheSearchBox, Company, "Company")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(200));
BENCHMARK_CAPTURE(TypingInTheSearchBox, CustNo, "Cust. no")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(200));

// The search alone, without a grid: the seek each keystroke makes in the index of the
// order, for a random prefix of one to four letters.
void SeekWithoutTheGrid(benchmark::State& state, const char* order)
{
    auto session = bench::sessionWithPasswords(core::startupValues().dataFolder, QStringLiteral("sSeek"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QLatin1String(order));
    customers.open();
    registers::IncrementalSearch search(customers);
    QRandomGenerator random(29);
    int found = 0;
    for (auto _ : state) {
        const int length = 1 + random.bounded(4);
        const QString text = randomKey(random, order).left(qstrcmp(order, "Cust. no") == 0 ? length + 2 : length);
        found += search.find(QLatin1String(order), text) ? 1 : 0;
    }
    state.counters["found_share"] = double(found) / double(state.iterations());
    search.release();
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(SeekWithoutTheGrid, Company, "Company")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SeekWithoutTheGrid, CustNo, "Cust. no")->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing a text with letters the index does not fold ("ä", "Ö", "é"), one keystroke at a
// time: each is tried in its cases as index seeks, the found spelling kept for the next.
void TypingLettersBeyondAToZ(benchmark::State& state, const char* order)
{
    auto session = bench::sessionWithPasswords(core::startupValues().dataFolder, QStringLiteral("sSeek"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QLatin1String(order));
    customers.open();
    registers::IncrementalSearch search(customers);
    QRandomGenerator random(31);
    const QString accented = QStringLiteral("äÖé");
    QString text;
    int typed = 0;
    int seeks = 0;
    for (auto _ : state) {
        if (typed == 0 || typed == 5) {
            text = randomKey(random, order).left(2) + accented.at(random.bounded(3)) + randomPrefix(random, 3);
            typed = 0;
        }
        search.find(QLatin1String(order), text.left(++typed));
        seeks += search.seeks();
    }
    state.counters["seeks_per_keystroke"] = double(seeks) / double(state.iterations());
    search.release();
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(TypingLettersBeyondAToZ, Company, "Company")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TypingLettersBeyondAToZ, CustNo, "Cust. no")->Unit(benchmark::kMillisecond)->UseRealTime();

// "Reset statistics" of every customer: one UPDATE with progress, rolled back after each
// run so that the generated folder stays as it was (target <= 10 s at 1M).
void ResetTheSalesStatistics(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(core::startupValues().dataFolder, QStringLiteral("sReset"));
    std::vector<data::Session::Attachment> attached;  // before the transactions, as they need
    session->attachForQuery(QStringLiteral("Customers"), attached);
    for (auto _ : state) {
        data::Session::Transaction tx(*session);
        if (!registers::resetSalesStatistics(*session, registers::SalesRegister::Customers))
            state.SkipWithError("the reset was cancelled");
        tx.rollback();
    }
    bench::reportMemory(state);
}
BENCHMARK(ResetTheSalesStatistics)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(2));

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

    // The first open in a process derives the table's key (PBKDF2); it is not the window's.
    {
        auto session = bench::sessionWithPasswords(dataFolder, QStringLiteral("sCold"));
        data::Table customers(*session, QStringLiteral("Customers"));
        customers.open();
    }

    // A keystroke's floor: the shell's seek to a company and its first screen of rows.
    const double seekMs = bench::shellMilliseconds(
        dataFolder, QStringLiteral("Customers"),
        QStringLiteral("SELECT \"Cust. no\", Company, Reference, Note FROM Customers WHERE "
                       "Company >= '8A3' COLLATE NOCASE ORDER BY Company COLLATE NOCASE LIMIT 40"));

    // The reset's floor: the same UPDATE by the shell with the same page cache, rolled back.
    const double resetMs = bench::shellMilliseconds(
        dataFolder, QStringLiteral("Customers"),
        QStringLiteral("PRAGMA cache_size = -262144; BEGIN; UPDATE Customers SET \"Total sales\" = "
                       "COALESCE(\"Total sales\", 0) + COALESCE(\"Periods sales\", 0), \"Periods sales\" = 0, "
                       "Registered = COALESCE(Registered, 46000); ROLLBACK"));

    benchmark::Initialize(&argc, argv);
    bench::runWithFloors({
        {"ResetTheSalesStatistics", QStringLiteral("the same UPDATE, rolled back"), resetMs, 0},
        {"FirstKeystrokeInTheSearchBox", QStringLiteral("a seek and 40 rows"), seekMs, 0},
        {"TypingInTheSearchBox/Company", QStringLiteral("a seek and 40 rows"), seekMs, 0},
        {"TypingInTheSearchBox/CustNo", QStringLiteral("a seek and 40 rows"), seekMs, 0},
        {"SeekWithoutTheGrid/Company", QStringLiteral("a seek and 40 rows"), seekMs, 0},
    });
    benchmark::Shutdown();
    if (!messages.shown.isEmpty())
        std::fprintf(stderr, "Messages shown: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    return messages.shown.isEmpty() ? 0 : 1;
}
