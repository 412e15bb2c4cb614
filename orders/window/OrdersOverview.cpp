/*
 * Counts the replies of recent days and draws them beside the open work of each stage.
 * repliesPerDay() reads the database, while the widget only shows the OverviewData it was given
 * through setData(). layOutOverview() turns data, size and font metrics into rectangles without
 * painting, and paintEvent() computes them anew each time and fills them in. Rows and bars keep
 * the order of the data, so both are matched by index.
 */
#include "orders/window/OrdersOverview.h"

#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace larkpost::orders {
namespace {

constexpr int Gap = 6;

QString countText(const StageCount& count)
{
    // 12 orders of which 3 are overdue give "12（▲3）"; with none overdue it is just "12".
    return count.overdue > 0 ? QStringLiteral("%1（▲%2）").arg(count.all).arg(count.overdue)
                             : QString::number(count.all);
}

QString shortDay(const QDate& day)
{
    return day.toString(QStringLiteral("M/d"));
}

} // namespace

// The result has one entry per day, oldest first and today last; days must not be negative, as it
// becomes the vector's size. An unavailable database gives all zeros and not a failure.
Result<std::vector<int>> repliesPerDay(const OrdersDatabase& database, QDate today, int days)
{
    std::vector<int> perDay(static_cast<std::size_t>(days), 0);
    if (!database.isAvailable())
        return perDay;
    // today itself counts: for 30 days the first is 29 days back, at index 0, and today is at
    // index 29.
    const QDate first = today.addDays(1 - days);
    // The stored times are UTC; a day here is the user's day.
    const QDateTime from = first.startOfDay().toUTC().addSecs(-1);
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    // The bound lies one second before the first day starts, so the query may return a little too
    // much; the check on `at` below has the last word.
    query.prepare(QStringLiteral("SELECT sent_at FROM replies WHERE sent_at >= ?"));
    query.addBindValue(storedTime(from));
    if (!query.exec())
        return Failure{query.lastError().text()};
    while (query.next()) {
        // The date is taken after the change to local time: 20:00 UTC is already the next day at
        // UTC+9.
        const QDate day = QDateTime::fromString(query.value(0).toString(), Qt::ISODate).toLocalTime().date();
        const qint64 at = first.daysTo(day);
        // Drops the extra second before the first day (at = -1) and times after today, which would
        // otherwise index outside the vector.
        if (at >= 0 && at < days)
            ++perDay[static_cast<std::size_t>(at)];
    }
    return perDay;
}

OverviewLayout layOutOverview(const OverviewData& data, const QSize& size, const QFontMetrics& metrics)
{
    OverviewLayout layout;
    const int line = metrics.height();
    const int half = size.width() / 2;

    // Left half: one row per stage, the bars scaled to the largest count.
    int nameWidth = metrics.horizontalAdvance(QStringLiteral("段階ごとの要対応"));
    // A sample text sets the least width, so the column stays put for ordinary counts and grows
    // only for longer ones.
    int countWidth = metrics.horizontalAdvance(QStringLiteral("0000（▲000）"));
    // Starts at 1 so that the divisions below work when there are no stages or all counts are 0.
    int most = 1;
    for (const StageCount& count : data.stages) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(count.name));
        countWidth = std::max(countWidth, metrics.horizontalAdvance(countText(count)));
        most = std::max(most, count.all);
    }
    layout.stagesTitle = QRect(Gap, Gap, half - 2 * Gap, line);
    const int barLeft = Gap + nameWidth + Gap;
    // What is left of the half after the names, the counts and the gaps, but at least 10 pixels.
    // With a half of 300, names of 100 and counts of 80, barLeft is 112 and barRoom is 300 - 112 -
    // 80 - 12 = 96.
    const int barRoom = std::max(10, half - barLeft - countWidth - 2 * Gap);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    int top = layout.stagesTitle.bottom() + 1 + Gap / 2;
    for (const StageCount& count : data.stages) {
        OverviewLayout::StageRow row;
        row.name = QRect(Gap, top, nameWidth, line);
        // Multiplied before dividing, as the integer division would otherwise give 0 for all but
        // the largest count. With barRoom 96 and most 24, a count of 12 gives 48 pixels and 3
        // overdue give 12.
        const int all = count.all * barRoom / most;
        const int overdue = count.overdue * barRoom / most;
        row.all = QRect(barLeft, top + 2, all, line - 4);
        // Starts at the same left edge as the full bar and covers its first part; it is not added
        // to its end.
        row.overdue = QRect(barLeft, top + 2, overdue, line - 4);
        // The count follows the end of its own bar. Since barRoom sets countWidth aside, it still
        // fits in the half after the longest bar.
        row.count = QRect(barLeft + all + Gap, top, countWidth, line);
        layout.stages.push_back(row);
        top += line + 2;
    }

    // Right half: the replies per day, scaled to the busiest day.
    const int left = half + Gap;
    const int width = size.width() - left - Gap;
    layout.repliesTitle = QRect(left, Gap, width, line);
    const int chartTop = layout.repliesTitle.bottom() + 1 + Gap / 2;
    // Leaves one text line below the chart for the two dates.
    const int chartBottom = size.height() - Gap - line;
    const int days = static_cast<int>(data.repliesPerDay.size());
    // At least 1, so days without replies give bars of height 0 and no division by zero.
    const int busiest = std::max(1, data.repliesPerDay.empty()
                                        ? 1
                                        : *std::max_element(data.repliesPerDay.begin(), data.repliesPerDay.end()));
    // Whole pixels per day: a width of 288 for 30 days gives 9, so the chart takes 270 and the
    // rest stays empty on the right.
    const int step = days > 0 ? std::max(1, width / days) : 1;
    for (int day = 0; day < days; ++day) {
        const int height = data.repliesPerDay[std::size_t(day)] * (chartBottom - chartTop) / busiest;
        // The bar grows upward from chartBottom, so its bottom() is chartBottom - 1 at any height,
        // even 0. One pixel of each step is kept free between bars, unless the step is only 1.
        layout.days.push_back(QRect(left + day * step, chartBottom - height, std::max(1, step - 1), height));
    }
    if (days > 0) {
        const int labelWidth = metrics.horizontalAdvance(QStringLiteral("12/31"));
        layout.firstDay = QRect(left, chartBottom + 1, labelWidth, line);
        // Ends where the last day's step ends, not at the widget's edge, so the date sits under
        // its bar.
        layout.lastDay = QRect(left + days * step - labelWidth, chartBottom + 1, labelWidth, line);
    }
    return layout;
}

OrdersOverview::OrdersOverview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrdersOverview"));
}

QColor OrdersOverview::dueColour()
{
    return QColor(0x6A, 0x9F, 0xD8);
}

QColor OrdersOverview::overdueColour()
{
    return QColor(0xD0, 0x40, 0x30);
}

QColor OrdersOverview::replyColour()
{
    return QColor(0x4C, 0xA0, 0x5A);
}

void OrdersOverview::setData(OverviewData data)
{
    data_ = std::move(data);
    // sizeHint() depends on the number of stages, so the layout has to ask for it again; update()
    // alone would only repaint.
    updateGeometry();
    update();
}

QSize OrdersOverview::sizeHint() const
{
    const int line = fontMetrics().height();
    // Room for at least four stages, so the chart on the right keeps some height when there are
    // few or none.
    const int rows = std::max<int>(4, static_cast<int>(data_.stages.size()));
    return {600, 2 * Gap + line + rows * (line + 2) + Gap};
}

void OrdersOverview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    const OverviewLayout layout = layOutOverview(data_, size(), fontMetrics());
    const QColor text = palette().color(QPalette::WindowText);

    painter.setPen(text);
    painter.drawText(layout.stagesTitle, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("段階ごとの要対応"));
    for (std::size_t index = 0; index < layout.stages.size(); ++index) {
        const OverviewLayout::StageRow& row = layout.stages[index];
        const StageCount& count = data_.stages[index];
        painter.setPen(text);
        painter.drawText(row.name, Qt::AlignLeft | Qt::AlignVCenter, count.name);
        painter.fillRect(row.all, dueColour());
        // Painted after the full bar, which would otherwise hide it.
        painter.fillRect(row.overdue, overdueColour());
        painter.drawText(row.count, Qt::AlignLeft | Qt::AlignVCenter, countText(count));
    }

    int total = 0;
    for (const int replies : data_.repliesPerDay)
        total += replies;
    // The 30 days are fixed text while the total adds up whatever entries there are, so the
    // caption holds only for data of 30 days.
    painter.drawText(layout.repliesTitle, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("返信（30日間で %1 件）").arg(total));
    for (const QRect& day : layout.days)
        painter.fillRect(day, replyColour());
    if (!layout.days.empty()) {
        // The base line: a day without replies shows as nothing above it.
        const int base = layout.days.front().bottom() + 1;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(layout.days.front().left(), base, layout.days.back().right(), base);
        painter.setPen(text);
    }
    if (!layout.days.empty() && data_.today.isValid()) {
        const int days = static_cast<int>(layout.days.size());
        // Counts back in the same way as repliesPerDay(), so the date matches the first bar: with
        // 30 bars it is today minus 29 days.
        painter.drawText(layout.firstDay, Qt::AlignLeft | Qt::AlignTop, shortDay(data_.today.addDays(1 - days)));
        painter.drawText(layout.lastDay, Qt::AlignRight | Qt::AlignTop, shortDay(data_.today));
    }
}

} // namespace larkpost::orders
