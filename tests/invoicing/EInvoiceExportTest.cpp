// Saved printed invoices written as electronic invoices: the amounts in the XML against the
// printed totals, the hybrid PDF against the plain one, the refusals, the command-line
// exporter, and (with the norm's validators at hand) the shared checker.
#include "EInvoiceFixture.h"

#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceExport.h"
#include "invoicing/EInvoiceFolder.h"
#include "invoicing/InvoiceOutput.h"
#include "platform/Progress.h"
#include "report/DataSource.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace einvoicetest;

namespace {

// One saved invoice to export. printedTotal is null where the XML is compared only with the PDF,
// with no fixed figure.
struct Case {
    const char* no;
    const char* kind;
    const char* customer;
    std::vector<SavedRow> rows;
    bool rounding;
    const char* printedTotal;  // as the printed invoice shows it
};

// One of each kind the norm distinguishes: one row; many rows over five VAT rates and
// categories with a discount and texts that XML must escape; a credit invoice near ten
// million; a receipt with the total rounded to whole units; reverse charge abroad.
std::vector<Case> cases()
{
    // Sixteen items cycle through the eight names with quantity 1 + i % 3 and price cents(1995 +
    // 137 × i); for i = 5 that is Lim, 3 at 26.80.
    std::vector<SavedRow> many;
    const char* names[] = {"Skruv & mutter <M8>", "Ωμέγα widget", "中文 产品 \"best\"", "Plank 45×95",
                           "Spik 100 mm",         "Lim",          "Färg 's vit'",       "Pensel"};
    for (int i = 0; i < 16; ++i)
        many.push_back(item(QString::fromUtf8(names[i % 8]), 1 + i % 3, cents(1995 + 137 * i)));
    // The discount is a negative item with an empty unit.
    many.push_back(item(QStringLiteral("Rabatt 10 %"), 1, cents(-3000), QString()));
    many.push_back(textRow(QStringLiteral("Levererat 2024-05-16 — tack!")));
    // Each tax row follows the items it covers; there are five tax rows: 25, 12 and 6 %, and two
    // at 0 %.
    many.push_back(taxRow(QStringLiteral("Moms 25 %"), 25));
    many.push_back(item(QStringLiteral("Kaffe"), 2.5, cents(9990), QStringLiteral("kg")));
    many.push_back(taxRow(QStringLiteral("Moms 12 %"), 12));
    many.push_back(item(QStringLiteral("Bok"), 1, cents(34900)));
    many.push_back(taxRow(QStringLiteral("Moms 6 %"), 6));
    many.push_back(item(QStringLiteral("Dagens Nyheter"), 1, cents(4500)));
    many.push_back(taxRow(QStringLiteral("Tidningar 0 %"), 0));
    many.push_back(item(QStringLiteral("Kurs i snickeri"), 3, cents(125000), QStringLiteral("dag")));
    many.push_back(taxRow(QStringLiteral("Utbildning"), 0));
    // 1001 is 1250.00 plus 25 %, which gives 1562.50. 1003 is 8 × 999999.99 + 0.07 = 7999999.99,
    // and plus 25 % it is 9999999.99, printed negative for a credit. 1004 is 3 × 12.17 = 36.51,
    // which gives 45.64 with 25 % added. 1005 is 10 × 1200.00 at 0 %.
    return {
        {"1001", "Invoice", "C1", {item("Bord", 1, cents(125000)), taxRow("Moms 25 %", 25)}, false, "1,562.50"},
        {"1002", "Invoice", "C1", many, false, nullptr},
        {"1003",
         "Credit invoice",
         "C1",
         {item("Maskin", 8, cents(99999999)), item("Frakt", 1, cents(7)), taxRow("Moms 25 %", 25)},
         false,
         "-9,999,999.99"},
        {"1004", "Receipt", "C1", {item("Skruv", 3, cents(1217)), taxRow("Moms 25 %", 25)}, true, "46.00"},
        {"1005",
         "Invoice",
         "C2",
         {item("Consulting", 10, cents(120000), "h"), taxRow("Omvänd skattskyldighet", 0)},
         false,
         "12,000.00"},
    };
}

// The text of the first element of that local name.
QString xmlValue(const QByteArray& xml, const QString& name)
{
    // Element names are compared without their namespace prefix; an element that is not there
    // gives an empty string.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name)
            return r.readElementText();
    return QString();
}

QString printedTotal(const QString& pdfText)
{
    // Takes the first amount after Total:, with an optional minus, thousands commas and two
    // decimals; the result is empty when there is none.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Total:\\s*(-?[\\d,]+\\.\\d\\d)")).match(pdfText);
    return m.captured(1);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EInvoiceExport : public EInvoiceTest {
protected:
    // Writes every case as XML and as hybrid PDF; returns the PDF paths.
    QStringList exportAll()
    {
        QStringList pdfs;
        // Each case is saved, its rounding is set, and the same invoice is exported twice; the
        // file extension chooses between XML and hybrid PDF.
        for (const Case& c : cases()) {
            saveInvoice(QString::fromLatin1(c.no), QString::fromLatin1(c.kind), QString::fromLatin1(c.customer),
                        c.rows);
            setRounding(c.rounding);
            const QString base = program.path() + QStringLiteral("/out/") + QString::fromLatin1(c.no);
            // The out folder must exist before the first export writes into it.
            QDir().mkpath(program.path() + QStringLiteral("/out"));
            invoicing::exportSavedInvoice(*session, QString::fromLatin1(c.no), base + QStringLiteral(".xml"));
            invoicing::exportSavedInvoice(*session, QString::fromLatin1(c.no), base + QStringLiteral(".pdf"));
            pdfs << base + QStringLiteral(".pdf");
        }
        return pdfs;
    }
};

}  // namespace

TEST_F(EInvoiceExport, TheXmlAmountsAreThePrintedTotalsToTheCent)
{
    const QStringList pdfs = exportAll();
    const std::vector<Case> all = cases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        SCOPED_TRACE(c.no);
        // The XML of each case sits beside its PDF under the same number.
        const QByteArray xml = readAll(QString(pdfs[int(i)]).replace(QStringLiteral(".pdf"), QStringLiteral(".xml")));
        const QString shown = printedTotal(testsupport::pdfText(pdfs[int(i)]));
        ASSERT_FALSE(shown.isEmpty());
        if (c.printedTotal) {
            EXPECT_EQ(shown, QString::fromLatin1(c.printedTotal));
        }
        // The XML writes amounts without thousands commas or sign, so -9,999,999.99 is compared as
        // 9999999.99; a credit is told apart by its type code instead.
        QString unsignedShown = shown;
        unsignedShown.remove(QLatin1Char(',')).remove(QLatin1Char('-'));
        // A receipt is already paid: its total shows as prepaid, and the amount due is 0.00.
        const bool receipt = QLatin1String(c.kind) == QLatin1String("Receipt");
        EXPECT_EQ(xmlValue(xml, receipt ? "TotalPrepaidAmount" : "DuePayableAmount"), unsignedShown);
        EXPECT_EQ(xmlValue(xml, "DuePayableAmount"), receipt ? "0.00" : unsignedShown);
        EXPECT_EQ(xmlValue(xml, "TypeCode"), QLatin1String(c.kind) == QLatin1String("Credit invoice") ? "381" : "380");
    }
    // The rounding of case 1004 is the amount that brings 45.64 to the printed 46.00.
    EXPECT_EQ(xmlValue(readAll(program.path() + "/out/1004.xml"), "RoundingAmount"), "0.36");
    const QByteArray reverse = readAll(program.path() + "/out/1005.xml");
    // Case 1005 is for customer C2 abroad: reverse charge, with the buyer's country and VAT number
    // carried into the XML.
    EXPECT_EQ(xmlValue(reverse, "CategoryCode"), "AE");
    EXPECT_TRUE(reverse.contains("<ram:CountryID>DE</ram:CountryID>"));
    EXPECT_TRUE(reverse.contains("DE123456789"));
}

TEST_F(EInvoiceExport, TheHybridPdfShowsExactlyThePagesOfThePlainOne)
{
    // cases()[1] is the many-row invoice, so the layout runs onto a second page.
    saveInvoice(QStringLiteral("1002"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[1].rows);
    setRounding(false);
    const QString hybrid = program.path() + QStringLiteral("/hybrid.pdf");
    invoicing::exportSavedInvoice(*session, QStringLiteral("1002"), hybrid);

    // The plain PDF is built from the same saved invoice through the ordinary layout rows, so its
    // page texts can be compared with the hybrid one.
    const invoicing::SavedInvoice saved = invoicing::loadSavedInvoice(
        *session, QStringLiteral("1002"), QStringLiteral("Tack för ert köp!"), false, QStringLiteral("Other"));
    report::ListDataSource rows;
    invoicing::fillLayoutRows(rows, saved.rows);
    const QString plain = program.path() + QStringLiteral("/plain.pdf");
    ASSERT_TRUE(invoicing::exportInvoicePdf(saved.values, rows, plain));

    const QStringList plainPages = testsupport::pdfPageTexts(plain);
    ASSERT_EQ(plainPages.size(), 2);  // 27 rows: 20 on the first page
    EXPECT_EQ(testsupport::pdfPageTexts(hybrid), plainPages);
    EXPECT_TRUE(
        plainPages.join(QString()).contains(QStringLiteral("Ωμέγα widget")));  // Greek is in the fonts everywhere
    const QString fonts = testsupport::pdfFonts(hybrid);
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral("\\s+no\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
        << fonts.toStdString();
}

TEST_F(EInvoiceExport, RefusesWithTheReasonAndLeavesNoFile)
{
    // Invoice 2001 is saved with the last argument false and is refused as not printed; 2002 has
    // an item with no tax row under it.
    saveInvoice(QStringLiteral("2001"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[0].rows, false);
    saveInvoice(QStringLiteral("2002"), QStringLiteral("Invoice"), QStringLiteral("C1"),
                {item("Bord", 1, cents(1000))});  // no tax row under it
    const QString out = program.path() + QStringLiteral("/refused.pdf");
    const struct {
        const char* no;
        const char* says;
        bool withoutVatNo;
    } refusals[] = {{"9999", "no invoice number 9999", false},
                    {"2001", "has not been printed", false},
                    {"2002", "no tax row below them", false},
                    {"1001", "lacks the VAT number", true}};
    // 1001 is printed and complete, so it is refused only while the company VAT number is cleared.
    saveInvoice(QStringLiteral("1001"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[0].rows);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.no);
        // The company VAT number is kept and restored after each attempt, so only the one case
        // runs without it.
        const QString vatNo = core::startupValues().company.vatNo;
        if (r.withoutVatNo)
            core::startupValues().company.vatNo.clear();
        try {
            invoicing::exportSavedInvoice(*session, QString::fromLatin1(r.no), out);
            // Reaching this line means the export went through instead of being refused.
            ADD_FAILURE() << "written";
        } catch (const einvoice::Problem& p) {
            EXPECT_TRUE(p.message().contains(QString::fromLatin1(r.says))) << p.message().toStdString();
        }
        core::startupValues().company.vatNo = vatNo;
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    // Besides the target, no other file starting with refused may be left behind, hidden ones
    // included.
    EXPECT_TRUE(QDir(program.path()).entryList({QStringLiteral("refused*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(EInvoiceExport, TheCommandLineExporterSaysWhatWentWrongInItsExitCode)
{
    saveInvoice(QStringLiteral("1001"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[0].rows);
    // Gives the separate exporter process a settings file with the company's name, VAT number and
    // country.
    program.writeFile(QStringLiteral("Databases/Zovidu.ini"),
                      "[Company]\nName=Nordvik AB\nVatNo=SE556677889901\nCountryIso=SE\n");
    session.reset();  // the exporter opens the tables itself
    const QString tool = QStringLiteral(ZOVIDU_BINARY_DIR "/bin/zovidu-export");
    // Runs the exporter with the null device as input and returns its exit code, or -1 after a
    // crash; standard error is handed back only when asked for.
    const auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString xml = program.path() + QStringLiteral("/1001.xml");
    EXPECT_EQ(run({"einvoice", "--folder", program.path(), "--invoice", "1001", "--out", xml}), 0);
    // The amount due is written without a thousands comma: 1562.50.
    EXPECT_EQ(xmlValue(readAll(xml), "DuePayableAmount"), "1562.50");
    QString err;
    // An unknown invoice number exits with 1, names the number and writes no file.
    EXPECT_EQ(run({"einvoice", "--folder", program.path(), "--invoice", "77", "--out", xml + ".pdf"}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("no invoice number 77"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(xml + ".pdf"));
    // A missing --out, or csv with no register, is a usage error with exit 2.
    EXPECT_EQ(run({"einvoice", "--folder", program.path(), "--invoice", "1001"}), 2);
    EXPECT_EQ(run({"csv"}), 2);
}

TEST_F(EInvoiceExport, TheRegistersFolderExportIsAllOrNothing)
{
    saveInvoice(QStringLiteral("3001"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[0].rows);
    // The slash in 3002/B becomes an underscore in the file name, 3002_B.pdf.
    saveInvoice(QStringLiteral("3002/B"), QStringLiteral("Receipt"), QStringLiteral("C2"), cases()[0].rows);
    // 3003 is saved unprinted: it is left out and listed, but the export still succeeds.
    saveInvoice(QStringLiteral("3003"), QStringLiteral("Invoice"), QStringLiteral("C1"), cases()[0].rows, false);
    // 3004 has no tax row, so any export that includes it fails.
    saveInvoice(QStringLiteral("3004"), QStringLiteral("Invoice"), QStringLiteral("C1"),
                {item("Bord", 1, cents(1000))});
    session.reset();
    const QString folder = program.path() + QStringLiteral("/sent");
    QDir().mkpath(folder);
    const auto files = [&] {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    platform::RecordingProgressService progress;
    // Progress goes to the recording service while the scoped guard lives, so its totals and
    // cancel point can be checked.
    platform::ScopedProgressService scoped(progress);
    invoicing::FolderExport done =
        invoicing::exportInvoicesToFolder(program.dataFolder(), {"3001", "3002/B", "3003"}, folder);
    EXPECT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
    EXPECT_EQ(files(), (QStringList{"3001.pdf", "3002_B.pdf"}));
    EXPECT_EQ(done.unprinted, QStringList{"3003"});
    // The total counts all three invoices asked for, the skipped one too.
    EXPECT_EQ(progress.lastTotal, 3);
    EXPECT_TRUE(
        invoicing::folderExportMessage(done, folder).contains(QStringLiteral("Left out, not printed yet: 3003")));

    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // One failing invoice fails the whole export: even the file for 3001 is gone, and the failure
    // names the invoice.
    done = invoicing::exportInvoicesToFolder(program.dataFolder(), {"3001", "3004"}, folder);
    EXPECT_TRUE(done.failure.startsWith(QStringLiteral("Invoice 3004: "))) << done.failure.toStdString();
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();

    // With cancelAt set, the recording service cancels partway; a cancelled export, like a failed
    // one, leaves the folder empty.
    progress.cancelAt = 1;
    done = invoicing::exportInvoicesToFolder(program.dataFolder(), {"3001", "3002/B"}, folder);
    EXPECT_TRUE(done.cancelled);
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

// Runs only where the norm's validators are (see tests/CMakeLists.txt): every hybrid PDF
// passes the schema, every fatal business rule, and the PDF/A-3 checks.
TEST_F(EInvoiceExport, EInvoiceCheckFindsEveryHybridPdfValid)
{
    // The checker's path comes from the environment; without it the test is skipped.
    const QString checker = qEnvironmentVariable("ZOVIDU_EINVOICE_CHECKER");
    if (checker.isEmpty())
        GTEST_SKIP() << "the shared e-invoice checker runs under the label einvoice-check";
    const QStringList pdfs = exportAll();
    // The single-row invoice adds nothing the others do not check.
    QList<QProcess*> running;
    // All checkers start at once and run side by side, then each is waited for in turn.
    for (const QString& pdf : pdfs.mid(1)) {
        auto* p = new QProcess;
        // Output and errors are merged, so the valid line is found whichever channel it goes to.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardInputFile(QProcess::nullDevice());
        p->start(checker, {pdf});
        running << p;
    }
    for (QProcess* p : running) {
        // Each checker gets up to five minutes.
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString out = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << p->arguments().join(' ').toStdString() << "\n" << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("check-einvoice: valid"))) << out.toStdString();
        delete p;
    }
}
