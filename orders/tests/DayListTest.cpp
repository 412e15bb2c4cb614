// The day's list: due days in calendar and business days, the order of the
// list and the counts per stage.
#include "orders/DayList.h"

#include <gtest/gtest.h>

using namespace larkpost;
using namespace larkpost::orders;

namespace {

// Reads an ISO date such as "2026-12-16". An empty text gives an invalid QDate, which the cases
// below use for a day that is not there.
QDate day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// One row of the due day table. The dates stay as texts so that a row reads at a glance; the test
// turns them into days when it runs the row.
struct DueCase {
    const char* what;
    Deadline deadline;
    const char* auction;
    const char* previous;   // "" : no previous reply
    QList<QDate> daysOff;
    const char* expected;
};

constexpr Deadline::From Auction = Deadline::From::AuctionDay;
constexpr Deadline::From Previous = Deadline::From::PreviousStage;

} // namespace

// The first row gives a previous reply on 12/20 although its deadline counts from the auction, so
// it shows that day is ignored: 12/16 plus 1 is 12/17. Calendar days may end on a day off: 12/29
// plus 5 is 1/3, a Sunday. Zero business days still moves off a weekend, from Saturday 12/19 to
// Monday 12/21.
TEST(DueDay, CountsCalendarOrBusinessDaysFromTheAuctionOrThePreviousReply)
{
    const DueCase cases[] = {
        {"a day after the auction", {1, false, Auction}, "2026-12-16", "2026-12-20", {}, "2026-12-17"},
        {"calendar days cross the year and its holidays", {5, false, Auction}, "2026-12-29", "", {}, "2027-01-03"},
        {"from the previous reply", {7, false, Previous}, "2026-12-01", "2026-12-16", {}, "2026-12-23"},
        {"no previous reply: from the auction", {7, false, Previous}, "2026-12-01", "", {}, "2026-12-08"},
        // 12/31 (Thu) is one, 1/1 is 元日, then a weekend.
        {"business days skip 元日 and the weekend", {2, true, Previous}, "2026-12-01", "2026-12-30", {},
         "2027-01-04"},
        {"and the user's days off", {2, true, Previous}, "2026-12-01", "2026-12-30", {day("2026-12-31")},
         "2027-01-05"},
        // 4/29 昭和の日 (Wed).
        {"a holiday in the week", {2, true, Auction}, "2026-04-28", "", {}, "2026-05-01"},
        {"none: that day when it is a business day", {0, true, Auction}, "2026-12-16", "", {}, "2026-12-16"},
        {"none: else the next business day", {0, true, Auction}, "2026-12-19", "", {}, "2026-12-21"},
    };
    for (const DueCase& c : cases) {
        const BusinessCalendar calendar(c.daysOff);
        // The text streamed after the check names the row that failed, since each row goes through
        // this one line.
        EXPECT_EQ(dueDay(c.deadline, day(c.auction), day(c.previous), calendar), day(c.expected)) << c.what;
    }
}

namespace {

// The default stages and their deadlines, and one added without a deadline.
std::vector<Stage> fiveStages()
{
    return {
        {1, QStringLiteral("落札お礼"), {}, Deadline{1, false, Auction}},
        {2, QStringLiteral("入金確認"), {}, Deadline{5, false, Auction}},
        {3, QStringLiteral("発送連絡"), {}, Deadline{2, true, Previous}},
        {4, QStringLiteral("受取お礼"), {}, Deadline{7, false, Previous}},
        {5, QStringLiteral("評価"), {}, std::nullopt},
    };
}

// Builds an order whose last stage reached is the one given; nullopt means no stage yet. The list
// is then expected to show the stage after it, so stage 1 here is listed as stage 2.
OrderProgress progress(qint64 id, std::optional<qint64> stage, const char* auction, const char* reached = "",
                       bool cancelled = false)
{
    return {id, QStringLiteral("A-%1").arg(id), {}, {}, stage, day(auction), day(reached), cancelled};
}

// What a test expects of one list entry. The due day is a bare pointer that owns nothing, so the
// text it points at must outlive the value.
struct Listed {
    qint64 order;
    qint64 stage;
    const char* due;   // "": no deadline
    bool overdue;

    bool operator==(const Listed& other) const
    {
        // Wrapping both due days in QByteArray compares their characters; comparing the pointers
        // would compare addresses.
        return order == other.order && stage == other.stage && QByteArray(due) == QByteArray(other.due)
            && overdue == other.overdue;
    }
};

// GoogleTest finds this by its name and argument type and prints a readable entry when a
// comparison fails.
void PrintTo(const Listed& listed, std::ostream* out)
{
    *out << "{" << listed.order << ", " << listed.stage << ", " << listed.due << ", " << listed.overdue << "}";
}

// Turns the list into comparable entries. The caller owns the due day texts through keep, which
// must live as long as the result. A missing due day becomes "".
std::vector<Listed> listed(const DayList& list, std::vector<QByteArray>& keep)
{
    std::vector<Listed> result;
    for (const DueOrder& entry : list.orders) {
        keep.push_back(entry.due.toString(Qt::ISODate).toLatin1());
        result.push_back({entry.orderId, entry.stageId, keep.back().constData(), entry.overdue});
    }
    return result;
}

} // namespace

// Today is Wednesday 12/16. The input is out of order on purpose: order 9 stands before 6, both
// are due 12/17, and only the id puts 6 first. Order 3 was paid on 12/16, so two business days
// lead to 12/18. Order 10 has no due day and comes last, never overdue.
TEST(DayList, ListsEachOrdersNextStageOverdueFirstThenByDueDayThenById)
{
    const std::vector<OrderProgress> orders = {
        progress(1, std::nullopt, "2026-12-10"),              // thanks due 12/11
        progress(2, 1, "2026-12-10", "2026-12-16"),           // payment due 12/15, from the auction
        progress(3, 2, "2026-12-01", "2026-12-16"),           // shipping: 2 business days after payment
        progress(4, 5, "2026-11-01", "2026-11-20"),           // complete
        progress(5, std::nullopt, "2026-12-01", "", true),    // cancelled
        progress(9, std::nullopt, "2026-12-16"),              // thanks due tomorrow, after order 6
        progress(6, std::nullopt, "2026-12-16"),
        progress(7, 3, "2026-11-20", "2026-12-01"),           // receipt thanks due 12/08
        progress(8, std::nullopt, "2026-12-15"),              // due today: not overdue yet
        progress(10, 4, "2026-11-20", "2026-12-10"),          // the last stage has no deadline
    };
    const DayList list = makeDayList(orders, fiveStages(), BusinessCalendar(), day("2026-12-16"));
    std::vector<QByteArray> keep;
    const std::vector<Listed> expected = {
        {7, 4, "2026-12-08", true}, {1, 1, "2026-12-11", true}, {2, 2, "2026-12-15", true},
        {8, 1, "2026-12-16", false}, {6, 1, "2026-12-17", false}, {9, 1, "2026-12-17", false},
        {3, 3, "2026-12-18", false}, {10, 5, "", false},
    };
    EXPECT_EQ(listed(list, keep), expected);
    ASSERT_FALSE(list.orders.empty());
    // The entry's order is a position in the input, not an id. Order 7 happens to stand at
    // position 7 too, so the check goes through the input to read the id.
    EXPECT_EQ(orders[list.orders[0].order].id, 7);   // the entry points at its order

    struct Count {
        int all;
        int overdue;
        bool operator==(const Count&) const = default;
    };
    std::vector<Count> counts;
    for (const StageCount& count : list.counts)
        counts.push_back({count.all, count.overdue});
    // One count per stage in stage order. Orders 1, 6, 8 and 9 wait for the first stage and only
    // order 1 is late, which gives {4, 1}; the five totals add up to the eight entries listed.
    EXPECT_EQ(counts, (std::vector<Count>{{4, 1}, {1, 1}, {1, 0}, {1, 1}, {1, 0}}));
    EXPECT_EQ(list.counts[1].name, u"入金確認");
}

// Stage 42 is not among the five, so the order is back at the first stage. Its due day is the
// auction's 12/10 plus 1, and the day stage 42 was reached plays no part.
TEST(DayList, AnOrderAtAStageNoLongerThereStartsAgainAndNoStagesListNothing)
{
    const std::vector<OrderProgress> orders = {progress(1, 42, "2026-12-10", "2026-12-12")};
    const DayList list = makeDayList(orders, fiveStages(), BusinessCalendar(), day("2026-12-16"));
    ASSERT_EQ(list.orders.size(), 1u);
    EXPECT_EQ(list.orders[0].stageId, 1);
    EXPECT_EQ(list.orders[0].due, day("2026-12-11"));
    EXPECT_TRUE(makeDayList(orders, {}, BusinessCalendar(), day("2026-12-16")).orders.empty());
}
