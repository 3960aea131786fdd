// The table engine on a large data folder: 1,000,000 customers in the encrypted
// "Customers", 1,000,000 invoice heads, 2,000,000 invoice rows, 1,000,000 transactions.
//
//   build/release/bench/bench_data [--benchmark_filter=...]
//
// The folder is generated on the first run (a few minutes) below $ZOVIDU_BENCH_DIR or
// /tmp/zovidu-bench and reused afterwards. Targets: cursor on "Company" + first 50 rows
// <= 200 ms; partial case-insensitive locate <= 5 ms; resident memory <= 150 MB; 100,000
// appended rows in one transaction <= 3 s; SUM("Total") over 1,000,000 heads <= 2x the
// sqlcipher shell; the four encrypted tables of a window opened <= 50 ms.

#include "LargeData.h"
#include "Memory.h"
#include "ShellFloor.h"

#include "data/Query.h"
#include "data/Table.h"
#include "data/TableModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

QString g_dataFolder;

// 100,000 rows appended; a thousand on a quick run.
int appendedRows() { return bench::quickRun() ? 1000 : 100000; }

void OpenCompanyOrderAndReadFirst50(benchmark::State& state)
{
    for (auto _ : state) {
        auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
        data::Table customers(*session, QStringLiteral("Customers"));
        customers.setIndexName(QStringLiteral("Company"));
        customers.open();
        for (int i = 0; i < 50 && !customers.eof(); ++i) {
            benchmark::DoNotOptimize(customers.fieldByName("Company").asString());
            benchmark::DoNotOptimize(customers.fieldByName("Periods sales").asMoney());
            customers.next();
        }
    }
    bench::reportMemory(state);
}
BENCHMARK(OpenCompanyOrderAndReadFirst50)->Unit(benchmark::kMillisecond)->UseRealTime();

void LocatePartialCaseInsensitive(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    QRandomGenerator random(17);
    int found = 0;
    for (auto _ : state) {
        // A random hex prefix in the other case than stored: "3fa0" for "3FA0...".
        const QString prefix =
            QString::number(random.bounded(0x10000), 16).rightJustified(4, QLatin1Char('0')).toLower();
        found += customers.locate({QStringLiteral("Company")}, {data::Value(prefix)}, {true, true}) ? 1 : 0;
    }
    state.counters["found_share"] = double(found) / double(state.iterations());
    bench::reportMemory(state);
}
BENCHMARK(LocatePartialCaseInsensitive)->Unit(benchmark::kMillisecond)->UseRealTime();

void WalkTenThousandRowsInCompanyOrder(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    for (auto _ : state) {
        customers.first();
        for (int i = 0; i < 10000 && !customers.eof(); ++i) {
            benchmark::DoNotOptimize(customers.fieldByName("Company").asString());
            customers.next();
        }
    }
    bench::reportMemory(state);
}
BENCHMARK(WalkTenThousandRowsInCompanyOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

void GridOverAMillionCustomersShowsItsFirstPage(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    for (auto _ : state) {
        data::TableModel model(customers);
        model.setColumns({{QStringLiteral("Cust. no"), QStringLiteral("Cust. no")},
                          {QStringLiteral("Company"), QStringLiteral("Company")},
                          {QStringLiteral("Reference"), QStringLiteral("Reference")},
                          {QStringLiteral("City"), QStringLiteral("City")}});
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 4; ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    bench::reportMemory(state);
}
BENCHMARK(GridOverAMillionCustomersShowsItsFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid follows a locate from the first customer to one in the middle of the order. A
// grid's model holds a window of rows around the cursor (256 rows, as DbGrid's); the model
// that lists every row from the first (window 0) is kept for comparison: it lists the
// bookmarks of the half million customers up to the one found.
void GridFollowsALocateToTheMiddle(benchmark::State& state, int windowRows)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        customers.first();
        auto model = std::make_unique<data::TableModel>(customers);
        model->setWindowRows(windowRows);
        state.ResumeTiming();
        customers.locate({QStringLiteral("Company")}, {data::Value(QStringLiteral("8"))}, {true, true});
        benchmark::DoNotOptimize(model->rowOfCurrent());
        state.PauseTiming();
        listed = model->rowCount();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows_listed"] = listed;
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(GridFollowsALocateToTheMiddle, Window, 256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GridFollowsALocateToTheMiddle, WholeList, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

// A grid's window follows the cursor to random customers: the window is read again around
// each one.
void GridWindowFollowsRandomJumps(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    data::TableModel model(customers);
    model.setWindowRows(256);
    QRandomGenerator random(31);
    for (auto _ : state) {
        const QString prefix = QString::number(random.bounded(0x10000), 16).rightJustified(4, QLatin1Char('0'));
        customers.locate({QStringLiteral("Company")}, {data::Value(prefix)}, {true, true});
        benchmark::DoNotOptimize(model.rowOfCurrent());
    }
    state.counters["rows_listed"] = model.rowCount();
    bench::reportMemory(state);
}
BENCHMARK(GridWindowFollowsRandomJumps)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a position bar asks of the cursor: the estimated place of a row, and a move to about
// a place (a drag), in the Company order (texts) and the primary order (numbers as texts).
void EstimateAndGotoPosition(benchmark::State& state, const char* index)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QLatin1String(index));
    customers.open();
    QRandomGenerator random(37);
    for (auto _ : state) {
        customers.gotoPosition(random.generateDouble());
        benchmark::DoNotOptimize(customers.estimatedPosition(customers.bookmark()));
    }
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(EstimateAndGotoPosition, Company, "Company")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(EstimateAndGotoPosition, CustNo, "")->Unit(benchmark::kMillisecond)->UseRealTime();

// How near a drag lands to the place asked for: the row's number counted (slow) against the
// place, the largest difference over a few random drags, as a share of all rows.
void GotoPositionAgainstTheRowNumber(benchmark::State& state, const char* index)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QLatin1String(index));
    customers.open();
    const double rows = customers.recordCount();
    QRandomGenerator random(41);
    double worst = 0;
    for (auto _ : state) {
        const double place = random.generateDouble();
        customers.gotoPosition(place);
        worst = std::max(worst, std::abs((customers.recNo() - 1) / (rows - 1) - place));
    }
    state.counters["worst_share_off"] = worst;
}
BENCHMARK_CAPTURE(GotoPositionAgainstTheRowNumber, Company, "Company")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(10));
BENCHMARK_CAPTURE(GotoPositionAgainstTheRowNumber, CustNo, "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(10));

void Append100000CustomersInOneTransaction(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));
    customers.setIndexName(QStringLiteral("Company"));
    customers.open();
    QRandomGenerator random(99);
    for (auto _ : state) {
        data::Session::Transaction tx(*session);
        for (int i = 0; i < appendedRows(); ++i) {
            customers.append();
            customers.fieldByName("Cust. no").setString(QStringLiteral("N%1").arg(i, 7, 10, QLatin1Char('0')));
            customers.fieldByName("Company").setString(
                QStringLiteral("%1 New Ltd").arg(random.generate(), 8, 16, QLatin1Char('0')));
            customers.fieldByName("City").setString(QStringLiteral("Newtown"));
            customers.fieldByName("Periods sales").setMoney(core::Money::fromCents(random.bounded(1000000)));
            customers.fieldByName("Registered").setDate(core::Date::fromYmd(2004, 5, 17));
            customers.post();
        }
        tx.commit();
        state.PauseTiming();
        data::Query undo(*session);
        undo.setSql(QStringLiteral("DELETE FROM Customers WHERE \"Cust. no\" >= 'N'"));
        undo.execute();
        state.ResumeTiming();
    }
    bench::reportMemory(state);
}
BENCHMARK(Append100000CustomersInOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

// The engine's own floor for comparison: the same 100,000 rows by one INSERT ... SELECT.
void Insert100000CustomersByOneStatement(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    data::Table customers(*session, QStringLiteral("Customers"));  // open before the transactions
    customers.open();
    for (auto _ : state) {
        data::Session::Transaction tx(*session);
        data::Query insert(*session);
        insert.setSql(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Customers (\"Cust. no\", Company, City, \"Periods sales\", Registered) "
                           "SELECT printf('N%07d', i), hex(randomblob(4)) || ' New Ltd', 'Newtown', abs(random()) % "
                           "1000000, 38123 FROM n")
                .arg(appendedRows()));
        insert.execute();
        tx.commit();
        state.PauseTiming();
        data::Query undo(*session);
        undo.setSql(QStringLiteral("DELETE FROM Customers WHERE \"Cust. no\" >= 'N'"));
        undo.execute();
        state.ResumeTiming();
    }
}
BENCHMARK(Insert100000CustomersByOneStatement)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

void SumTotalOverAllInvoiceHeads(benchmark::State& state)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    for (auto _ : state) {
        data::Query q(*session);
        q.setSql(QStringLiteral("SELECT SUM(\"Total\") FROM IHead"));
        q.open();
        benchmark::DoNotOptimize(q.field(0).asMoney());
    }
    bench::reportMemory(state);
}
BENCHMARK(SumTotalOverAllInvoiceHeads)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenTheFourEncryptedTablesOfAWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
        data::Table customers(*session, QStringLiteral("Customers")), products(*session, QStringLiteral("Products")),
            heads(*session, QStringLiteral("IHead")), rows(*session, QStringLiteral("IRow"));
        heads.setIndexName(QStringLiteral("Invoice no"));
        rows.setIndexName(QStringLiteral("ID"));
        rows.setMaster(heads, QStringLiteral("ID"), QStringLiteral("ID"));
        customers.setIndexName(QStringLiteral("Cust. no"));
        for (data::Table* t : {&customers, &products, &heads, &rows})
            t->open();
    }
    bench::reportMemory(state);
}
BENCHMARK(OpenTheFourEncryptedTablesOfAWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The receivables windows' lists and sums at the engine level. The overdue list of the
// reminders window: its first screen of rows, and every row read (as scrolling to the end
// or printing does).
const QString OverdueListSql = QStringLiteral(
    "SELECT i.\"Invoice no\", i.\"Invoice date\", i.Customer, i.Total, i.Rest, i.Due, r.\"Date 1\", r.\"Date 2\", "
    "r.\"Date 3\" FROM IHEAD i LEFT OUTER JOIN REMINDERS r ON (i.\"Invoice no\" = r.Source) "
    "WHERE i.Document = 'Invoice' AND ((i.Paid IS NULL) OR (i.Rest > 0)) AND (i.\"Invoice no\" IS NOT NULL) "
    "AND ((i.Archived IS NULL) OR (i.Archived = 0)) AND (i.Due < 99999) AND ((i.Reminder < 4) OR (i.Reminder IS NULL)) "
    "AND (UPPER(i.Customer) NOT LIKE 'STANDARD%') ORDER BY i.Due");

void OverdueList(benchmark::State& state, bool whole)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    int rows = 0;
    for (auto _ : state) {
        data::Query q(*session);
        q.setStreamed(true);
        q.setSql(OverdueListSql);
        q.open();
        if (whole) {
            rows = q.recordCount();
        } else {
            for (rows = 0; rows < 40 && !q.eof(); ++rows, q.next())
                benchmark::DoNotOptimize(q.fieldByName("Customer").asString());
        }
    }
    state.counters["rows"] = rows;
    bench::reportMemory(state);
}
BENCHMARK_CAPTURE(OverdueList, FirstScreen, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));
BENCHMARK_CAPTURE(OverdueList, EveryRow, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(2));

// Expected payments: the two sums it used to run one after the other, and the one pass.
const QString ExpectedWhere = QStringLiteral(
    " FROM IHead WHERE ((Archived = 0) OR (Archived IS NULL)) AND (Printed = 1) AND (Document = 'Invoice')");

void ExpectedPayments(benchmark::State& state, bool onePass)
{
    auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sBench"));
    for (auto _ : state) {
        data::Query q(*session);
        if (onePass) {
            q.setSql(QStringLiteral("SELECT SUM(CASE WHEN Rest IS NULL THEN Total END), SUM(Rest)") + ExpectedWhere);
            q.open();
            benchmark::DoNotOptimize(q.field(0).asMoney() + q.field(1).asMoney());
        } else {
            q.setSql(QStringLiteral("SELECT SUM(Total)") + ExpectedWhere + QStringLiteral(" AND (Rest IS NULL)"));
            q.open();
            const core::Money unpaid = q.field(0).asMoney();
            q.setSql(QStringLiteral("SELECT SUM(Rest)") + ExpectedWhere);
            q.open();
            benchmark::DoNotOptimize(unpaid + q.field(0).asMoney());
        }
    }
}
BENCHMARK_CAPTURE(ExpectedPayments, TwoSums, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));
BENCHMARK_CAPTURE(ExpectedPayments, OnePass, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

// The same statement run by the sqlcipher shell on the same file: its own timer, after a
// first statement has derived the key.
double shellSumMilliseconds()
{
    const QString password = data::tablePassword(g_dataFolder, QStringLiteral("IHead"));
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {g_dataFolder + QStringLiteral("/IHead.db")});
        shell.write(QStringLiteral("PRAGMA key='%1';\nSELECT count(*) FROM sqlite_master;\n.timer on\n"
                                   "SELECT SUM(\"Total\") FROM IHead;\n")
                        .arg(password)
                        .toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(120000);
        const QString out = QString::fromUtf8(shell.readAll());
        const auto m = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
        if (m.hasMatch())
            best = std::min(best, m.captured(1).toDouble() * 1000.0);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_dataFolder = bench::largeDataFolder();

    // The first open in a process derives the four keys (PBKDF2, 64000 iterations each).
    QElapsedTimer cold;
    cold.start();
    {
        auto session = bench::sessionWithPasswords(g_dataFolder, QStringLiteral("sCold"));
        data::Table customers(*session, QStringLiteral("Customers")), products(*session, QStringLiteral("Products")),
            heads(*session, QStringLiteral("IHead")), rows(*session, QStringLiteral("IRow"));
        for (data::Table* t : {&customers, &products, &heads, &rows})
            t->open();
    }
    std::printf("First open of the four encrypted tables in a process (keys derived): %.1f ms\n",
                double(cold.nsecsElapsed()) / 1e6);
    const double sumMs = shellSumMilliseconds();
    std::printf("sqlcipher shell, SELECT SUM(\"Total\") FROM IHead (best of 3): %.1f ms\n", sumMs);
    std::fflush(stdout);
    // The appends against the same rows inserted by the shell in one statement, with the
    // page cache a session gives a table while a transaction is open (64 MiB): with the
    // shell's default of 2 MiB, the index pages spill to the journal and the floor measures
    // the disk more than the engine.
    const double insertMs = bench::shellMilliseconds(
        g_dataFolder, QStringLiteral("Customers"),
        QStringLiteral(
            "PRAGMA cache_size = -65536; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
            "< %1) "
            "INSERT INTO Customers (\"Cust. no\", Company, City, \"Periods sales\", Registered) "
            "SELECT printf('N%07d', i), hex(randomblob(4)) || ' New Ltd', 'Newtown', abs(random()) % 1000000, 38123 "
            "FROM n; ROLLBACK")
            .arg(appendedRows()));

    const double overdueMs =
        bench::shellMilliseconds(g_dataFolder, QStringLiteral("IHead"), OverdueListSql, {QStringLiteral("REMINDERS")});
    const double expectedMs = bench::shellMilliseconds(
        g_dataFolder, QStringLiteral("IHead"),
        QStringLiteral("SELECT SUM(CASE WHEN Rest IS NULL THEN Total END), SUM(Rest)") + ExpectedWhere);

    benchmark::Initialize(&argc, argv);
    bench::runWithFloors({
        {"OverdueList/FirstScreen", QStringLiteral("the overdue list, every row"), overdueMs, 0},
        {"OverdueList/EveryRow", QStringLiteral("the overdue list, every row"), overdueMs, 0},
        {"ExpectedPayments/TwoSums", QStringLiteral("both sums in one pass"), expectedMs, 0},
        {"ExpectedPayments/OnePass", QStringLiteral("both sums in one pass"), expectedMs, 1.2},
        {"SumTotalOverAllInvoiceHeads", QStringLiteral("SUM(Total) over the heads"), sumMs, 2},
        {"Append100000CustomersInOneTransaction", QStringLiteral("the same rows by one INSERT, rolled back"), insertMs,
         0},
    });
    benchmark::Shutdown();
    std::printf("Resident memory at the end: %.1f MB (peak %.1f MB)\n", bench::residentMegabytes("VmRSS:"),
                bench::residentMegabytes("VmHWM:"));
    return 0;
}
