/*
 * Tests settings::IniFile, the reader and writer of the program's ini files, together with the
 * company and startup readers built on it. Readings are checked for typed parsing, defaults,
 * per-key ranges and tolerance of junk. Writes stay in memory until updateFile. It must merge with
 * what others wrote meanwhile, keep unknown lines byte for byte and leave no temporary file. On
 * failure it must report an error and keep both the memory and the old file.
 */
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

using settings::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary program folder, so files never carry over between tests.
    testsupport::TempProgramFolder folder;
    // path gives the absolute name for IniFile, while write and read reach the same file through
    // the Databases folder relative to the program folder.
    QString path(const char* name = "ZoviduInv.ini") const { return folder.dataFolder() + "/" + name; }
    void write(const QByteArray& content, const char* name = "ZoviduInv.ini") const
    {
        folder.writeFile(QStringLiteral("Databases/") + name, content);
    }
    QByteArray read(const char* name = "ZoviduInv.ini") const
    {
        return folder.readFile(QStringLiteral("Databases/") + name);
    }
};

}  // namespace

TEST_F(IniFileTest, TypedReadingsWithDefaults)
{
    // Mixes plain, negative, hex and malformed numbers with a key that has a space in its name and
    // an "=" in its value.
    write("[Invoice]\nTerms=30\nAutonum=2\nAutoCust=yes\nRounding=0\nOffset=-4\nBad=12x\n"
          "Free Text=a=b\n[printing]\ntopmargin=0x14\nBottommargin=0x\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Invoice", "Terms", 0), 30);
    EXPECT_TRUE(ini.readBool("Invoice", "Autonum", false));    // any non-zero number
    EXPECT_FALSE(ini.readBool("Invoice", "AutoCust", false));  // not a number: default
    EXPECT_TRUE(ini.readBool("Invoice", "AutoCust", true));
    EXPECT_FALSE(ini.readBool("Invoice", "Rounding", true));
    EXPECT_EQ(ini.readInteger("Invoice", "Offset", 0), -4);
    EXPECT_EQ(ini.readInteger("Invoice", "Bad", 7), 7);
    EXPECT_EQ(ini.readString("INVOICE", "free text", ""), QStringLiteral("a=b"));  // after the first "="
    // "0x14" is read as hex, giving 20.
    EXPECT_EQ(ini.readInteger("Printing", "Topmargin", 10), 20);
    EXPECT_EQ(ini.readInteger("Printing", "Bottommargin", 15), 15);  // "0x" alone is no number
    EXPECT_EQ(ini.readString("Invoice", "Missing", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.readString("Nowhere", "Terms", "dflt"), QStringLiteral("dflt"));
}

TEST_F(IniFileTest, NumbersOutsideTheirKeysRangeReadAsTheDefault)
{
    // Hand-edited values that would overflow a counter or give a due date centuries away.
    write("[Invoice]\nLastNo=2147483647\nTerms=2147483647\nLastCustNo=-1\nReminder1Days=0x7fffffff\n"
          "Reminder2Days=999\nOther=2147483647\nHuge=0xFFFFFFFF\n[Printing]\nTopmargin=200\nBottommargin=129\n");
    const IniFile ini(path());
    // Each key has its own bounds: Reminder2Days accepts 999 and Bottommargin accepts 129, but
    // Topmargin rejects 200. LastNo and Terms at the largest int, a negative LastCustNo and a hex
    // maximum for Reminder1Days all fall back to the default.
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"Invoice", "LastNo", 7, 7},
        {"Invoice", "Terms", 30, 30},
        {"Invoice", "LastCustNo", 0, 0},
        {"Invoice", "Reminder1Days", 14, 14},
        {"Invoice", "Reminder2Days", 0, 999},
        {"Invoice", "Other", 0, 2147483647},  // no range known
        {"Invoice", "Huge", 5, 5},            // beyond an integer: no number
        {"Printing", "Topmargin", 10, 10},
        {"Printing", "Bottommargin", 15, 129},
    };
    for (const auto& [section, key, fallback, expected] : cases)
        EXPECT_EQ(ini.readInteger(section, key, fallback), expected) << key;
}

TEST_F(IniFileTest, AByteOrderMarkIsReadKeptAndAddsNoSecondSection)
{
    // The file starts with the byte order mark and uses CRLF line ends.
    write("\xEF\xBB\xBF[Company]\r\nName=Ann's Bakery\r\nCity=Bath\r\n", "Zovidu.ini");
    IniFile ini(path("Zovidu.ini"));
    core::CompanyData company = settings::readCompanyData(ini);
    EXPECT_EQ(company.name, QStringLiteral("Ann's Bakery"));
    EXPECT_EQ(company.city, QStringLiteral("Bath"));
    company.city = QStringLiteral("Bristol");
    settings::writeCompanyData(ini, company);
    ASSERT_TRUE(ini.updateFile());
    const QByteArray written = read("Zovidu.ini");
    // After the write, the mark is still in front and the untouched Name line comes out ending in
    // "\n".
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF[Company]\nName=Ann's Bakery\n")) << written.constData();
    EXPECT_EQ(written.count("[Company]"), 1);
    EXPECT_EQ(settings::readCompanyData(IniFile(path("Zovidu.ini"))).city, QStringLiteral("Bristol"));
}

TEST_F(IniFileTest, WritingLeavesNoTemporaryFileBehind)
{
    write("[Invoice]\nTerms=10\n");
    IniFile ini(path());
    ini.writeInteger("Invoice", "Terms", 30);
    ASSERT_TRUE(ini.updateFile());
    // The wildcard also catches any sibling named after the file, such as a leftover temporary
    // copy.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList({"ZoviduInv.ini*"}, QDir::Files | QDir::Hidden),
              QStringList{"ZoviduInv.ini"});
    EXPECT_EQ(read(), QByteArray("[Invoice]\nTerms=30\n"));
    // Written by the owner for the owner, also over a file others could read.
    EXPECT_EQ(QFile(path()).permissions() & 0x0077, 0);
    EXPECT_TRUE(QFile(path()).permissions() & QFileDevice::WriteOwner);
}

TEST_F(IniFileTest, DatesInTheShortDateFormat)
{
    write("[Invoice]\nLastDate=2026-12-15\nBroken=15.12.2026\n");
    const IniFile ini(path());
    const core::Date zero;
    // The caller passes the format; "15.12.2026" does not match it, so that key gives the default.
    EXPECT_EQ(ini.readDate("Invoice", "LastDate", zero, "yyyy-MM-dd"), core::Date::fromYmd(2026, 12, 15));
    EXPECT_EQ(ini.readDate("Invoice", "Broken", zero, "yyyy-MM-dd"), zero);
    EXPECT_EQ(ini.readDate("Invoice", "Absent", zero, "yyyy-MM-dd"), zero);
}

TEST_F(IniFileTest, EmptyAndMissingFilesGiveTheStartupDefaults)
{
    // Runs once without the files and once with empty ones, and both must give the same values.
    for (bool exists : {false, true}) {
        testsupport::TempProgramFolder f;
        if (exists) {
            f.writeFile("Databases/ZoviduInv.ini", "");
            f.writeFile("Databases/Zovidu.ini", "");
        }
        core::StartupValues v;
        v.setProgramFolder(f.path());
        // These fields are cleared first, so the expected values can only come from
        // readStartupSettings.
        v.envelope.clear();
        v.topMargin = v.bottomMargin = 0;
        settings::readStartupSettings(v);
        EXPECT_EQ(v.envelope, QStringLiteral("Right side"));
        EXPECT_EQ(v.topMargin, 10);
        EXPECT_EQ(v.bottomMargin, 15);
        EXPECT_TRUE(v.company.name.isEmpty());
        // Reading the file afterwards shows that the startup read wrote no keys into it.
        const IniFile ini(f.dataFolder() + "/ZoviduInv.ini");
        EXPECT_EQ(ini.readInteger("Invoice", "Terms", 0), 0);
        EXPECT_FALSE(ini.readBool("Invoice", "Autonum", false));
        EXPECT_FALSE(ini.readBool("Invoice", "Rounding", false));
    }
}

TEST_F(IniFileTest, JunkIsToleratedAndKeptByteForByte)
{
    // Lines before any section, a comment, a line with no "=", an empty key and a duplicate key.
    QByteArray junk = "stray line before sections\n; comment\n[Invoice]\nno equals sign here\n=novalue\n"
                      "Terms=14\nTerms=99\n";
    junk += QByteArray(1024 * 1024, 'x') + "\n";
    // The explicit length of 15 keeps the embedded zero byte and the bytes after it.
    junk += QByteArray("\xff\xfe\x00\x01 binary=\x80\x81\n", 15);
    junk += "[Printing]\r\nTopmargin=12\r\n";
    write(junk);
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Invoice", "Terms", 0), 14);  // the first of duplicate keys
    EXPECT_EQ(ini.readInteger("Printing", "Topmargin", 0), 12);
    ini.writeInteger("Invoice", "Terms", 21);
    ASSERT_TRUE(ini.updateFile());
    QByteArray expected = junk;
    // Only the first Terms line changes; the duplicate "Terms=99" stays as it was.
    expected.replace("Terms=14\n", "Terms=21\n");
    expected.replace("\r\n", "\n");  // lines are written with the platform's line end
    EXPECT_EQ(read(), expected);
}

TEST_F(IniFileTest, WriterKeepsKeysOthersWroteMeanwhile)
{
    write("[Invoice]\nLastCustNo=5\nLastNo=1\n");
    IniFile editor(path());     // the invoice editor holds its copy for a long time
    IniFile customers(path());  // the customer register writes meanwhile
    customers.writeInteger("Invoice", "LastCustNo", 42);
    ASSERT_TRUE(customers.updateFile());

    // The editor writes after the other writer saved, so updateFile must reread the file and apply
    // only its own changes; otherwise LastCustNo would go back to 5.
    editor.writeInteger("Invoice", "LastNo", 3);
    editor.writeString("Invoice", "LastDate", "2026-12-15");
    ASSERT_TRUE(editor.updateFile());

    const IniFile after(path());
    EXPECT_EQ(after.readInteger("Invoice", "LastCustNo", 0), 42);
    EXPECT_EQ(after.readInteger("Invoice", "LastNo", 0), 3);
    EXPECT_EQ(after.readString("Invoice", "LastDate", ""), QStringLiteral("2026-12-15"));
}

TEST_F(IniFileTest, CreatesTheFileWithNewSections)
{
    IniFile ini(path("Zovidu.ini"));
    // No file exists yet, so updateFile has to create it.
    EXPECT_FALSE(ini.existedWhenRead());
    core::CompanyData c;
    c.name = QStringLiteral("Ström & Co");
    c.bank = QStringLiteral("Bank\r\nline");  // a line break must not split the value
    settings::writeCompanyData(ini, c);
    ASSERT_TRUE(ini.updateFile());
    const IniFile back(path("Zovidu.ini"));
    const core::CompanyData r = settings::readCompanyData(back);
    EXPECT_EQ(r.name, c.name);
    // The CRLF inside the value is stored as two spaces, so the value stays on one line.
    EXPECT_EQ(r.bank, QStringLiteral("Bank  line"));
    // Keys come out in the order writeCompanyData writes them, with empty values written as
    // "Key=".
    EXPECT_TRUE(read("Zovidu.ini").startsWith("[Company]\nName=Str\xc3\xb6m & Co\nShortname=\n"));
}

TEST_F(IniFileTest, FailedWriteReportsTheSystemErrorAndKeepsMemoryAndOldFile)
{
    // The parent folder does not exist, so no file can be made there.
    IniFile missing(folder.path() + "/NoSuchFolder/ZoviduInv.ini");
    missing.writeInteger("Invoice", "Terms", 30);
    QString error;
    EXPECT_FALSE(missing.updateFile(&error));
    EXPECT_FALSE(error.isEmpty());
    // The unsaved value can still be read from memory after the failed write.
    EXPECT_EQ(missing.readInteger("Invoice", "Terms", 0), 30);

    if (geteuid() != 0) {  // root writes through read-only folders
        write("[Invoice]\nTerms=10\n");
        // Making the data folder read-only for its owner stops the replacement file from being
        // created.
        QFile::setPermissions(folder.dataFolder(), QFile::ReadOwner | QFile::ExeOwner);
        IniFile ini(path());
        ini.writeInteger("Invoice", "Terms", 30);
        EXPECT_FALSE(ini.updateFile(&error));
        // Write permission is given back before the old file is read and compared.
        QFile::setPermissions(folder.dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(read(), QByteArray("[Invoice]\nTerms=10\n"));
    }
}
