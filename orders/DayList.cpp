/*
 * Turns the orders' progress into a sorted list of replies still to be sent, with totals per
 * stage. For each order it finds the stage after the one reached, works out that stage's due day
 * through dueDay, and compares it with the `today` passed in. The position of a stage in `stages`
 * decides what comes next, so the caller must pass them in working order.
 */
#include "orders/DayList.h"

#include <algorithm>

namespace larkpost::orders {

QDate dueDay(const Deadline& deadline, QDate auctionDay, QDate previousStageDay, const BusinessCalendar& calendar)
{
    const QDate from = deadline.from == Deadline::From::PreviousStage && previousStageDay.isValid()
        ? previousStageDay
        : auctionDay;
    // Without a day to count from there is no due day, and such an order can never be overdue.
    if (!from.isValid())
        return {};
    return deadline.businessDays ? calendar.businessDayAfter(from, deadline.days) : from.addDays(deadline.days);
}

DayList makeDayList(const std::vector<OrderProgress>& progress, const std::vector<Stage>& stages,
                    const BusinessCalendar& calendar, QDate today)
{
    DayList list;
    list.counts.reserve(stages.size());
    for (const Stage& stage : stages)
        list.counts.push_back({stage.id, stage.name, 0, 0});
    if (stages.empty())
        return list;

    // A due day depends only on the stage and the day counted from: business
    // days are counted once per pair.
    QHash<QPair<std::size_t, qint64>, QDate> dueDays;
    // Call this only for a stage that has a deadline, as it is dereferenced unchecked. The
    // starting day is already chosen, so it is passed as both days and dueDay's own choice makes
    // no difference.
    auto dueOf = [&](std::size_t stage, QDate from) {
        const QPair<std::size_t, qint64> key(stage, from.toJulianDay());
        const auto found = dueDays.constFind(key);
        if (found != dueDays.constEnd())
            return *found;
        const QDate due = dueDay(*stages[stage].deadline, from, from, calendar);
        dueDays.insert(key, due);
        return due;
    };

    for (std::size_t index = 0; index < progress.size(); ++index) {
        const OrderProgress& order = progress[index];
        if (order.cancelled)
            continue;
        std::size_t next = 0;
        bool replied = false;   // the stage reached is among the stages
        if (order.stageId) {
            const auto reached = std::find_if(stages.begin(), stages.end(),
                                              [&](const Stage& stage) { return stage.id == *order.stageId; });
            if (reached != stages.end()) {
                // With stage ids 5, 8, 9, an order at 8 has index 1 and goes on to 2; one at 9
                // gets 3, the number of stages, and is complete.
                next = static_cast<std::size_t>(reached - stages.begin()) + 1;
                replied = true;
            }
        }
        if (next >= stages.size())
            continue;   // complete: the last stage was replied to
        const Stage& stage = stages[next];
        DueOrder due{index, order.id, next, stage.id, {}, false};
        if (stage.deadline) {
            // An order restarted at the first stage may still carry the day of a stage no longer
            // listed; `replied` keeps that day from being used.
            const bool fromPrevious =
                stage.deadline->from == Deadline::From::PreviousStage && replied && order.stageReachedDay.isValid();
            due.due = dueOf(next, fromPrevious ? order.stageReachedDay : order.auctionDay);
            due.overdue = due.due.isValid() && due.due < today;
        }
        // `counts` was filled in the order of `stages`, so the same index fits both.
        list.counts[next].all += 1;
        list.counts[next].overdue += due.overdue ? 1 : 0;
        list.orders.push_back(due);
    }

    std::sort(list.orders.begin(), list.orders.end(), [](const DueOrder& left, const DueOrder& right) {
        if (left.overdue != right.overdue)
            return left.overdue;
        // Validity is compared before the days themselves, so that an invalid day sorts last and
        // not as a very early date.
        if (left.due.isValid() != right.due.isValid())
            return left.due.isValid();
        if (left.due != right.due)
            return left.due < right.due;
        return left.orderId < right.orderId;
    });
    return list;
}

} // namespace larkpost::orders
