/*
 * Converts between the program's day numbers and QDate through a fixed Julian day offset, and
 * writes and reads dates by a short date pattern. format() walks the pattern in runs of equal
 * letters. parse() takes the field order from the pattern and assigns the text's digit runs in
 * that order. It reads two-digit years with the same century window format() uses, so a year
 * written with two digits reads back as the same year.
 */
#include "core/Date.h"

#include "core/Clock.h"

#include <QList>

namespace core {

namespace {

// This is the Julian day of day 0; adding a day number to it gives QDate's Julian day, e.g. 1
// January 1900 is day 2.
const qint64 kJulianDayZero = QDate(1899, 12, 30).toJulianDay();

enum class Field { Day, Month, Year };

// Two-digit years read as the century from this year on: 50 is 1950, 49 is 2049.
constexpr int kTwoDigitYearsFrom = 1950;

// True for 1950 through 2049, the only years whose last two digits parse() maps back to
// themselves.
bool hasTwoDigitSpelling(int year) { return year >= kTwoDigitYearsFrom && year < kTwoDigitYearsFrom + 100; }

// The order of day, month and year in a short date pattern.
QList<Field> fieldOrder(const QString& pattern)
{
    // Keeps only the first appearance of each field, so "dd.MM.yyyy" gives Day, Month, Year; a
    // pattern lacking a field gives fewer than three.
    QList<Field> order;
    auto add = [&order](Field f) {
        if (!order.contains(f))
            order.append(f);
    };
    for (QChar c : pattern) {
        if (c == QLatin1Char('d'))
            add(Field::Day);
        else if (c == QLatin1Char('M'))
            add(Field::Month);
        else if (c == QLatin1Char('y'))
            add(Field::Year);
    }
    return order;
}

}  // namespace

Date Date::fromYmd(int year, int month, int day) { return fromQDate(QDate(year, month, day)); }

Date Date::fromQDate(const QDate& date) { return Date(std::int32_t(date.toJulianDay() - kJulianDayZero)); }

Date Date::today() { return clockToday(); }

QDate Date::toQDate() const { return QDate::fromJulianDay(kJulianDayZero + m_day); }

QString Date::format(const QString& shortDateFormat) const
{
    const QDate d = toQDate();
    QString out;
    const int n = int(shortDateFormat.size());
    // Each run of one repeated character is handled at once: "dd" on the 5th writes "05", "d"
    // writes "5".
    for (int i = 0; i < n;) {
        const QChar c = shortDateFormat[i];
        int run = 1;
        while (i + run < n && shortDateFormat[i + run] == c)
            ++run;
        if (c == QLatin1Char('d') && run <= 2) {
            out += run == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (c == QLatin1Char('M') && run <= 2) {
            out += run == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (c == QLatin1Char('y')) {
            // A year that two digits would read back as another one keeps all four.
            if (run <= 2 && hasTwoDigitSpelling(d.year()))
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else {
            // Any other run, including a d or M run longer than two, is copied as it stands.
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

std::optional<Date> Date::parse(const QString& text, const QString& shortDateFormat)
{
    const QList<Field> order = fieldOrder(shortDateFormat);
    if (order.size() != 3)
        return std::nullopt;
    // Split the text into runs of digits; everything between them must be a separator
    // that the pattern itself uses.
    QString separators;
    for (QChar c : shortDateFormat)
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))
            separators += c;
    const QString t = text.trimmed();
    QList<QString> parts;
    QString current;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (separators.contains(c) && !current.isEmpty()) {
            parts.append(current);
            current.clear();
        } else {
            // A letter, a separator the pattern does not use, or a separator with no digits before
            // it (leading or doubled) rejects the text.
            return std::nullopt;
        }
    }
    // Empty text, or a trailing separator, leaves the last run empty and rejects the text.
    if (current.isEmpty())
        return std::nullopt;
    parts.append(current);
    if (parts.size() != 3)
        return std::nullopt;

    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        const int value = p.toInt();
        switch (order[i]) {
        case Field::Day:
            if (p.size() > 2)
                return std::nullopt;
            day = value;
            break;
        case Field::Month:
            if (p.size() > 2)
                return std::nullopt;
            month = value;
            break;
        case Field::Year:
            // With the 1950 window, "49" gives 2049 and "50" gives 1950; three-digit years are
            // refused.
            if (p.size() == 2)
                year = value < kTwoDigitYearsFrom % 100 ? 2000 + value : 1900 + value;
            else if (p.size() == 4)
                year = value;
            else
                return std::nullopt;
            break;
        }
    }
    const QDate d(year, month, day);
    // QDate refuses impossible parts such as month 13, 31 April or year 0.
    if (!d.isValid())
        return std::nullopt;
    return fromQDate(d);
}

}  // namespace core
