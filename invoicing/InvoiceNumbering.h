#pragma once

// Automatic invoice numbers: the date and the day's counter, never given twice.

#include "core/Date.h"

#include <QString>

#include <functional>

namespace data {
class Session;
}
namespace settings {
class IniFile;
}

// Automatic invoice numbers: today's date in the short date format without its separators,
// then the day's counter. The counter lives in the invoice settings file ("LastDate" and
// "LastNo"); the saved invoices in IHead are the final word on which numbers are given.
namespace invoicing {

// The last automatic number given, as the invoice settings file keeps it.
struct DayCounter {
    core::Date day;  // the day the counter counts for
    int last = 0;    // the last counter given on that day
};

// "LastDate" is written as yyyy-MM-dd so that it survives a change of the system's date
// format; a date that older versions wrote in the short date format is still understood.
DayCounter readDayCounter(const settings::IniFile& file, const QString& shortDateFormat);
// Sets "LastDate" and "LastNo" together in the file's copy; the caller writes the file.
void writeDayCounter(settings::IniFile& file, const DayCounter& counter);

// The next number for `today`. A counter of another day starts again at 0. A number that
// `taken` reports as given already is passed over and its counter used up: under a short
// date format without leading zeros two days can spell the same digits (1/21/26 and
// 12/1/26 both give "12126"), and the saved invoices decide, not the counter.
QString nextInvoiceNumber(DayCounter& counter, core::Date today, const QString& shortDateFormat,
                          const std::function<bool(const QString&)>& taken);

// Whether an invoice head other than the one with ID `exceptId` holds this number. IHead
// must be open in the session (a query inside a transaction attaches no file).
bool invoiceNumberTaken(data::Session& session, const QString& number, qint64 exceptId = 0);

}  // namespace invoicing
