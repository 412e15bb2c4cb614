#pragma once
// A stage of an order's progress (落札お礼, 入金確認, ...) and the deadline by
// which its reply is due.

#include <QString>
#include <optional>

namespace larkpost::orders {

struct Deadline {
    enum class From {
        AuctionDay,      // the order's 落札日
        PreviousStage,   // the day the previous stage's reply was recorded
    };
    static constexpr int MaxDays = 365;

    int days = 0;                 // 0..MaxDays
    bool businessDays = false;    // counted in business days instead of calendar days
    From from = From::AuctionDay;

    friend bool operator==(const Deadline&, const Deadline&) = default;
};

struct Stage {
    qint64 id = 0;
    QString name;
    QString templatePath;               // empty: no template bound yet
    std::optional<Deadline> deadline;   // none: the stage is never overdue
};

} // namespace larkpost::orders
