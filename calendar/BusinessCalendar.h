#pragma once
// Business days: every day except Saturdays, Sundays, Japan's public holidays
// and the user's own days off.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

namespace larkpost {

class BusinessCalendar {
public:
    explicit BusinessCalendar(const QList<QDate>& daysOff = {});

    bool isPublicHoliday(QDate date) const;
    bool isBusinessDay(QDate date) const;

    // The n-th business day after `today` (n >= 1), or for n == 0 `today`
    // itself when it is a business day, else the next business day.
    QDate businessDayAfter(QDate today, int n) const;

private:
    const QSet<qint64>& holidaysOf(int year) const;

    QSet<qint64> daysOff_;                          // Julian day numbers
    mutable QHash<int, QSet<qint64>> holidays_;     // by year, filled when asked
};

} // namespace larkpost
