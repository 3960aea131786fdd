// The invoice editor's "Mail…": the PDF in a private folder, the mail program started with it,
// and the PDF's place told when no mail program answers.
#include "invoicing/InvoiceMail.h"

#include "invoicing/InvoiceEditorFixture.h"
#include "platform/Launcher.h"
#include "platform/Messages.h"
#include "support/PdfTools.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct Started {
    QString program;
    QStringList arguments;
};

// Each test gets a fresh fixture whose members replace the message service and the program
// starter, so mailInvoice reaches neither a real dialog nor a real mail program.
class InvoiceMailTest : public ::testing::Test {
protected:
    // A PDF writer that writes a little file, or fails as the editor does after telling why.
    invoicing::InvoicePdfWriter writer(bool succeed = true)
    {
        // The path is stored before anything else, so even a failing writer leaves the folder
        // mailInvoice chose in written, for the checks and for TearDown.
        return [this, succeed](const QString& path) {
            written = path;
            if (!succeed)
                return false;
            QFile f(path);
            // Succeeds only when the file opens and at least one byte is written.
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 test") > 0;
        };
    }
    void TearDown() override
    {
        // The PDF stays on disk for the mail program, so the whole folder around the last written
        // path is removed here; an empty written means nothing to clean.
        if (!written.isEmpty())
            QDir(QFileInfo(written).path()).removeRecursively();
    }

    platform::RecordingMessageService messages;
    // Declared after messages, so the scope is built from a finished recorder and destroyed before
    // it.
    platform::ScopedMessageService messageScope{messages};
    QList<Started> started;
    bool launchWorks = true;
    // Records every start and answers with launchWorks as read at call time, so a test may set it
    // to false before calling mailInvoice; the working folder is ignored.
    platform::ScopedProgramStarter launcher{
        [this](const QString& program, const QStringList& arguments, const QString&) {
            started << Started{program, arguments};
            return launchWorks;
        }};
    QString written;
};

TEST_F(InvoiceMailTest, TheMailProgramGetsThePrivatePdfTheSubjectAndTheAddress)
{
    const QString pdf = invoicing::mailInvoice("Invoice", "2026/17", "anna@example.com", writer());
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, "xdg-email");
    // Subject pair, attachment pair, then the address last; the subject joins title and number
    // with one space.
    EXPECT_EQ(started[0].arguments, (QStringList{"--subject", "Invoice 2026/17", "--attach", pdf, "anna@example.com"}));
    EXPECT_EQ(pdf, written);
    // The slash in 2026/17 becomes a dash, so the number yields a plain file name.
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Invoice 2026-17.pdf");
    EXPECT_TRUE(QFileInfo(pdf).path().startsWith(QDir::tempPath()));
    const QFileDevice::Permissions file = QFileInfo(pdf).permissions();
    EXPECT_TRUE(file.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // In Qt's permission flags the low byte holds the group and other bits, so zero there means
    // only the owner has access.
    EXPECT_EQ(int(file & 0x00ff), 0) << "group or others may use the PDF";
    const QFileDevice::Permissions folder = QFileInfo(QFileInfo(pdf).path()).permissions();
    EXPECT_FALSE(folder & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(InvoiceMailTest, WithoutAMailProgramTheMessageSaysWhereThePdfIs)
{
    launchWorks = false;
    // With an empty number and an empty address, the subject is the title alone and no address
    // argument follows.
    const QString pdf = invoicing::mailInvoice("Credit invoice", "", "", writer());
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].arguments, (QStringList{"--subject", "Credit invoice", "--attach", pdf}))
        << "no address, no number: neither is given";
    ASSERT_EQ(messages.shown.size(), 1);
    // The message gives the path in native form, with backslashes on Windows, so the check
    // converts it the same way.
    EXPECT_TRUE(messages.shown[0].text.contains(QDir::toNativeSeparators(pdf))) << messages.texts()[0].toStdString();
    EXPECT_TRUE(QFile::exists(pdf)) << "the PDF the message names is there";
}

TEST_F(InvoiceMailTest, NoPdfNoMailAndATextThatIsNoAddressIsLeftOut)
{
    EXPECT_TRUE(invoicing::mailInvoice("Invoice", "1", "a@b.example", writer(false)).isEmpty());
    EXPECT_TRUE(started.isEmpty());
    // A failed writer must take its fresh folder with it; written still names the path it was
    // given.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(written).path())) << "the empty folder was left behind";
    written.clear();

    // Each text starts with a dash or holds a space, and must be dropped rather than handed to the
    // mail program as an argument.
    for (const QString notAnAddress : {"--attach", "-x@example.com", "phone 555", "a b@example.com"}) {
        started.clear();
        invoicing::mailInvoice("Invoice", "1", notAnAddress, writer());
        ASSERT_EQ(started.size(), 1);
        // Four arguments are the subject and attachment pairs alone, so the address was left out.
        EXPECT_EQ(started[0].arguments.size(), 4) << notAnAddress.toStdString();
        // Each run writes a new folder and written keeps only the last, so each one is removed
        // inside the loop.
        QDir(QFileInfo(written).path()).removeRecursively();
    }
}

using invoicetest::InvoiceEditorTest;

// The editor's command as a user gives it: the invoice on screen, for the customer's address.
TEST_F(InvoiceEditorTest, MailHandsTheInvoicePdfToTheMailProgramForTheCustomersAddress)
{
    addCustomer(QStringLiteral("42"), QStringLiteral("Smith & Co"));
    {
        auto s = session();
        data::Table customers(*s, QStringLiteral("Customers"));
        customers.open();
        ASSERT_TRUE(customers.findKey({data::Value("42")}));
        customers.edit();
        // The customer's e-mail field is what the Mail command passes on as the address.
        customers.fieldByName("E-mail").setString(QStringLiteral("accounts@smith.example"));
        ASSERT_TRUE(customers.post());
    }
    TfmInvoice& e = openEditor();
    newInvoice(QStringLiteral("42"));
    data::Table& rows = e.invoiceRows();
    rows.append();
    rows.fieldByName("Description").setString(QStringLiteral("Garden work"));
    // Qty 2 at 40.50 gives a row of 81.00, which the PDF text is searched for below.
    rows.fieldByName("Qty").setDouble(2);
    rows.fieldByName("Price").setMoney(core::Money::fromCents(4050));
    rows.post();
    e.gdInvoiceRowsColExit(TfmInvoice::ColPrice);
    e.edInvNo->setText(QStringLiteral("5001"));

    QStringList arguments;
    // Replaces the fixture's starter for this body only, keeping just the last argument list.
    platform::ScopedProgramStarter launcher([&](const QString&, const QStringList& args, const QString&) {
        arguments = args;
        return true;
    });
    ASSERT_TRUE(e.findChild<QAction*>(QStringLiteral("mnMail")));
    e.findChild<QAction*>(QStringLiteral("mnMail"))->trigger();
    ASSERT_EQ(arguments.size(), 5) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments[1], QStringLiteral("Invoice 5001"));
    EXPECT_EQ(arguments[4], QStringLiteral("accounts@smith.example"));
    // Index 3 is the attachment path, following --attach at index 2.
    const QString pdf = arguments[3];
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("Garden work")));
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("81.00")));
    // The command leaves its PDF for the mail program, so the test removes the folder itself.
    QDir(QFileInfo(pdf).path()).removeRecursively();
}

}  // namespace
