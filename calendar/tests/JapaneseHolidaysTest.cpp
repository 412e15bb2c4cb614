#include "calendar/JapaneseHolidays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace larkpost;

namespace {

// Every public holiday of a year as the Cabinet Office's calendar lists it,
// "MM-DD name".
struct HolidayYear {
    int year;
    std::vector<std::string> holidays;
};

void PrintTo(const HolidayYear& c, std::ostream* os) { *os << c.year; }

std::vector<std::string> listed(int year)
{
    std::vector<std::string> lines;
    for (const Holiday& holiday : japaneseHolidays(year))
        lines.push_back((holiday.date.toString(QStringLiteral("MM-dd ")) + holiday.name).toStdString());
    return lines;
}

class EveryHolidayOfTheYear : public ::testing::TestWithParam<HolidayYear> {};

} // namespace

TEST_P(EveryHolidayOfTheYear, MatchesTheOfficialCalendar)
{
    EXPECT_EQ(listed(GetParam().year), GetParam().holidays);
}

INSTANTIATE_TEST_SUITE_P(RealYears, EveryHolidayOfTheYear, ::testing::Values(
    // Fixed Respect for the Aged Day and Marine Day, the first happy Mondays,
    // the Emperor's Birthday in December, May 4th between two holidays.
    HolidayYear{2000, {"01-01 元日", "01-10 成人の日", "02-11 建国記念の日", "03-20 春分の日",
                       "04-29 みどりの日", "05-03 憲法記念日", "05-04 国民の休日", "05-05 こどもの日",
                       "07-20 海の日", "09-15 敬老の日", "09-23 秋分の日", "10-09 体育の日",
                       "11-03 文化の日", "11-23 勤労感謝の日", "12-23 天皇誕生日"}},
    // Old rules: May 4th on a Sunday is no holiday; the substitute is the next day.
    HolidayYear{2003, {"01-01 元日", "01-13 成人の日", "02-11 建国記念の日", "03-21 春分の日",
                       "04-29 みどりの日", "05-03 憲法記念日", "05-05 こどもの日", "07-21 海の日",
                       "09-15 敬老の日", "09-23 秋分の日", "10-13 体育の日", "11-03 文化の日",
                       "11-23 勤労感謝の日", "11-24 振替休日", "12-23 天皇誕生日"}},
    // Showa Day and Greenery Day on May 4th begin; four substitutes.
    HolidayYear{2007, {"01-01 元日", "01-08 成人の日", "02-11 建国記念の日", "02-12 振替休日",
                       "03-21 春分の日", "04-29 昭和の日", "04-30 振替休日", "05-03 憲法記念日",
                       "05-04 みどりの日", "05-05 こどもの日", "07-16 海の日", "09-17 敬老の日",
                       "09-23 秋分の日", "09-24 振替休日", "10-08 体育の日", "11-03 文化の日",
                       "11-23 勤労感謝の日", "12-23 天皇誕生日", "12-24 振替休日"}},
    // The substitute for May 3rd skips two holidays; the September "silver week".
    HolidayYear{2009, {"01-01 元日", "01-12 成人の日", "02-11 建国記念の日", "03-20 春分の日",
                       "04-29 昭和の日", "05-03 憲法記念日", "05-04 みどりの日", "05-05 こどもの日",
                       "05-06 振替休日", "07-20 海の日", "09-21 敬老の日", "09-22 国民の休日",
                       "09-23 秋分の日", "10-12 体育の日", "11-03 文化の日", "11-23 勤労感謝の日",
                       "12-23 天皇誕生日"}},
    // The accession: ten days off in a row, no Emperor's Birthday.
    HolidayYear{2019, {"01-01 元日", "01-14 成人の日", "02-11 建国記念の日", "03-21 春分の日",
                       "04-29 昭和の日", "04-30 国民の休日", "05-01 天皇の即位の日", "05-02 国民の休日",
                       "05-03 憲法記念日", "05-04 みどりの日", "05-05 こどもの日", "05-06 振替休日",
                       "07-15 海の日", "08-11 山の日", "08-12 振替休日", "09-16 敬老の日",
                       "09-23 秋分の日", "10-14 体育の日", "10-22 即位礼正殿の儀の行われる日",
                       "11-03 文化の日", "11-04 振替休日", "11-23 勤労感謝の日"}},
    // The Olympic Games move three holidays; Sports Day takes its name.
    HolidayYear{2020, {"01-01 元日", "01-13 成人の日", "02-11 建国記念の日", "02-23 天皇誕生日",
                       "02-24 振替休日", "03-20 春分の日", "04-29 昭和の日", "05-03 憲法記念日",
                       "05-04 みどりの日", "05-05 こどもの日", "05-06 振替休日", "07-23 海の日",
                       "07-24 スポーツの日", "08-10 山の日", "09-21 敬老の日", "09-22 秋分の日",
                       "11-03 文化の日", "11-23 勤労感謝の日"}},
    HolidayYear{2021, {"01-01 元日", "01-11 成人の日", "02-11 建国記念の日", "02-23 天皇誕生日",
                       "03-20 春分の日", "04-29 昭和の日", "05-03 憲法記念日", "05-04 みどりの日",
                       "05-05 こどもの日", "07-22 海の日", "07-23 スポーツの日", "08-08 山の日",
                       "08-09 振替休日", "09-20 敬老の日", "09-23 秋分の日", "11-03 文化の日",
                       "11-23 勤労感謝の日"}},
    // Back to the usual days.
    HolidayYear{2026, {"01-01 元日", "01-12 成人の日", "02-11 建国記念の日", "02-23 天皇誕生日",
                       "03-20 春分の日", "04-29 昭和の日", "05-03 憲法記念日", "05-04 みどりの日",
                       "05-05 こどもの日", "05-06 振替休日", "07-20 海の日", "08-11 山の日",
                       "09-21 敬老の日", "09-22 国民の休日", "09-23 秋分の日", "10-12 スポーツの日",
                       "11-03 文化の日", "11-23 勤労感謝の日"}}));

// Any year a date can have gives real days of that year, in order.
TEST(JapaneseHolidays, EveryYearGivesValidDaysInOrder)
{
    for (int year : {-4713, -1, 1, 1000, 1979, 2100, 2500, 5000, 9999, 100000}) {
        SCOPED_TRACE(year);
        const std::vector<Holiday> holidays = japaneseHolidays(year);
        EXPECT_GE(holidays.size(), 12u);   // the named days that need no equinox
        for (std::size_t i = 0; i < holidays.size(); ++i) {
            EXPECT_TRUE(holidays[i].date.isValid());
            EXPECT_EQ(holidays[i].date.year(), year);
            if (i > 0) {
                EXPECT_LT(holidays[i - 1].date, holidays[i].date);
            }
        }
    }
}

// The equinox days as announced, and far ahead as the usual approximation
// gives them (2092 has the century's only vernal equinox on March 19th).
TEST(EquinoxDays, MatchTheAstronomicalTables)
{
    struct Case {
        int year, vernal, autumnal;
    };
    const Case cases[] = {{2000, 20, 23}, {2012, 20, 22}, {2023, 21, 23}, {2024, 20, 22}, {2025, 20, 23},
                          {2044, 20, 22}, {2092, 19, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(vernalEquinoxDay(c.year), c.vernal);
        EXPECT_EQ(autumnalEquinoxDay(c.year), c.autumnal);
    }
}
