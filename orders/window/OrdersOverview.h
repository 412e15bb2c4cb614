#pragma once
// A small overview above the order list: per stage, the orders whose next
// reply it is and how many of them are overdue, as bars; and the replies sent
// on each of the last 30 days. Drawn with QPainter in the window's font.

#include "orders/DayList.h"
#include "common/Result.h"

#include <QDate>
#include <QRect>
#include <QWidget>
#include <vector>

namespace larkpost::orders {

class OrdersDatabase;

// Replies recorded on each local day of the `days` days that end with
// `today` (oldest first).
Result<std::vector<int>> repliesPerDay(const OrdersDatabase& database, QDate today, int days);

struct OverviewData {
    std::vector<StageCount> stages;
    std::vector<int> repliesPerDay;   // oldest first, the last is today
    QDate today;
};

// Where everything goes, from the data, the size and the font.
struct OverviewLayout {
    struct StageRow {
        QRect name;      // the stage's name
        QRect all;       // the bar of all its orders due
        QRect overdue;   // the part of it that is overdue (from the left)
        QRect count;     // "3（▲1）"
    };
    QRect stagesTitle;
    std::vector<StageRow> stages;
    QRect repliesTitle;
    std::vector<QRect> days;   // one bar per day, oldest first
    QRect firstDay, lastDay;   // the labels under the first and the last bar
};
OverviewLayout layOutOverview(const OverviewData& data, const QSize& size, const QFontMetrics& metrics);

class OrdersOverview : public QWidget {
    Q_OBJECT

public:
    explicit OrdersOverview(QWidget* parent = nullptr);
    void setData(OverviewData data);
    const OverviewData& data() const { return data_; }

    QSize sizeHint() const override;

    // The colours of the bars (the text says the same in words).
    static QColor dueColour();
    static QColor overdueColour();
    static QColor replyColour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverviewData data_;
};

} // namespace larkpost::orders
