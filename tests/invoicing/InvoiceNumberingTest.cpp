// Automatic invoice numbers: the day counter as the settings file keeps it, and numbers
// that never repeat even where two days spell the same digits.

#include "invoicing/InvoiceNumbering.h"
#include "settings/IniFile.h"
#include "support/TempFolder.h"

#include <QSet>

#include <gtest/gtest.h>

using core::Date;
using invoicing::DayCounter;

TEST(InvoiceNumbering, DaysThatSpellTheSameDigitsNeverShareANumber)
{
    // M/d/yy without leading zeros: 1/21/26 and 12/1/26 both spell 12126.
    const QString format = QStringLiteral("M/d/yy");
    QSet<QString> saved;
    DayCounter counter;
    const auto give = [&](Date day) {
        const QString number =
            invoicing::nextInvoiceNumber(counter, day, format, [&](const QString& n) { return saved.contains(n); });
        saved.insert(number);
        return number;
    };
    EXPECT_EQ(give(Date::fromYmd(2026, 1, 21)), "121261");
    EXPECT_EQ(give(Date::fromYmd(2026, 1, 21)), "121262");
    // On 1 December the counter starts again, and passes over what 21 January gave.
    EXPECT_EQ(give(Date::fromYmd(2026, 12, 1)), "121263");
    EXPECT_EQ(counter.day, Date::fromYmd(2026, 12, 1));
    EXPECT_EQ(counter.last, 3);
    // Unsaved numbers are not in the way: a number never printed may be given again.
    saved.clear();
    counter = DayCounter{};
    EXPECT_EQ(give(Date::fromYmd(2004, 5, 17)),
              "51704"
              "1");
}

TEST(InvoiceNumbering, TheCounterDaySurvivesAChangeOfTheDateFormat)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.path() + QStringLiteral("/ZoviduInv.ini");
    struct Case {
        const char* file;
        const char* shortFormat;
        Date day;
        int last;
    } cases[] = {
        {"[Invoice]\nLastDate=2026-12-15\nLastNo=7\n", "dd.MM.yyyy", Date::fromYmd(2026, 12, 15), 7},
        {"[Invoice]\nLastDate=2026-12-15\nLastNo=7\n", "M/d/yy", Date::fromYmd(2026, 12, 15), 7},
        // As older versions wrote it, in the short date format of the day.
        {"[Invoice]\nLastDate=15.12.2026\nLastNo=4\n", "dd.MM.yyyy", Date::fromYmd(2026, 12, 15), 4},
        {"[Invoice]\nLastDate=0\n", "dd.MM.yyyy", Date(), 0},
        {"", "dd.MM.yyyy", Date(), 0},
    };
    for (const Case& c : cases) {
        folder.writeFile(QStringLiteral("ZoviduInv.ini"), c.file);
        settings::IniFile file(path);
        const DayCounter read = invoicing::readDayCounter(file, QString::fromLatin1(c.shortFormat));
        EXPECT_EQ(read.day, c.day) << c.file;
        EXPECT_EQ(read.last, c.last) << c.file;
    }

    settings::IniFile file(path);
    invoicing::writeDayCounter(file, DayCounter{Date::fromYmd(2026, 1, 2), 12});
    ASSERT_TRUE(file.updateFile());
    settings::IniFile back(path);
    EXPECT_EQ(back.readString("Invoice", "LastDate", ""), "2026-01-02");
    EXPECT_EQ(back.readInteger("Invoice", "LastNo", 0), 12);
}
