#pragma once
// Japan's public holidays as the holiday law sets them: the named holidays
// (fixed days, the Mondays of the "happy Monday" rule, the two equinox days),
// the substitute holiday after a holiday on a Sunday, the "national holiday"
// on a day between two named holidays, and the one-off laws of 2019 (the
// accession) and 2020/2021 (the Olympic Games).
//
// Correct for 2000 to 2099. Earlier years follow the rules of 2000, later
// years the rules in force today, with the equinoxes from the same formula
// (which drifts far from those years; an equinox it puts outside its month
// is left out).

#include <QDate>
#include <QString>
#include <vector>

namespace larkpost {

struct Holiday {
    QDate date;
    QString name;   // "元日", "振替休日", "国民の休日", ...

    bool operator==(const Holiday&) const = default;
};

// Every public holiday of the year, in date order.
std::vector<Holiday> japaneseHolidays(int year);

// The day of March (vernal) and of September (autumnal) of the equinox days.
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);

} // namespace larkpost
