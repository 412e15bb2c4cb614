/*
 * Checks which texts are read as a day and which are refused. Both tables run through the same
 * test body, which compares the date read, written back as an ISO day, with the expected text.
 */
#include "calendar/WrittenDate.h"

#include <gtest/gtest.h>

#include <string>

using namespace larkpost;

namespace {

struct WrittenDateCase {
    const char* text;
    const char* expected;   // ISO day, or "" for no date
};

// The quotes make leading and trailing blanks visible in a failure message.
void PrintTo(const WrittenDateCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadsWrittenDates : public ::testing::TestWithParam<WrittenDateCase> {};

} // namespace

TEST_P(ReadsWrittenDates, AsTheDayWritten)
{
    const std::optional<QDate> date = readWrittenDate(QString::fromUtf8(GetParam().text));
    // No date becomes an empty string here, so one comparison serves both the accepted and the
    // refused forms.
    const std::string read = date ? date->toString(Qt::ISODate).toStdString() : std::string();
    EXPECT_EQ(read, GetParam().expected);
}

// These cover both separators and the Japanese units, with and without leading zeros, blanks (the
// ideographic space U+3000 too) and the optional time.
INSTANTIATE_TEST_SUITE_P(Forms, ReadsWrittenDates, ::testing::Values(
    WrittenDateCase{"2026/12/16", "2026-12-16"},
    WrittenDateCase{"2026-12-16", "2026-12-16"},
    WrittenDateCase{"2026年12月16日", "2026-12-16"},
    WrittenDateCase{"2026/1/5", "2026-01-05"},
    WrittenDateCase{"2026-01-05", "2026-01-05"},
    WrittenDateCase{"2026年1月5日", "2026-01-05"},
    WrittenDateCase{"  2026/12/16\t", "2026-12-16"},
    WrittenDateCase{"\u3000" "2026年12月16日" "\u3000", "2026-12-16"},
    // A time is ignored, whatever the hour: the date written is the date.
    WrittenDateCase{"2026/12/16 23:59", "2026-12-16"},
    WrittenDateCase{"2026/12/16 0:05:09", "2026-12-16"},
    WrittenDateCase{"2026-12-16T23:30:00", "2026-12-16"},
    WrittenDateCase{"2026年12月16日 21:30", "2026-12-16"},
    WrittenDateCase{"2024/2/29", "2024-02-29"}));

// Refusal comes from two places: 2026/2/30, 2025/2/29, 2026/13/1 and 2026/0/10 fit the pattern and
// fail only as calendar days, while the others do not fit the pattern at all, such as an hour
// without minutes.
INSTANTIATE_TEST_SUITE_P(NotDates, ReadsWrittenDates, ::testing::Values(
    WrittenDateCase{"", ""},
    WrittenDateCase{"   ", ""},
    WrittenDateCase{"2026/2/30", ""},
    WrittenDateCase{"2025/2/29", ""},
    WrittenDateCase{"2026/13/1", ""},
    WrittenDateCase{"2026/0/10", ""},
    WrittenDateCase{"2026/12-16", ""},        // two different separators
    WrittenDateCase{"26/12/16", ""},
    WrittenDateCase{"2026/12/16 夜", ""},
    WrittenDateCase{"2026/12/16 25", ""},
    WrittenDateCase{"12/16/2026", ""},
    WrittenDateCase{"2026年12月16", ""},
    WrittenDateCase{"明日", ""}));
