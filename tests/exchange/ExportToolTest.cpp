// zovidu-export csv as a script runs it: the files it writes and how it refuses bad arguments.
#include "core/Date.h"
#include "core/Money.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/KeyWrap.h"
#include "data/Session.h"
#include "data/Table.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Result of one run: exitCode is -1 unless the process ended normally, so a crash never matches an
// expected code; err holds standard error only.
struct ToolRun {
    int exitCode = -1;
    QString err;
};

// Runs the tool with `input` as its standard input (none: the null device).
ToolRun exportTool(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // An empty array means no input, so the tool reads end of file at once instead of waiting;
    // this is how the sealed-key test sees it refuse when no passphrase is given.
    if (input.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(ZOVIDU_BINARY_DIR "/bin/zovidu-export"), args);
    // Closing the write channel after the input gives the tool end of file; left open, a tool
    // reading to the end would wait until the 60-second timeout.
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Empty when the file cannot be opened, so a missing output fails the content checks rather than
// the test run.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportToolTest : public ::testing::Test {
protected:
    ExportToolTest()
    {
        data::createDataFolder(program.path());
        data::Session session(QStringLiteral("sTool"), program.dataFolder());
        // Adds one record: the table's password goes into the session before the table opens, then
        // fields are set by name and the record is posted. A failed post ends only this lambda.
        const auto add = [&](const QString& name, const QList<QPair<QString, data::Value>>& values) {
            session.addTablePassword(name);
            data::Table t(session, name);
            t.open();
            t.append();
            for (const auto& [field, value] : values)
                t.setFieldValue(t.fieldIndex(field), value);
            ASSERT_TRUE(t.post());
        };
        // The company name holds a semicolon, so the semicolon export must quote it.
        add("Customers", {{"Cust. no", "C1"}, {"Company", "Östberg; Bygg"}});
        // Two invoices a month apart, so --to 2026-03-31 keeps only 1001 and --from 2026-03-02
        // keeps only 1002.
        add("IHead",
            {{"Document", "Invoice"},
             {"Invoice no", "1001"},
             {"Invoice date", core::Date::fromYmd(2026, 3, 1)},
             {"Total", core::Money::fromCents(12550)}});
        add("IHead",
            {{"Document", "Invoice"}, {"Invoice no", "1002"}, {"Invoice date", core::Date::fromYmd(2026, 4, 1)}});
        add("IRow", {{"ID", 1}, {"Description", "Work"}, {"Sum", core::Money::fromCents(12550)}});
        add("Groups", {{"No", 3010}, {"Name", "Sales"}});
        add("Notes",
            {{"Date", core::Date::fromYmd(2026, 3, 2)},
             {"Note", "Sale"},
             {"Group", 3010},
             {"Sum", core::Money::fromCents(12550)}});
        // This 2027 note lies outside the 2026 range of the transactions case and must not appear.
        add("Notes", {{"Date", core::Date::fromYmd(2027, 1, 2)}, {"Note", "Next year"}, {"Group", 3010}});
    }
    QString out(const QString& name) const { return program.path() + QLatin1Char('/') + name; }
    testsupport::TempProgramFolder program;
};

TEST_F(ExportToolTest, WritesEachKindOfFile)
{
    struct Case {
        QStringList args;
        QByteArray expected;  // a line the file holds
        QByteArray absent;    // a line it must not hold
    };
    // Invoice lines begin with a running number, so 1; and 2; tell which invoice came out; the
    // 12550 cents of the note show as 125.50.
    const QList<Case> cases = {
        {{"customers", "--separator", ";"}, "C1;\"Östberg; Bygg\";", ""},
        {{"invoices", "--separator", ";", "--to", "2026-03-31"}, "1;Invoice;1001;2026-03-01;", "2;"},
        {{"invoices", "--separator", ";", "--from", "2026-03-02"}, "2;Invoice;1002;2026-04-01;", "1;"},
        {{"transactions", "--separator", "tab", "--from", "2026-01-01", "--to", "2026-12-31"},
         "2026-03-02\t\tSale\t3010\tSales\t125.50\t",
         "Next year"},
        {{"products"}, "Code", ""},
    };
    for (const Case& c : cases) {
        const QString file = out(c.args.first() + ".csv");
        const ToolRun run =
            exportTool(QStringList{"csv"} + c.args + QStringList{"--folder", program.path(), "--out", file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray csv = readAll(file);
        EXPECT_NE(csv.indexOf(c.expected), -1) << c.args.join(' ').toStdString() << ":\n" << csv.constData();
        if (!c.absent.isEmpty()) {
            // The absent text counts only right after a CRLF, at the start of a record, so 2;
            // inside a field is no match.
            EXPECT_EQ(csv.indexOf("\r\n" + c.absent), -1) << csv.constData();
        }
    }
}

TEST_F(ExportToolTest, RefusesBadArgumentsWithAReasonAndWritesNothing)
{
    const QString file = out("refused.csv");
    // All cases share one output path, so the single check after the loop shows that none of them
    // created it.
    const QStringList common = {"--folder", program.path(), "--out", file};
    struct Case {
        QStringList args;
        int exitCode;
        QString reason;
    };
    // Exit 2 marks a command line the tool cannot use: no register, no --out, or an unknown
    // option. Exit 1 marks values it refuses: an unknown register, a date not in year-month-day
    // form or not in the calendar, a backward range, dates for customers, a two-character
    // separator, a folder with no tables, or an output folder that does not exist.
    const QList<Case> cases = {
        {{"csv"}, 2, "usage:"},
        {{"csv", "invoices", "--folder", program.path()}, 2, "usage:"},
        {QStringList{"csv", "invoices", "--colour", "red"} + common, 2, "usage:"},
        {QStringList{"csv", "suppliers"} + common, 1, "nothing called \"suppliers\""},
        {QStringList{"csv", "invoices", "--from", "31.12.2026"} + common, 1, "is not a date"},
        {QStringList{"csv", "invoices", "--from", "2026-02-30"} + common, 1, "is not a date"},
        {QStringList{"csv", "invoices", "--from", "2026-05-01", "--to", "2026-04-01"} + common, 1, "is after"},
        {QStringList{"csv", "customers", "--from", "2026-01-01"} + common, 1, "not to customers"},
        {QStringList{"csv", "customers", "--separator", "ab"} + common, 1, "--separator"},
        {{"csv", "customers", "--folder", program.path() + "/none", "--out", file}, 1, "no tables"},
        {{"csv", "customers", "--folder", program.path(), "--out", program.path() + "/no/such/dir.csv"},
         1,
         "could not be written"},
    };
    for (const Case& c : cases) {
        const ToolRun run = exportTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A key file sealed with a passphrase: the tool asks for it (a file, or standard input),
// refuses a wrong one with a reason and writes nothing, and opens with the right one or the
// recovery key.
TEST_F(ExportToolTest, OpensASealedKeyFileWithItsPassphraseOnlyFromAFileOrStandardInput)
{
    const QString keyFile = data::KeyFile::pathForDataFolder(program.dataFolder());
    QString recoveryKey;
    {
        // Key wrapping uses the given cost only inside this block, so the sealing done here stays
        // quick.
        data::ScopedKeyWrapCost cheap{data::KdfCost{1024, 8, 1}};
        const data::SealResult sealed = data::sealKeyFile(keyFile, QStringLiteral("correct horse"));
        ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
        recoveryKey = sealed.recoveryKey;
        data::forgetWrappingKeys();
    }
    const QString wrong = out("wrong.txt");
    const QString right = out("right.txt");
    // Each passphrase file ends in a newline; the right one must still open, so the newline is not
    // taken as part of the passphrase.
    for (const auto& [path, text] :
         {std::pair{wrong, QByteArray("battery staple\n")}, std::pair{right, QByteArray("correct horse\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const QString file = out("sealed.csv");
    const QStringList args = {"csv", "customers", "--folder", program.path(), "--out", file};

    // With no passphrase option and the null device as input, the tool refuses and names
    // --passphrase-file.
    ToolRun run = exportTool(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("--passphrase-file")) << run.err.toStdString();
    run = exportTool(args + QStringList{"--passphrase-file", wrong});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("does not open")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));

    run = exportTool(args + QStringList{"--passphrase-file", right});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // No --separator was given, so the record reads C1 followed by a comma.
    EXPECT_NE(readAll(file).indexOf("C1,"), -1);
    QFile::remove(file);
    // A dash reads the passphrase from standard input; the recovery key with a newline opens the
    // file there too.
    run = exportTool(args + QStringList{"--passphrase-file", "-"}, recoveryKey.toUtf8() + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_NE(readAll(file).indexOf("C1,"), -1);
}

}  // namespace
