#pragma once

// The generator of large data folders for the benchmarks: a program folder made by the
// data-folder creator and filled with generated rows by single INSERT ... SELECT
// statements. A folder already generated with the same sizes is reused.

#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace bench {

// The rows of the generated folder: $ZOVIDU_BENCH_ROWS customers, invoice heads and
// transactions (1,000,000 when unset) and twice as many invoice rows. CI runs every
// benchmark once on a small folder so that none of them rots.
inline int benchRows()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZOVIDU_BENCH_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

// True when the folder is small: the benchmarks then run each case only a few times.
inline bool quickRun() { return benchRows() < 100000; }

// A fixed number of iterations, or 2 on a quick run.
inline int iterations(int wanted) { return quickRun() ? std::min(wanted, 2) : wanted; }

struct LargeDataSizes {
    int customers = benchRows();
    int invoiceHeads = benchRows();
    int invoiceRows = 2 * benchRows();
    int notes = benchRows();
};

inline std::unique_ptr<data::Session> sessionWithPasswords(const QString& dataFolder, const QString& name)
{
    auto s = std::make_unique<data::Session>(name, dataFolder);
    for (const char* t : {"Customers", "Products", "IHead", "IRow"})
        s->addTablePassword(QString::fromLatin1(t));
    return s;
}

// Returns the data folder of a generated program folder below `root`
// ($ZOVIDU_BENCH_DIR, else /tmp/zovidu-bench).
inline QString largeDataFolder(const LargeDataSizes& sizes = {})
{
    const QString root = qEnvironmentVariableIsSet("ZOVIDU_BENCH_DIR") ? qEnvironmentVariable("ZOVIDU_BENCH_DIR")
                                                                       : QStringLiteral("/tmp/zovidu-bench");
    const QString program = QStringLiteral("%1/c%2-h%3-r%4-n%5")
                                .arg(root)
                                .arg(sizes.customers)
                                .arg(sizes.invoiceHeads)
                                .arg(sizes.invoiceRows)
                                .arg(sizes.notes);
    const QString dataFolder = program + QStringLiteral("/Databases");
    const QString done = program + QStringLiteral("/generated");
    if (QFile::exists(done))
        return dataFolder;

    QDir(program).removeRecursively();
    QDir().mkpath(program);
    std::fprintf(stderr, "Generating %s ...\n", qPrintable(program));
    data::createDataFolder(program);
    auto session = sessionWithPasswords(dataFolder, QStringLiteral("sGenerator"));
    auto run = [&](const QString& sql) {
        data::Query q(*session);
        q.setSql(sql);
        q.execute();
    };
    for (const char* t : {"Customers", "IHead", "IRow", "Notes"}) {
        // Held open with a big page cache while it fills, so index inserts stay in memory.
        std::vector<data::Session::Attachment> keep;
        session->attachForQuery(QString::fromLatin1(t), keep);
        run(QStringLiteral("PRAGMA \"%1\".cache_size = -400000").arg(QString::fromLatin1(t)));
        data::Session::Transaction tx(*session);
        const QString n =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        if (qstrcmp(t, "Customers") == 0)
            run(n.arg(sizes.customers)
                + "INSERT INTO Customers (\"Cust. no\", Company, Reference, \"Address line 1\", City, Zip, \"Total "
                  "sales\", "
                  "\"Periods sales\", Registered) "
                  "SELECT printf('%07d', i), hex(randomblob(4)) || ' ' || substr('Trading Holding Services Partners', "
                  "1 + abs(random()) % 24, 8) || ' Ltd', 'Contact ' || (abs(random()) % 5000), i || ' Main Street', "
                  "'City ' || (i % 997), printf('%05d', i % 99999), abs(random()) % 100000000, abs(random()) % "
                  "10000000, "
                  "38000 + i % 2000 FROM n");
        else if (qstrcmp(t, "IHead") == 0)
            run(n.arg(sizes.invoiceHeads)
                + "INSERT INTO IHead (Document, \"Invoice no\", \"Invoice date\", Due, \"Customer no\", Customer, "
                  "Total, "
                  "Printed, Paid, Rest) "
                  "SELECT 'Invoice', printf('2004%07d', i), 38000 + i % 2000, 38030 + i % 2000, "
                  "printf('%07d', 1 + abs(random()) % 1000000), 'Customer ' || (i % 50000), abs(random()) % 100000000, "
                  "1, CASE WHEN i % 3 = 0 THEN NULL ELSE 38040 + i % 2000 END, "
                  "CASE WHEN i % 5 = 0 THEN abs(random()) % 1000000 ELSE NULL END FROM n");
        else if (qstrcmp(t, "IRow") == 0)
            run(n.arg(sizes.invoiceRows)
                + "INSERT INTO IRow (ID, Item, Code, Description, Qty, Unit, Price, Sum) "
                  "SELECT 1 + (i - 1) / 2, (i - 1) % 2 + 1, 'P' || (i % 5000), 'Product line ' || i, 1 + i % 7, 'pcs', "
                  "abs(random()) % 1000000, abs(random()) % 7000000 FROM n");
        else
            run(n.arg(sizes.notes)
                + "INSERT INTO Notes (Date, Note, \"Group\", Sum, IntraDay, Type) "
                  "SELECT 38000 + i / 500, 'Note ' || i, 1000 + i % 90, abs(random()) % 10000000, 1 + i % 500, "
                  "CASE WHEN i % 2 = 0 THEN 'I' ELSE 'E' END FROM n");
        tx.commit();
        std::fprintf(stderr, "  %s done\n", t);
    }
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return dataFolder;
}

}  // namespace bench
