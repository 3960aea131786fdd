// All or nothing across a crash: a child process saves invoice heads with their rows and the
// customer's and product's statistics, one transaction per save, and is killed (SIGKILL) at
// random moments. After each kill every save must be whole or absent and every file sound.

#include "DataFixture.h"

#include "data/Query.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

using data::Table;
using data::Value;

namespace {

const char* const ChildVariable = "ZOVIDU_CRASH_CHILD";
// The child says when each of its first saves is committed, and is killed only after these: so
// every round adds saves, however slow the machine.
constexpr int SavesBeforeKill = 2;

// One save: a head whose total is its number of rows, the rows, and both statistics.
void save(data::Session& session, Table& heads, Table& rows, Table& customers, Table& products, int rowCount)
{
    data::Session::Transaction tx(session);
    ASSERT_TRUE(heads.append());
    heads.fieldByName("Document").setString("Invoice");
    heads.fieldByName("Total").setMoney(core::Money::fromUnits(rowCount));
    ASSERT_TRUE(heads.post());
    const qint64 id = heads.fieldByName("ID").asInt();
    for (int i = 0; i < rowCount; ++i) {
        ASSERT_TRUE(rows.append());
        rows.fieldByName("ID").setInt(id);
        rows.fieldByName("Item").setString(QString::number(i + 1));
        ASSERT_TRUE(rows.post());
    }
    for (Table* statistics : {&customers, &products}) {
        statistics->first();
        statistics->edit();
        statistics->fieldByName("Periods sales")
            .setMoney(statistics->fieldByName("Periods sales").asMoney() + core::Money::fromUnits(rowCount));
        ASSERT_TRUE(statistics->post());
    }
    tx.commit();
}

qint64 count(data::Session& session, const QString& sql)
{
    data::Query q(session);
    q.setSql(sql);
    q.open();
    return q.field(0).asInt();
}

core::Money amount(data::Session& session, const QString& sql)
{
    data::Query q(session);
    q.setSql(sql);
    q.open();
    return q.field(0).asMoney();
}

}  // namespace

// Not a test of its own: the child that CrashTest starts and kills.
TEST(DataCrashChild, SavesUntilKilled)
{
    const QString folder = QString::fromLocal8Bit(qgetenv(ChildVariable));
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of DataCrash.KilledSavesAreWholeOrAbsent";
    data::Session session("sChild", folder);
    for (const char* t : {"Customers", "Products", "IHead", "IRow"})
        session.addPassword(data::tablePassword(folder, QString::fromLatin1(t)));
    Table heads(session, "IHead"), rows(session, "IRow"), customers(session, "Customers"),
        products(session, "Products");
    for (Table* t : {&heads, &rows, &customers, &products})
        t->open();
    std::printf("saving\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        save(session, heads, rows, customers, products, 1 + i % 5);
        if (i < SavesBeforeKill) {
            std::printf("saved\n");
            std::fflush(stdout);
        }
    }
}

TEST(DataCrash, KilledSavesAreWholeOrAbsent)
{
    datatest::DataFolder folder;
    {
        auto session = folder.session();
        Table customers(*session, "Customers"), products(*session, "Products");
        customers.open();
        products.open();
        ASSERT_TRUE(customers.append());
        customers.fieldByName("Cust. no").setString("C1");
        ASSERT_TRUE(customers.post());
        ASSERT_TRUE(products.append());
        products.fieldByName("Code").setString("P1");
        ASSERT_TRUE(products.post());
    }

    QRandomGenerator random(20040517);
    qint64 saves = 0;
    const int rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), folder.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DataCrashChild.SavesUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // Killed anywhere after its first saves, however slow the machine: inside a save most
        // of the time, since a save is mostly its commit.
        QByteArray said;
        while (said.count("saved") < SavesBeforeKill && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
        }
        QThread::msleep(random.bounded(1200));
        ASSERT_EQ(child.state(), QProcess::Running)
            << "the child stopped on its own: " << child.readAll().toStdString();
        child.kill();  // SIGKILL
        child.waitForFinished();

        // The other tables' passwords come first: a wrong key must not spoil the rollback.
        auto session = std::make_unique<data::Session>("sCheck", folder.path());
        for (const char* t : {"IRow", "IHead", "Products", "Customers"})
            session->addPassword(folder.password(QString::fromLatin1(t)));
        for (const char* t : {"Customers", "Products", "IHead", "IRow"}) {
            // Opening the table rolls back what the kill left half done.
            data::Query check(*session);
            check.setSql(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(QString::fromLatin1(t)));
            check.open();
            EXPECT_EQ(check.field(0).asString(), "ok") << t << " after round " << round;
        }
        // Each head has exactly as many rows as its total says, and no row is without its head.
        EXPECT_EQ(count(*session,
                        "SELECT COUNT(*) FROM IHead h WHERE Total <> 10000 * "
                        "(SELECT COUNT(*) FROM IRow r WHERE r.ID = h.ID)"),
                  0)
            << "round " << round;
        EXPECT_EQ(
            count(*session, "SELECT COUNT(*) FROM IRow r WHERE NOT EXISTS (SELECT 1 FROM IHead h WHERE h.ID = r.ID)"),
            0)
            << "round " << round;
        const core::Money total = amount(*session, "SELECT SUM(Total) FROM IHead");
        EXPECT_EQ(amount(*session, "SELECT \"Periods sales\" FROM Customers"), total) << "round " << round;
        EXPECT_EQ(amount(*session, "SELECT \"Periods sales\" FROM Products"), total) << "round " << round;
        saves = count(*session, "SELECT COUNT(*) FROM IHead");
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(saves, rounds) << "the children hardly saved anything before they were killed";
    std::printf("[          ] %lld saves survived %d kills\n", static_cast<long long>(saves), rounds);
}
