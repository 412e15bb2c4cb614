#include "calendar/JapaneseHolidays.h"

#include <algorithm>
#include <map>

namespace larkpost {
namespace {

qint64 floorDivide(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The usual approximation of the equinox days, valid for 1980 to 2099, in
// exact integer arithmetic: floor(base + 0.242194 * (y - 1980) - floor((y - 1980) / 4)).
int equinoxDay(int year, qint64 baseMillionths)
{
    const qint64 years = qint64(year) - 1980;
    return int(floorDivide(baseMillionths + 242194 * years, 1000000) - floorDivide(years, 4));
}

QDate nthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int toMonday = (Qt::Monday - first.dayOfWeek() + 7) % 7;
    return first.addDays(toMonday + 7 * (n - 1));
}

using HolidayMap = std::map<QDate, QString>;

// The holidays the law names ("国民の祝日"), with the one-off moves.
HolidayMap namedHolidays(int year)
{
    HolidayMap days;
    // Far from the years the equinox formula is made for, it can name a day
    // the month does not have: that holiday is left out.
    auto add = [&days](QDate date, const char* name) {
        if (date.isValid())
            days.emplace(date, QString::fromUtf8(name));
    };
    auto on = [year](int month, int day) { return QDate(year, month, day); };

    add(on(1, 1), "元日");
    add(nthMonday(year, 1, 2), "成人の日");
    add(on(2, 11), "建国記念の日");
    if (year >= 2020)
        add(on(2, 23), "天皇誕生日");
    add(on(3, vernalEquinoxDay(year)), "春分の日");
    add(on(4, 29), year >= 2007 ? "昭和の日" : "みどりの日");
    add(on(5, 3), "憲法記念日");
    if (year >= 2007)
        add(on(5, 4), "みどりの日");
    add(on(5, 5), "こどもの日");

    if (year == 2020)
        add(on(7, 23), "海の日");
    else if (year == 2021)
        add(on(7, 22), "海の日");
    else
        add(year >= 2003 ? nthMonday(year, 7, 3) : on(7, 20), "海の日");

    if (year == 2020)
        add(on(8, 10), "山の日");
    else if (year == 2021)
        add(on(8, 8), "山の日");
    else if (year >= 2016)
        add(on(8, 11), "山の日");

    add(year >= 2003 ? nthMonday(year, 9, 3) : on(9, 15), "敬老の日");
    add(on(9, autumnalEquinoxDay(year)), "秋分の日");

    if (year == 2020)
        add(on(7, 24), "スポーツの日");
    else if (year == 2021)
        add(on(7, 23), "スポーツの日");
    else
        add(nthMonday(year, 10, 2), year >= 2020 ? "スポーツの日" : "体育の日");

    add(on(11, 3), "文化の日");
    add(on(11, 23), "勤労感謝の日");
    if (year <= 2018)
        add(on(12, 23), "天皇誕生日");

    if (year == 2019) {
        add(on(5, 1), "天皇の即位の日");
        add(on(10, 22), "即位礼正殿の儀の行われる日");
    }
    return days;
}

} // namespace

int vernalEquinoxDay(int year)
{
    return equinoxDay(year, 20843100);
}

int autumnalEquinoxDay(int year)
{
    return equinoxDay(year, 23248800);
}

std::vector<Holiday> japaneseHolidays(int year)
{
    const HolidayMap named = namedHolidays(year);
    HolidayMap all = named;
    auto isNamed = [&named](QDate date) { return named.count(date) != 0; };

    // A day between two named holidays is a holiday too (until 2006 not when
    // it is a Sunday, which was a day off anyway).
    for (const auto& [date, name] : named) {
        const QDate between = date.addDays(1);
        if (!isNamed(between) && isNamed(between.addDays(1))
            && (year >= 2007 || between.dayOfWeek() != Qt::Sunday))
            all.emplace(between, QString::fromUtf8("国民の休日"));
    }

    // A named holiday on a Sunday moves the day off to the next day; since
    // 2007 to the next day that is not a named holiday itself.
    for (const auto& [date, name] : named) {
        if (date.dayOfWeek() != Qt::Sunday)
            continue;
        QDate substitute = date.addDays(1);
        while (year >= 2007 && isNamed(substitute))
            substitute = substitute.addDays(1);
        if (!isNamed(substitute))
            all.insert_or_assign(substitute, QString::fromUtf8("振替休日"));
    }

    std::vector<Holiday> holidays;
    holidays.reserve(all.size());
    for (const auto& [date, name] : all)
        holidays.push_back({date, name});
    return holidays;
}

} // namespace larkpost
