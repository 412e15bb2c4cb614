/*
 * Tells business days from weekends, public holidays and the given days off, and counts forward
 * over them. Dates are compared as Julian day numbers, and a year's holidays are worked out on
 * first use and then kept, so even const calls may change the cache.
 */
#include "calendar/BusinessCalendar.h"

#include "calendar/JapaneseHolidays.h"

namespace larkpost {

BusinessCalendar::BusinessCalendar(const QList<QDate>& daysOff)
{
    for (const QDate& day : daysOff) {
        if (day.isValid())
            daysOff_.insert(day.toJulianDay());
    }
}

const QSet<qint64>& BusinessCalendar::holidaysOf(int year) const
{
    auto found = holidays_.find(year);
    if (found == holidays_.end()) {
        QSet<qint64> days;
        for (const Holiday& holiday : japaneseHolidays(year))
            days.insert(holiday.date.toJulianDay());
        found = holidays_.insert(year, days);
    }
    return *found;
}

bool BusinessCalendar::isPublicHoliday(QDate date) const
{
    return holidaysOf(date.year()).contains(date.toJulianDay());
}

bool BusinessCalendar::isBusinessDay(QDate date) const
{
    const int weekday = date.dayOfWeek();
    return weekday != Qt::Saturday && weekday != Qt::Sunday && !daysOff_.contains(date.toJulianDay())
        && !isPublicHoliday(date);
}

// For n = 0, today counts if it is a business day; otherwise counting starts tomorrow. With no
// holidays near, Saturday gives Monday for both 0 and 1.
QDate BusinessCalendar::businessDayAfter(QDate today, int n) const
{
    QDate day = today;
    if (n == 0) {
        while (!isBusinessDay(day))
            day = day.addDays(1);
        return day;
    }
    for (int counted = 0; counted < n;) {
        day = day.addDays(1);
        if (isBusinessDay(day))
            ++counted;
    }
    return day;
}

} // namespace larkpost
