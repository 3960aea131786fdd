#pragma once

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

// The process's memory as the kernel counts it, for the benchmarks' memory targets.
namespace bench {

// A "/proc/self/status" value in megabytes: "VmRSS:" now, "VmHWM:" the peak.
inline double residentMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

inline void reportMemory(benchmark::State& state)
{
    state.counters["rss_MB"] = residentMegabytes("VmRSS:");
    state.counters["peak_rss_MB"] = residentMegabytes("VmHWM:");
}

}  // namespace bench
