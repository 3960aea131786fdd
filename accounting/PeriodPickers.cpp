/*
 * Makes the named date boxes of a report period, fills them with the present calendar year, and
 * reads them back as a Period.
 */
#include "accounting/PeriodPickers.h"

#include "widgets/DateBox.h"

namespace accounting {

widgets::DateBox* periodPicker(QWidget* parent, const char* name)
{
    auto* picker = new widgets::DateBox(parent);
    picker->setObjectName(QLatin1String(name));
    return picker;
}

void showPresentYear(widgets::DateBox& from, widgets::DateBox& to)
{
    const int year = core::Date::today().year();
    from.setDate(QDate(year, 1, 1));
    to.setDate(QDate(year, 12, 31));
}

Period periodOf(const widgets::DateBox& from, const widgets::DateBox& to)
{
    return {core::Date::fromQDate(from.date()), core::Date::fromQDate(to.date())};
}

}  // namespace accounting
