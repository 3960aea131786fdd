#pragma once

// The reminders window's settings, overdue list and records, without widgets.

#include "core/Date.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the reminders window needs besides its windows: the settings of the three reminders,
// the overdue list, and the statements that record a printed reminder.
namespace receivables {

inline constexpr int MaxReminders = 3;

// [Invoice] Reminder1Days..Reminder3Days and Reminder1Text..Reminder3Text of the invoice
// settings file; a missing key reads as 0 or as an empty text. Texts come decoded.
struct ReminderSettings {
    std::array<int, MaxReminders> days{};
    std::array<QString, MaxReminders> texts;

    static ReminderSettings read(const QString& dataFolder);
    int daysFor(int reminderNumber) const { return days[std::size_t(reminderNumber - 1)]; }
    const QString& textFor(int reminderNumber) const { return texts[std::size_t(reminderNumber - 1)]; }
};

// The overdue invoices: printed, unsettled invoices (not credit invoices or receipts, not
// standard invoices, not skipped) that fell due before :LIMIT, each with the dates of its
// printed reminders; :Nolldatum is day 0, an archive date that counts as none. The first run of a window is ordered by due date in four lines; the
// later runs are three lines, ordered as asked.
QStringList overdueListSql(const QString& orderBy = QStringLiteral("i.Due"), bool firstRun = false);

// The order a click on a column title of the list asks for; nothing for a title that does
// not change the order.
std::optional<QString> orderForTitle(const QString& title);

// The reminder that comes next: 3 after a second one, 2 after a first, else 1.
int reminderNumber(bool date1Set, bool date2Set);

// The statement that records reminder n (1 to 3) as printed on :Dat for invoice :Number.
QStringList recordReminderSql(int reminderNumber);

}  // namespace receivables
