/*
 * Checks how business days are counted past weekends, public holidays and the user's own days off.
 * One table of cases runs against a calendar without days off, and two plain tests look at days
 * off and at the difference between a holiday and a mere weekend day.
 */
#include "calendar/BusinessCalendar.h"

#include <gtest/gtest.h>

using namespace larkpost;

namespace {

QDate day(const char* text)
{
    // Text that is no ISO day gives an invalid QDate and no error, so a slip in a case shows up
    // only in the comparison.
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

struct BusinessCase {
    const char* what;
    const char* today;
    int n;
    const char* expected;
};

// GoogleTest finds this through the argument's namespace and shows the description instead of the
// struct's bytes.
void PrintTo(const BusinessCase& c, std::ostream* os) { *os << c.what; }

class BusinessDayAfter : public ::testing::TestWithParam<BusinessCase> {};

} // namespace

TEST_P(BusinessDayAfter, SkipsWeekendsAndHolidays)
{
    const BusinessCase& c = GetParam();
    EXPECT_EQ(BusinessCalendar().businessDayAfter(day(c.today), c.n), day(c.expected));
}

// From Friday 2026-05-01, the 2nd is a Saturday, the 3rd to 5th are named holidays and the 6th is
// the substitute for Sunday the 3rd, which leaves the 7th.
INSTANTIATE_TEST_SUITE_P(Days, BusinessDayAfter, ::testing::Values(
    BusinessCase{"zero on a weekday is today", "2026-12-16", 0, "2026-12-16"},
    BusinessCase{"zero on a Saturday is Monday", "2026-12-19", 0, "2026-12-21"},
    BusinessCase{"one on a Saturday is Monday too", "2026-12-19", 1, "2026-12-21"},
    BusinessCase{"over a weekend", "2026-12-17", 3, "2026-12-22"},
    BusinessCase{"over the new year's day", "2026-12-30", 1, "2026-12-31"},
    BusinessCase{"new year's day skipped", "2026-12-31", 1, "2027-01-04"},
    BusinessCase{"the golden week", "2026-05-01", 1, "2026-05-07"},
    BusinessCase{"the silver week", "2026-09-18", 1, "2026-09-24"},
    BusinessCase{"the ten days of 2019", "2019-04-26", 1, "2019-05-07"},
    BusinessCase{"a leap day", "2028-02-25", 2, "2028-02-29"}));

TEST(BusinessCalendar, DaysOffAreSkippedLikeHolidays)
{
    // The invalid date at the end must not disturb the valid days off beside it.
    const BusinessCalendar calendar({day("2026-12-28"), day("2026-12-29"), day("2026-12-30"), day("2026-12-31"),
                                     QDate()});
    EXPECT_FALSE(calendar.isBusinessDay(day("2026-12-29")));
    EXPECT_TRUE(calendar.isBusinessDay(day("2026-12-25")));
    EXPECT_EQ(calendar.businessDayAfter(day("2026-12-25"), 1), day("2027-01-04"));
    // With n == 0 a day off moves on as well: 28 to 31 December are off, 1 January is a holiday,
    // and the 2nd and 3rd are a weekend.
    EXPECT_EQ(calendar.businessDayAfter(day("2026-12-28"), 0), day("2027-01-04"));
}

TEST(BusinessCalendar, PublicHolidaysAreNotBusinessDays)
{
    const BusinessCalendar calendar;
    // This Tuesday is a holiday only because it lies between the named ones of the 21st and 23rd.
    EXPECT_TRUE(calendar.isPublicHoliday(day("2026-09-22")));
    EXPECT_FALSE(calendar.isBusinessDay(day("2026-09-22")));
    EXPECT_FALSE(calendar.isPublicHoliday(day("2026-12-19")));   // a Saturday, no holiday
    EXPECT_FALSE(calendar.isBusinessDay(day("2026-12-19")));
}
