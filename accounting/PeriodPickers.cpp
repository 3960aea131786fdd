#include "accounting/PeriodPickers.h"

#include "platform/SystemFormats.h"

#include <QDateEdit>

namespace accounting {

QDateEdit* periodPicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(platform::systemFormats().shortDateFormat);
    return picker;
}

void showPresentYear(QDateEdit& from, QDateEdit& to)
{
    const int year = core::Date::today().year();
    from.setDate(QDate(year, 1, 1));
    to.setDate(QDate(year, 12, 31));
}

Period periodOf(const QDateEdit& from, const QDateEdit& to)
{
    return {core::Date::fromQDate(from.date()), core::Date::fromQDate(to.date())};
}

} // namespace accounting
