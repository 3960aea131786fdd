// Nothing a business keeps is lost or counted twice when the program is killed. A child
// process prints and saves invoices, registers payments and enters transactions through
// the program's own windows, and is killed (SIGKILL) at a random moment, over and over;
// after each kill the tables must be sound and whole: every table passes its integrity
// check, every invoice head has its rows, no invoice number is given twice, and the
// sales statistics hold exactly what the saved invoices add up to.

#include "accounting/Accounting.h"
#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/Invoice.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "settings/IniFile.h"
#include "support/TempFolder.h"
#include "widgets/DbEdit.h"

#include "receivables/RegPayments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const ChildFolder = "ZOVIDU_KILL_CHILD";
const char* const ChildSeed = "ZOVIDU_KILL_SEED";

// The child knows no one to ask: any message but a confirmation is a fault the parent
// must see, so the child ends on it at once.
class StrictMessages : public platform::MessageService {
public:
    bool confirm(const QString&) override { return true; }
    void information(const QString& text) override { fail(text); }
    void warning(const QString& text) override { fail(text); }
    void error(const QString& text) override { fail(text); }
    void plain(const QString& text) override { fail(text); }
    void beep() override { }

private:
    [[noreturn]] static void fail(const QString& text)
    {
        std::fprintf(stderr, "child: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        _exit(3);
    }
};

// The printer accepts every invoice whole, as a PDF file, so the after-print event fires.
class PrintingPreview : public report::PreviewInterface {
public:
    explicit PrintingPreview(QString file) : m_file(std::move(file)) { }
    void Show(std::shared_ptr<report::ReportPrinter> printer) override { ShowModal(printer); }
    void ShowModal(std::shared_ptr<report::ReportPrinter> printer) override
    {
        QPrinter paper(QPrinter::HighResolution);
        paper.setOutputFormat(QPrinter::PdfFormat);
        paper.setOutputFileName(m_file);
        printer->printReport(paper);
    }

private:
    QString m_file;
};

void printInvoice(TfmInvoice& editor, QRandomGenerator& random)
{
    editor.btnNewInvoiceClick();
    editor.edCustNo->setText(QStringLiteral("C%1").arg(random.bounded(1, 4)));
    editor.edCustNoExit();
    data::Table& rows = editor.invoiceRows();
    const int count = random.bounded(1, 4);
    for (int i = 0; i < count; ++i) {
        rows.append();
        rows.fieldByName("Code").setString(QStringLiteral("P%1").arg(random.bounded(1, 5)));
        rows.fieldByName("Description").setString(QStringLiteral("Widget"));
        rows.fieldByName("Qty").setDouble(random.bounded(1, 10));
        rows.fieldByName("Price").setMoney(core::Money::fromCents(random.bounded(100, 100000)));
        rows.post();
    }
    editor.gdInvoiceRowsColExit(TfmInvoice::ColPrice);  // the sums, as leaving "Price" computes them
    editor.btnPrintClick();
}

void registerPayment()
{
    TfmRegpayments window;
    window.show();
    QCoreApplication::processEvents();
    window.btnRegisterClick();  // the first open invoice, paid in full
    window.close();
}

void enterTransaction(TfmAccounting& window, QRandomGenerator& random)
{
    window.btnLaggTillClick();
    window.edDatumExit();
    // Typed, as a user types: a box takes only what was edited in it, not a text set from outside.
    QTest::keyClicks(window.dbedNotering, QStringLiteral("Cash sale"));
    window.dbedNotering->commit();
    QTest::keyClicks(window.dbedGrupp, QStringLiteral("3010"));
    window.dbedGruppExit();
    QTest::keyClicks(window.dbedSumma, QString::number(random.bounded(1, 500)));
    window.dbedSummaExit();
}

qint64 count(data::Session& session, const QString& sql)
{
    data::Query q(session);
    q.setSql(sql);
    q.open();
    return q.field(0).asInt();
}

}  // namespace

// Not a test of its own: the child that KilledWork starts and kills.
TEST(KilledWorkChild, WorksUntilKilled)
{
    const QString program = qEnvironmentVariable(ChildFolder);
    if (program.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledWork.EveryKillLeavesTheBooksWholeAndEveryNumberOnce";
    QRandomGenerator random(quint32(qEnvironmentVariableIntValue(ChildSeed)));
    core::StartupValues& values = core::startupValues();
    values.setProgramFolder(program);
    values.countryCode = QStringLiteral("Other");
    platform::setScreenSizeForTests(platform::ScreenSize{1280, 1000});
    StrictMessages messages;
    platform::ScopedMessageService scope(messages);
    report::ScopedPreviewInterface preview(std::make_shared<PrintingPreview>(program + QStringLiteral("/printed.pdf")));

    TfmInvoice editor;
    std::unique_ptr<TfmAccounting> cashBook;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const int work = random.bounded(6);
        if (work < 3) {
            printInvoice(editor, random);
        } else if (work < 5) {
            registerPayment();
        } else {
            if (!cashBook)
                cashBook = std::make_unique<TfmAccounting>();
            enterTransaction(*cashBook, random);
        }
        std::printf("done\n");  // the parent times its kills by these
        std::fflush(stdout);
    }
}

TEST(KilledWork, EveryKillLeavesTheBooksWholeAndEveryNumberOnce)
{
    testsupport::TempProgramFolder program;
    data::createDataFolder(program.path());
    const QString folder = program.dataFolder();
    program.writeFile(QStringLiteral("Databases/ZoviduInv.ini"), "[Invoice]\nAutonum=1\nTerms=14\n");
    const QStringList encrypted{QStringLiteral("Customers"), QStringLiteral("Products"), QStringLiteral("IHead"),
                                QStringLiteral("IRow")};
    const auto session = [&] {
        auto s = std::make_unique<data::Session>(QStringLiteral("sCheck"), folder);
        for (const QString& t : encrypted)
            s->addTablePassword(t);
        return s;
    };
    {
        auto s = session();
        data::Table customers(*s, "Customers"), products(*s, "Products"), groups(*s, "Groups");
        for (data::Table* t : {&customers, &products, &groups})
            t->open();
        for (int n = 1; n <= 3; ++n) {
            customers.append();
            customers.fieldByName("Cust. no").setString(QStringLiteral("C%1").arg(n));
            customers.fieldByName("Company").setString(QStringLiteral("Customer %1").arg(n));
            customers.post();
        }
        for (int n = 1; n <= 4; ++n) {
            products.append();
            products.fieldByName("Code").setString(QStringLiteral("P%1").arg(n));
            products.post();
        }
        groups.append();
        groups.fieldByName("No").setInt(3010);
        groups.fieldByName("Name").setString("Sales");
        groups.fieldByName("Type").setString("Regular sales");
        groups.post();
    }

    QRandomGenerator random(20261215);
    const int kills = 200;
    qint64 heads = 0, paid = 0, notes = 0;
    // How long one piece of the child's work takes on this machine, measured as it goes.
    double workMs = 300;
    for (int round = 0; round < kills; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildFolder), program.path());
        env.insert(QString::fromLatin1(ChildSeed), QString::number(round + 1));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledWorkChild.WorksUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        const auto waitFor = [&](const QByteArray& line, int count) {
            while (output.count(line) < count && child.state() == QProcess::Running) {
                child.waitForReadyRead(20);
                output += child.readAllStandardOutput();
            }
        };
        waitFor("ready", 1);
        // Killed within the first pieces of work, at any moment of one.
        QElapsedTimer working;
        working.start();
        const int before = int(random.bounded(2));
        waitFor("done", before);
        if (before > 0)
            workMs = 0.8 * workMs + 0.2 * double(working.elapsed()) / before;
        QThread::msleep(random.bounded(int(workMs * 1.2) + 1));
        ASSERT_EQ(child.state(), QProcess::Running) << "the child stopped on its own in round " << round;
        child.kill();  // SIGKILL
        child.waitForFinished();

        auto s = session();
        for (const data::TableDef& def : data::Schema::tables()) {
            if (!QFile::exists(folder + QLatin1Char('/') + def.name + QStringLiteral(".db")))
                continue;
            data::Query check(*s);
            check.setSql(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(def.name));
            check.open();
            EXPECT_EQ(check.field(0).asString(), "ok") << def.name.toStdString() << " after kill " << round;
        }
        // Every head has its rows, whose sums make its total; no row is without its head.
        EXPECT_EQ(count(*s,
                        "SELECT COUNT(*) FROM IHead h WHERE Total IS NOT (SELECT SUM(\"Sum\") FROM IRow r "
                        "WHERE r.ID = h.ID)"),
                  0)
            << "kill " << round;
        EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM IRow r WHERE NOT EXISTS (SELECT 1 FROM IHead h WHERE h.ID = r.ID)"),
                  0)
            << "kill " << round;
        // Every printed invoice has a number of its own.
        EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM IHead WHERE \"Invoice no\" IS NULL"), 0) << "kill " << round;
        EXPECT_EQ(count(*s,
                        "SELECT COUNT(*) FROM (SELECT \"Invoice no\" FROM IHead GROUP BY \"Invoice no\" "
                        "HAVING COUNT(*) > 1)"),
                  0)
            << "kill " << round;
        // The statistics hold each saved invoice once.
        EXPECT_EQ(count(*s,
                        "SELECT COUNT(*) FROM Customers c WHERE COALESCE(\"Periods sales\", 0) <> "
                        "(SELECT COALESCE(SUM(Total), 0) FROM IHead h WHERE h.\"Customer no\" = c.\"Cust. no\")"),
                  0)
            << "kill " << round;
        EXPECT_EQ(count(*s,
                        "SELECT COUNT(*) FROM Products p WHERE COALESCE(\"Periods sales\", 0) <> "
                        "(SELECT COALESCE(SUM(\"Sum\"), 0) FROM IRow r WHERE r.Code = p.Code)"),
                  0)
            << "kill " << round;
        // A payment is stored whole; a transaction keeps its own place in its day's order (one
        // killed while being entered stays incomplete until the window's closing removes it).
        EXPECT_EQ(count(*s,
                        "SELECT COUNT(*) FROM IHead WHERE Paid IS NOT NULL AND (Rest IS NOT 0 OR Delay IS NULL "
                        "OR Archived IS NULL)"),
                  0)
            << "kill " << round;
        EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM (SELECT 1 FROM Notes GROUP BY Date, IntraDay HAVING COUNT(*) > 1)"),
                  0)
            << "kill " << round;
        // The settings file is whole: its counter is never half written.
        EXPECT_TRUE(settings::IniFile(folder + QStringLiteral("/ZoviduInv.ini")).readBool("Invoice", "Autonum", false))
            << "kill " << round;
        heads = count(*s, "SELECT COUNT(*) FROM IHead");
        paid = count(*s, "SELECT COUNT(*) FROM IHead WHERE Paid IS NOT NULL");
        notes = count(*s, "SELECT COUNT(*) FROM Notes WHERE \"Sum\" IS NOT NULL");
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(heads, kills / 10) << "the children hardly printed anything before they were killed";
    EXPECT_GT(paid, 0);
    EXPECT_GT(notes, 0) << "the children stored no transaction";
    std::printf("[          ] %d kills: %lld invoices, %lld paid, %lld transactions; a piece of work %.0f ms\n", kills,
                static_cast<long long>(heads), static_cast<long long>(paid), static_cast<long long>(notes), workMs);
}
