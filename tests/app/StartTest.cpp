/*
 * Tests the main window's start and its commands: the country code from the locale, folders and
 * defaults, table upgrades, unusable tables with the offer to restore, the screen check, menus,
 * help, the manual, the update page, the about box and the release of command windows. The fixture
 * makes a data folder and turns it into the current folder, which the start reads its folders
 * from. It also fixes the screen size and records every message through a scoped service. TearDown
 * puts back the current folder, the screen, the system formats, the startup values and the preview
 * registration, so no test leaves process-wide state behind.
 */
#include "app/Start.h"
#include "app/CommandWindows.h"
#include "app/Om.h"
#include "app/Startup.h"
#include "app/Update.h"
#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "platform/Help.h"
#include "platform/Launcher.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "report/PreviewInterface.h"
#include "setup/Backup.h"
#include "setup/BackupJob.h"
#include "support/TableFiles.h"
#include "support/TempFolder.h"

#include "data/Schema.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Starts the program in a temporary program folder with a given locale and screen.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // versions() is virtual so a derived fixture could ask for other table versions. This
        // fixture passes an empty map.
        data::createDataFolder(folder.path(), versions());
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // A size above the 800-pixel limit keeps the screen warning out of every test except the
        // screen test.
        platform::setScreenSizeForTests(platform::ScreenSize{1024, 740});
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        platform::setScreenSizeForTests(std::nullopt);
        core::setSystemFormats(core::SystemFormats{});
        core::startupValues() = core::StartupValues{};
        report::registerPreviewInterface(nullptr);  // the start registers the program's own preview
    }
    // Hook for the table versions passed to createDataFolder.
    virtual QMap<QString, int> versions() const { return {}; }
    void setCountryNumber(int number)
    {
        core::SystemFormats f;
        f.telephoneCountryNumber = number;
        core::setSystemFormats(f);
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};

private:
    QString m_savedFolder;
};

}  // namespace

TEST_F(StartTest, CountryCodeFromTheLocale)
{
    // Numbers without a code of their own, such as 46 and 49, give "Other".
    const std::pair<int, const char*> cases[] = {{1, "US"},  {27, "ZA"},    {44, "UK"},   {61, "AU"},
                                                 {64, "NZ"}, {46, "Other"}, {49, "Other"}};
    for (const auto& [number, code] : cases) {
        setCountryNumber(number);
        // Runs only the startup sequence, writing into the shared startup values, without building
        // the window.
        app::runStartupSequence(core::startupValues());
        EXPECT_EQ(core::startupValues().countryCode, QString::fromLatin1(code)) << number;
    }
}

TEST_F(StartTest, FoldersComeFromTheCurrentFolderAndMissingFilesGiveDefaults)
{
    TfmStart start;
    const core::StartupValues& v = core::startupValues();
    EXPECT_EQ(v.programFolder, QDir::currentPath());
    EXPECT_EQ(v.dataFolder, folder.path() + "/Databases");
    EXPECT_EQ(v.helpFolder, folder.path() + "/Help");
    EXPECT_EQ(v.envelope, QStringLiteral("Right side"));
    EXPECT_EQ(v.topMargin, 10);
    EXPECT_EQ(v.bottomMargin, 15);
    EXPECT_TRUE(v.company.name.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_NE(report::previewInterface(), nullptr);
}

TEST_F(StartTest, TablesOfOlderVersionsAreUpgradedOnceWithTheirMessages)
{
    // Rebuilds two tables at version 1 with their existing passwords, so the start has to upgrade
    // them.
    for (const char* table : {"Customers", "IHead"}) {
        QFile::remove(folder.dataFolder() + "/" + table + ".db");
        data::createTableFile(folder.dataFolder(), *data::Schema::table(table, 1),
                              data::tablePassword(folder.dataFolder(), table));
    }
    {
        TfmStart start;
    }
    // Each step is one message: Customers goes from 1 to 5 in four steps, and IHead, named
    // Invoice, goes from 1 to 3 in two.
    EXPECT_EQ(
        messages.texts(),
        (QStringList{
            "Customers database is upgraded from version 1 to 2", "Customers database is upgraded from version 2 to 3",
            "Customers database is upgraded from version 3 to 4", "Customers database is upgraded from version 4 to 5",
            "Invoice database is upgraded from version 1 to 2", "Invoice database is upgraded from version 2 to 3"}));
    // Each of the six upgrade messages comes with a beep.
    EXPECT_EQ(messages.beeps, 6);
    messages.clear();
    {
        TfmStart again;
    }  // a second start upgrades nothing
    EXPECT_TRUE(messages.shown.isEmpty());
    // Opens the table with its password to read the stored version, confirming that the upgrade
    // reached 5.
    data::Session s(QStringLiteral("sCheck"), folder.dataFolder());
    s.addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")));
    EXPECT_EQ(s.tableVersion(QStringLiteral("Customers")), 5);
}

TEST_F(StartTest, ATableThatCannotBeUsedIsNamedAtStartWithItsCause)
{
    using Folder = testsupport::TempProgramFolder;
    struct Case {
        const char* name;
        std::function<void(const Folder&)> harm;
        QStringList says;
    };
    // Each case harms the folder in one way and expects a single confirmation that names every
    // unusable table with its cause.
    const Case cases[] = {
        {"no tables at all",
         [](const Folder& f) {
             for (const QString& name : QDir(f.dataFolder()).entryList({"*.db"}))
                 QFile::remove(f.dataFolder() + "/" + name);
         },
         {"The customer register (Customers.db): the file is missing.",
          "The fixed assets (Assets.db): the file is missing."}},
        {"no key file",
         [](const Folder& f) { QFile::remove(f.path() + "/Zovidu.keys"); },
         {"The saved invoices (IHead.db): it is encrypted and the key file Zovidu.keys is missing."}},
        {"key file of another installation",
         [](const Folder& f) {
             // A separate folder gives a key file from another installation, which cannot open
             // this folder's tables.
             Folder other;
             data::createDataFolder(other.path());
             QFile::remove(f.path() + "/Zovidu.keys");
             QFile::copy(other.path() + "/Zovidu.keys", f.path() + "/Zovidu.keys");
         },
         {"The product register (Products.db): the key in Zovidu.keys does not open it"}},
        {"not a table",
         [](const Folder& f) { f.writeFile("Databases/Groups.db", "a letter saved under the wrong name"); },
         {"The accounting groups (Groups.db): the file is not a table of this program."}},
        {"a newer version",
         [](const Folder& f) { testsupport::setFileVersion(f.dataFolder() + "/TRow.db", 3); },
         {"The invoice being written (TRow.db): it was written by a newer version of the program (table version 3)."}},
    };
    for (const Case& c : cases) {
        // A copy of the fixture's program folder (a fresh one takes a second to make).
        Folder program;
        for (const QString& name : QDir(folder.dataFolder()).entryList(QDir::Files))
            QFile::copy(folder.dataFolder() + "/" + name, program.dataFolder() + "/" + name);
        QFile::copy(folder.path() + "/Zovidu.keys", program.path() + "/Zovidu.keys");
        // The start reads its folders from the current one, so it is moved to the copy. TearDown
        // restores the fixture's saved folder.
        QDir::setCurrent(program.path());
        c.harm(program);
        messages.clear();
        // Declining the restore lets the start go on, and the menu must then stay usable.
        messages.defaultAnswer = false;  // no restore now
        TfmStart start;
        ASSERT_EQ(messages.shown.size(), 1) << c.name << ": " << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Confirmation) << c.name;
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.endsWith("Restore your data from a backup now?")) << c.name;
        for (const QString& line : c.says)
            EXPECT_TRUE(text.contains(line)) << c.name << ": " << text.toStdString();
        // The message names tables by description and file, never by the bare word dbs.
        EXPECT_FALSE(text.contains("dbs")) << c.name;
        EXPECT_TRUE(start.MainMenu1->isEnabled());
    }
}

TEST_F(StartTest, RestoreOfferedAtStartBringsADamagedBookBack)
{
    QDir().mkpath(folder.path() + "/media");
    // The backup goes into the media folder before Notes.db is damaged, so the restore has the old
    // bytes to bring back.
    const setup::Outcome backup =
        setup::makeBackup(folder.dataFolder(), folder.path() + "/media", QDateTime::currentDateTime());
    ASSERT_FALSE(backup.folder.isEmpty()) << backup.error.toStdString();
    const QByteArray notes = folder.readFile("Databases/Notes.db");
    folder.writeFile("Databases/Notes.db", "overwritten by accident");
    bool offered = false;
    // The handler receives each dialog shown modally and returns its result. It works the backup
    // window by filling in the folder and clicking restore, and only when the restore button is
    // visible.
    platform::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* window = dynamic_cast<TfmBackup*>(&dialog);
        offered = window && window->btnStartRestore->isVisible();
        if (offered) {
            window->edFolder->setText(folder.path() + "/media");
            window->btnStartRestore->click();
        }
        dialog.close();
        return int(QDialog::Rejected);
    });
    {
        TfmStart start;
    }
    EXPECT_TRUE(offered);
    // After the restore, Notes.db holds its bytes from before the damage, and the program asks to
    // be restarted.
    EXPECT_EQ(folder.readFile("Databases/Notes.db"), notes);
    EXPECT_TRUE(messages.texts().contains("Please close and restart the program!"))
        << messages.texts().join("|").toStdString();
}

TEST_F(StartTest, WriteInvoiceMakesTheEditorWithItsCompanionsAndReleasesThemAll)
{
    TfmStart start;
    // Two rounds show that the command still works after the first round's windows are released.
    for (int round = 0; round < 2; ++round) {
        bool shown = false;
        platform::ScopedModalHandler handler([&](QDialog& dialog) {
            shown = true;
            // While the editor runs modally, the shared pointers name the editor and its two
            // companions.
            EXPECT_EQ(&dialog, dynamic_cast<QDialog*>(fmInvoice));
            EXPECT_NE(fmTaxget, nullptr);
            EXPECT_NE(fmGetInv, nullptr);
            dialog.close();
            return int(QDialog::Rejected);
        });
        start.mnWriteInvoice->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(fmInvoice, nullptr);
        EXPECT_EQ(fmTaxget, nullptr);
        EXPECT_EQ(fmGetInv, nullptr);
        // After the command, every shared pointer is null and no dialog is left as a child of the
        // main window.
        EXPECT_TRUE(start.findChildren<QDialog*>().isEmpty());
    }
}

TEST_F(StartTest, SettingsAreReadAtStart)
{
    // Both settings files sit in the Databases folder.
    folder.writeFile("Databases/Zovidu.ini", "[Company]\nName=Acme Ltd\nBank=IBAN 1\n");
    folder.writeFile("Databases/ZoviduInv.ini",
                     "[Invoice]\nEnvelope=Left side\n[Printing]\nTopmargin=0x14\nBottommargin=7\n");
    TfmStart start;
    const core::StartupValues& v = core::startupValues();
    EXPECT_EQ(v.company.name, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(v.company.bank, QStringLiteral("IBAN 1"));
    EXPECT_EQ(v.envelope, QStringLiteral("Left side"));
    // Topmargin is given as 0x14 and read as the number 20, so hex notation is accepted.
    EXPECT_EQ(v.topMargin, 20);
    EXPECT_EQ(v.bottomMargin, 7);
}

TEST_F(StartTest, ScreenCheckAndStartPicture)
{
    // 800 is the narrowest width without a warning, and 799 is the first with one.
    for (int width : {800, 799}) {
        messages.clear();
        platform::setScreenSizeForTests(platform::ScreenSize{width, 561});
        TfmStart start;
        if (width == 800) {
            EXPECT_TRUE(messages.shown.isEmpty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Plain);
            EXPECT_EQ(messages.shown[0].text,
                      QStringLiteral("This program does not work well\r\rwith less screen resolution than 800 x 600"));
        }
        EXPECT_EQ(core::startupValues().usableScreenHeight, 561);
        EXPECT_EQ(core::startupValues().screenWidth, width);
        // The 512 by 256 picture is centred with integer halves: at width 799, (799 - 512) / 2 =
        // 143 and (561 - 256) / 2 = 152.
        EXPECT_EQ(start.Image1->pos(), QPoint((width - 512) / 2, (561 - 256) / 2));  // truncated halves
    }
}

TEST_F(StartTest, MenuCaptionsInOrder)
{
    TfmStart start;
    QStringList bar;
    QStringList items;
    // Captions without their mnemonic marks.
    const auto caption = [](const QAction* a) { return QString(a->text()).remove(QLatin1Char('&')); };
    // Lists the bar captions, and each menu item prefixed by its bar caption, in menu order.
    for (QAction* a : start.MainMenu1->actions()) {
        bar << caption(a);
        if (QMenu* m = a->menu())
            for (QAction* item : m->actions())
                items << caption(a) + ">" + caption(item);
    }
    EXPECT_EQ(bar, (QStringList{"Exit", "Invoicing", "Accounting", "Databases", "System", "Help"}));
    EXPECT_EQ(items,
              (QStringList{"Invoicing>Write invoice",
                           "Invoicing>Register payments",
                           "Invoicing>Reminders",
                           "Invoicing>Finance charging",
                           "Invoicing>Expected payments",
                           "Accounting>Enter transactions",
                           "Accounting>Snapshot",
                           "Accounting>Accounting report",
                           "Accounting>Custom reports",
                           "Accounting>Daybook/Ledger",
                           "Accounting>Groups",
                           "Accounting>Fixed assets list",
                           "Databases>Customers",
                           "Databases>Products",
                           "Databases>Invoices",
                           "Databases>Taxes",
                           "System>Company data",
                           "System>Program setup",
                           "System>Logotype installation",
                           "System>Update program",
                           "System>Backup",
                           "System>Password…",
                           "Help>About Zovidu",
                           "Help>Help texts",
                           "Help>Manual",
                           "Help>First start"}));
    // A command whose window does not exist yet says so and cannot be chosen.
    for (QAction* a : start.findChildren<QAction*>()) {
        if (!a->isEnabled()) {
            EXPECT_EQ(a->toolTip(), QStringLiteral("Not available yet")) << a->objectName().toStdString();
        }
    }
    EXPECT_TRUE(start.mnCompany->isEnabled());
}

TEST_F(StartTest, ExitAnsweredNoChangesNothing)
{
    TfmStart start;
    start.show();
    // The recorded service answers the exit question with no, so the window must stay visible.
    messages.answers = {false};
    start.mnExit->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Exit program?"));
    EXPECT_TRUE(start.isVisible());
}

TEST_F(StartTest, HelpCommandsOpenTheirTopics)
{
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmStart start;
    start.mnHelptexts->trigger();
    start.mnFirst->trigger();
    // The two help commands open their own topics in the Help folder's HTML file.
    EXPECT_EQ(help.topics, (QStringList{"IDH_Program", "IDH_First"}));
    EXPECT_EQ(help.lastFile, folder.path() + "/Help/Zovidu.html");
}

TEST_F(StartTest, ManualTriesBothReadersThenReports)
{
    TfmStart start;
    QStringList started;
    bool succeed = false;
    // Records each program start with its arguments and working folder, and reports success or
    // failure as succeed says.
    platform::ScopedProgramStarter starter([&](const QString& program, const QStringList& args, const QString& dir) {
        started << program + " " + args.join(' ') + " in " + dir;
        return succeed;
    });
    // No manual file: nothing can be started.
    start.mnManual->trigger();
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("There is no Acrobat program on this computer.\r\nThe manual can not be read."));

    // With a manual and a configured reader, the system opener is tried first and the configured
    // reader second, both in the Help folder. When both fail, one error follows.
    folder.writeFile("Help/Zovidu.pdf", "%PDF-1.4\n");
    folder.writeFile("Databases/ZoviduInv.ini", "[Help]\nPdfViewer=okular\n");
    messages.clear();
    start.mnManual->trigger();
    const QString pdf = folder.path() + "/Help/Zovidu.pdf";
    const QString help = folder.path() + "/Help";
    EXPECT_EQ(started, (QStringList{"xdg-open " + pdf + " in " + help, "okular " + pdf + " in " + help}));
    EXPECT_EQ(messages.shown.size(), 1);

    started.clear();
    messages.clear();
    // When the first reader succeeds, the second is never tried and nothing is shown.
    succeed = true;
    start.mnManual->trigger();
    EXPECT_EQ(started.size(), 1);  // the first reader did it
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The update page is a setting: only a web address is ever handed to the opener.
TEST_F(StartTest, UpdateWindowOpensOnlyAWebAddressFromTheSettings)
{
    TfmStart start;  // fixes the data folder
    QStringList started;
    bool succeed = true;
    platform::ScopedProgramStarter starter([&](const QString& program, const QStringList& args, const QString&) {
        started << program + " " + args.join(' ');
        return succeed;
    });
    // A null opened value means the address is refused. Accepted ones come out trimmed, with the
    // scheme in lower case and spaces encoded. A file scheme, a plain path, an option, a script
    // scheme and an address without a host are all refused.
    const struct {
        const char* setting;
        const char* opened;  // nullptr: the button stays disabled
    } cases[] = {
        {"https://updates.example.org/zovidu", "https://updates.example.org/zovidu"},
        {"  HTTP://updates.example.org/a b ", "http://updates.example.org/a%20b"},
        {"", nullptr},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"--help", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        folder.writeFile("Databases/ZoviduInv.ini", QByteArray("[Update]\nPage=") + c.setting + "\n");
        started.clear();
        // Each window reads the page setting when it is made, so a new one is built after each
        // rewrite of the settings.
        TfmUpdate update;
        EXPECT_EQ(update.windowTitle(), QStringLiteral("Update program"));
        EXPECT_EQ(update.btnOpen->isEnabled(), c.opened != nullptr);
        // Clicking is tried even while the button is disabled, and for a refused address it must
        // start nothing.
        update.btnOpenClick();
        if (c.opened) {
            EXPECT_EQ(started, QStringList{QStringLiteral("xdg-open ") + QLatin1String(c.opened)});
            EXPECT_TRUE(update.lbPage->text().contains(QLatin1String(c.opened)));
        } else {
            EXPECT_TRUE(started.isEmpty());
            // An address that is there but refused says why, naming it.
            const QString setting = QString::fromLatin1(c.setting).trimmed();
            if (setting.isEmpty())
                EXPECT_TRUE(update.lbPage->text().startsWith(QStringLiteral("No update page is set.")));
            else
                EXPECT_TRUE(update.lbPage->text().startsWith(
                    QStringLiteral("The update page \"%1\" in ZoviduInv.ini, section [Update], key Page, is not "
                                   "opened: ")
                        .arg(setting)))
                    << update.lbPage->text().toStdString();
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    // With an acceptable address and an opener that fails, one error message follows.
    succeed = false;
    folder.writeFile("Databases/ZoviduInv.ini", "[Update]\nPage=https://updates.example.org/\n");
    TfmUpdate update;
    update.btnOpenClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
}

TEST_F(StartTest, AboutBoxShowsBuildVersion)
{
    TAboutBox about;
    ASSERT_EQ(about.versionValues().size(), 10);
    EXPECT_FALSE(about.versionValues().at(2).isEmpty());
    EXPECT_EQ(about.lbVersion->text(), "Version " + about.versionValues().at(2));
    EXPECT_EQ(about.lbCopyright->text(), "Copyright " + about.versionValues().at(4));
    // The about box has a fixed size.
    EXPECT_EQ(about.size(), QSize(214, 281));
}

TEST(CommandWindows, ReleasesEveryWindowInOrderAlsoOnError)
{
    QDialog* first = nullptr;
    QDialog* second = nullptr;
    QStringList destroyed;
    // Each window records its name when destroyed, giving the order of release.
    auto make = [&destroyed](const char* name) {
        auto* d = new QDialog;
        d->setObjectName(QLatin1String(name));
        QObject::connect(d, &QObject::destroyed, [&destroyed, name] { destroyed << QLatin1String(name); });
        return d;
    };
    // The modal handler throws, so the windows are released by leaving the try block through the
    // exception.
    platform::ScopedModalHandler thrower([](QDialog&) -> int { throw std::runtime_error("failed in the window"); });
    try {
        app::CommandWindows windows;
        // keep can also fill a pointer slot that is cleared on release, and it returns the window
        // it was given.
        QDialog* a = windows.keep(make("editor"), &first);
        QDialog* b = windows.keep(make("picker"), &second);
        windows.keep(make("search"));
        // The release order lists picker and then editor. The window left out of it, search, is
        // released after them.
        windows.setReleaseOrder({b, a});
        EXPECT_EQ(first, a);
        EXPECT_EQ(second, b);
        windows.showModal(*a);
        FAIL() << "the modal run should have thrown";
    } catch (const std::runtime_error&) { }
    // All three windows are destroyed in the set order even though the modal run threw, and both
    // pointer slots end up null.
    EXPECT_EQ(destroyed, (QStringList{"picker", "editor", "search"}));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}
