/*
 * Reads the three reminders' settings and builds the reminders window's SQL as lists of lines,
 * without touching a database. The overdue list is pieced together from four fixed fragments, a
 * column title is mapped to an ORDER BY expression, and the number of the next reminder decides
 * whether a REMINDERS row is inserted or updated. The window itself sets :LIMIT, :Nolldatum,
 * :Number and :Dat.
 */
#include "receivables/ReminderRules.h"

#include "settings/IniFile.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"

namespace receivables {

namespace {

const QString Select = QStringLiteral("SELECT i.\"Invoice no\", i.\"Invoice date\", i.Customer, i.Total, i.Rest, "
                                      "i.Due, r.\"Date 1\", r.\"Date 2\", r.\"Date 3\"");
// The outer join keeps invoices that have no reminder row yet; their three dates come back null.
const QString From = QStringLiteral("FROM IHEAD i LEFT OUTER JOIN REMINDERS r ON (i.\"Invoice no\" = r.Source)");
const QString Unsettled = QStringLiteral(
    "WHERE i.Document = 'Invoice' AND ((i.Paid IS NULL) OR (i.Rest > 0)) AND (i.\"Invoice no\" IS NOT NULL)");
// Skipping an invoice stores Reminder = 4, so a skipped invoice fails Reminder < 4 and drops out
// of the list.
const QString Overdue = QStringLiteral("AND ((i.Archived IS NULL) OR (i.Archived = :Nolldatum)) AND (i.Due < :LIMIT) "
                                       "AND ((i.Reminder < 4) OR (i.Reminder IS NULL)) "
                                       "AND (UPPER(i.Customer) NOT LIKE 'STANDARD%')");

}  // namespace

ReminderSettings ReminderSettings::read(const QString& dataFolder)
{
    const settings::IniFile file(settings::invoiceFilePath(dataFolder));
    ReminderSettings s;
    // For n = 1 the keys read are Reminder1Days and Reminder1Text, stored at index 0.
    for (int n = 1; n <= MaxReminders; ++n) {
        const QString key = QStringLiteral("Reminder%1").arg(n);
        s.days[std::size_t(n - 1)] = file.readInteger(settings::InvoiceSection, key + QStringLiteral("Days"), 0);
        s.texts[std::size_t(n - 1)] = TdmService::DecodeSettingsText(
            file.readString(settings::InvoiceSection, key + QStringLiteral("Text"), QString()));
    }
    return s;
}

QStringList overdueListSql(const QString& orderBy, bool firstRun)
{
    const QString order = QStringLiteral(" ORDER BY ") + orderBy;
    // The two forms differ only in whether the Overdue condition is a line of its own.
    if (firstRun)
        return {Select, From, Unsettled, Overdue + order};
    return {Select, From, Unsettled + QLatin1Char(' ') + Overdue + order};
}

std::optional<QString> orderForTitle(const QString& title)
{
    // "Invoice no" sorts by invoice date. "Delayed" sorts by due date, since it counts the days
    // from the due date.
    if (title == QLatin1String("Invoice date") || title == QLatin1String("Invoice no"))
        return QStringLiteral("i.\"Invoice date\"");
    if (title == QLatin1String("Customer"))
        return QStringLiteral("i.Customer");
    if (title == QLatin1String("Total"))
        return QStringLiteral("i.Total");
    if (title == QLatin1String("Due") || title == QLatin1String("Delayed"))
        return QStringLiteral("i.Due");
    return std::nullopt;
}

int reminderNumber(bool date1Set, bool date2Set)
{
    // Date 2 set gives 3, only Date 1 set gives 2, and neither gives 1.
    if (date2Set)
        return 3;
    return date1Set ? 2 : 1;
}

QStringList recordReminderSql(int reminderNumber)
{
    // The first reminder creates the row; a later one sets its own column, so 3 gives SET "Date 3"
    // = :Dat.
    if (reminderNumber == 1)
        return {QStringLiteral("INSERT INTO REMINDERS"), QStringLiteral("(Source, \"Date 1\") VALUES(:Number, :Dat)")};
    return {QStringLiteral("UPDATE REMINDERS"), QStringLiteral("SET \"Date %1\" = :Dat").arg(reminderNumber),
            QStringLiteral("WHERE Source = :Number")};
}

}  // namespace receivables
