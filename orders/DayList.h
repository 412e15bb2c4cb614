#pragma once
// What needs doing today: for every order still in progress, the next stage
// to reply to, the day that reply is due and whether the day has passed.
// Pure (no files, no SQL): the store reads the orders' progress, the window
// and the command line show the list.

#include "calendar/BusinessCalendar.h"
#include "orders/Stage.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace larkpost::orders {

// An order as far as its progress goes.
struct OrderProgress {
    qint64 id = 0;
    QString identifier;
    QString bidder;                  // field 1
    QString item;                    // field 2
    std::optional<qint64> stageId;   // the stage reached; none: no reply recorded at a stage yet
    QDate auctionDay;                // 落札日
    QDate stageReachedDay;           // local day of the first reply of the stage reached
    bool cancelled = false;
};

// The day a stage's reply is due, counted from `auctionDay` or from
// `previousStageDay` (the auction day when there is no previous reply).
QDate dueDay(const Deadline& deadline, QDate auctionDay, QDate previousStageDay, const BusinessCalendar& calendar);

struct DueOrder {
    std::size_t order = 0;     // index into the progress the list was made from
    qint64 orderId = 0;
    std::size_t stage = 0;     // index of the next stage in the stages
    qint64 stageId = 0;
    QDate due;                 // invalid: the stage has no deadline
    bool overdue = false;      // due before today
};

struct StageCount {
    qint64 stageId = 0;
    QString name;
    int all = 0;       // orders whose next stage this is
    int overdue = 0;
};

struct DayList {
    // Overdue first, then by due day (no deadline last), then by order id.
    std::vector<DueOrder> orders;
    // One per stage, in the stages' order.
    std::vector<StageCount> counts;
};

// Cancelled orders and complete ones (the last stage replied) are left out.
// An order whose stage is not among `stages` starts again at the first one.
DayList makeDayList(const std::vector<OrderProgress>& progress, const std::vector<Stage>& stages,
                    const BusinessCalendar& calendar, QDate today);

} // namespace larkpost::orders
