#include "invoicing/InvoiceNumbering.h"

#include "data/Query.h"
#include "data/Session.h"
#include "invoicing/InvoiceRules.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"

namespace invoicing {

namespace {

const QString StoredDateFormat = QStringLiteral("yyyy-MM-dd");
const QString LastDate = QStringLiteral("LastDate");
const QString LastNo = QStringLiteral("LastNo");

}  // namespace

DayCounter readDayCounter(const settings::IniFile& file, const QString& shortDateFormat)
{
    const QString section = settings::InvoiceSection;
    const QString text = file.readString(section, LastDate, QString()).trimmed();
    DayCounter counter;
    counter.day = core::Date::parse(text, StoredDateFormat)
                      .value_or(core::Date::parse(text, shortDateFormat).value_or(core::Date()));
    counter.last = file.readInteger(section, LastNo, 0);
    return counter;
}

void writeDayCounter(settings::IniFile& file, const DayCounter& counter)
{
    file.writeString(settings::InvoiceSection, LastDate, counter.day.format(StoredDateFormat));
    file.writeInteger(settings::InvoiceSection, LastNo, counter.last);
}

QString nextInvoiceNumber(DayCounter& counter, core::Date today, const QString& shortDateFormat,
                          const std::function<bool(const QString&)>& taken)
{
    if (counter.day != today) {
        counter.day = today;
        counter.last = 0;
    }
    QString number;
    do
        number = invoiceNumber(today, shortDateFormat, ++counter.last);
    while (taken && taken(number));
    return number;
}

bool invoiceNumberTaken(data::Session& session, const QString& number, qint64 exceptId)
{
    if (number.isEmpty())
        return false;
    data::Query q(session);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM IHead WHERE \"Invoice no\" = :Number AND ID <> :Own"));
    q.setParam(QStringLiteral("Number"), data::Value(number));
    q.setParam(QStringLiteral("Own"), data::Value(exceptId));
    q.open();
    return q.field(0).asInt() > 0;
}

}  // namespace invoicing
