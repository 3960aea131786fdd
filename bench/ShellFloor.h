#pragma once

// The floor a benchmark is measured against: the same SQL run by the sqlcipher shell on the
// same files, in the same run, and the ratios of the benchmarks' times to their floors,
// printed after the benchmarks have run.

#include "data/KeyFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The best of three runs of `sql` by the shell on the table `table` of the data folder, in
// milliseconds (its own timer, after a first statement has derived the key of an encrypted
// table; output discarded). `attach` names plain tables of the folder the SQL also reads.
inline double shellMilliseconds(const QString& dataFolder, const QString& table, const QString& sql,
                                const QStringList& attach = {}, bool encrypted = true)
{
    const QString password = encrypted ? data::tablePassword(dataFolder, table) : QString();
    QString script = QStringLiteral("PRAGMA key='%1';\nSELECT count(*) FROM sqlite_master;\n").arg(password);
    for (const QString& plain : attach)
        script += QStringLiteral("ATTACH DATABASE '%1/%2.db' AS \"%2\" KEY '';\n").arg(dataFolder, plain);
    script += QStringLiteral(".output /dev/null\n.timer on\n%1;\n").arg(sql);
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {dataFolder + QStringLiteral("/") + table + QStringLiteral(".db")});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(600000);
        const QString out = QString::fromUtf8(shell.readAll());
        const auto m = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
        if (m.hasMatch())
            best = std::min(best, m.captured(1).toDouble() * 1000.0);
        else
            std::fprintf(stderr, "sqlcipher shell gave no time: %s\n", qPrintable(out.left(300)));
    }
    return best;
}

// Keeps the real time of each benchmark run (per iteration, in ms) as it prints them.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(OO_Tabular) { }  // plain text: the output goes to logs
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime()
                    * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                    / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

struct Floor {
    std::string benchmark;  // the name as the reporter prints it, without its suffixes
    QString what;           // what the shell ran
    double shellMs;
    double target;  // the ratio aimed at; 0: none
};

// Runs the benchmarks chosen on the command line, then prints each one's ratio to its floor.
inline void runWithFloors(const std::vector<Floor>& floors, TimesReporter* given = nullptr)
{
    TimesReporter own;
    TimesReporter& reporter = given ? *given : own;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-58s %10s %10s %8s %8s\n", "Benchmark against its sqlcipher shell floor", "ms", "shell ms", "ratio",
                "target");
    for (const Floor& f : floors) {
        // The reporter's names carry suffixes ("/iterations:5/real_time").
        auto found = reporter.times.lower_bound(f.benchmark);
        if (found == reporter.times.end() || found->first.rfind(f.benchmark, 0) != 0)
            continue;
        const double ratio = f.shellMs > 0 ? found->second / f.shellMs : 0;
        std::printf("%-58s %10.1f %10.1f %8.2f %8s   (%s)\n", f.benchmark.c_str(), found->second, f.shellMs, ratio,
                    f.target > 0 ? qPrintable(QString::number(f.target, 'f', 2)) : "-", qPrintable(f.what));
    }
    std::fflush(stdout);
}

}  // namespace bench
