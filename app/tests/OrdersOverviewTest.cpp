// The overview drawn offscreen into an image: bars as long as their counts,
// the overdue part in its own colour, the replies per day, and its words in
// the program's font, clear of the bars.
#include "orders/window/OrdersOverview.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace larkpost::orders;

namespace {

QColor at(const QImage& image, const QPoint& point)
{
    return image.pixelColor(point);
}

bool hasDarkPixel(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                return true;
    return false;
}

} // namespace

TEST(OrdersOverview, BarsFollowTheCountsAndTheWordsAreDrawnInTheProgramsFont)
{
    OrdersOverview overview;
    std::vector<int> replies(30, 0);
    replies.front() = 1;
    replies.back() = 5;
    overview.setData({{{1, "落札お礼", 4, 2}, {2, "入金確認", 2, 0}, {3, "発送連絡", 0, 0}, {4, "受取お礼", 1, 0}},
                      replies,
                      QDate(2026, 12, 16)});
    overview.resize(640, overview.sizeHint().height());
    EXPECT_EQ(overview.font(), QApplication::font());

    QImage image(overview.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    overview.render(&image);
    const OverviewLayout layout = layOutOverview(overview.data(), overview.size(), overview.fontMetrics());

    ASSERT_EQ(layout.stages.size(), 4u);
    const auto& thanks = layout.stages[0];
    // Lengths to the pixel, rounded down.
    EXPECT_NEAR(thanks.overdue.width() * 2, thanks.all.width(), 1) << "half of them overdue";
    EXPECT_NEAR(layout.stages[1].all.width() * 2, thanks.all.width(), 1);
    EXPECT_EQ(layout.stages[2].all.width(), 0);
    EXPECT_EQ(at(image, thanks.overdue.center()), OrdersOverview::overdueColour());
    EXPECT_EQ(at(image, QPoint(thanks.all.right() - 2, thanks.all.center().y())), OrdersOverview::dueColour());

    ASSERT_EQ(layout.days.size(), 30u);
    EXPECT_NEAR(double(layout.days.back().height()) / layout.days.front().height(), 5.0, 0.5);
    EXPECT_EQ(layout.days[10].height(), 0);
    EXPECT_EQ(at(image, layout.days.back().center()), OrdersOverview::replyColour());

    // The words are there, inside the widget and clear of the bars.
    const QRect whole(QPoint(0, 0), overview.size());
    for (const auto& row : layout.stages) {
        EXPECT_TRUE(whole.contains(row.name) && whole.contains(row.count));
        EXPECT_FALSE(row.name.intersects(row.all));
        EXPECT_FALSE(row.count.intersects(row.all));
    }
    EXPECT_TRUE(hasDarkPixel(image, thanks.name));
    EXPECT_TRUE(hasDarkPixel(image, thanks.count));
    EXPECT_TRUE(hasDarkPixel(image, layout.stagesTitle));
    EXPECT_TRUE(hasDarkPixel(image, layout.lastDay));
    EXPECT_TRUE(whole.contains(layout.lastDay) && whole.contains(layout.firstDay));
}
