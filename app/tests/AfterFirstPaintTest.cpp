// Work held back until a window's first paint runs once, after that paint,
// and at once for a window that is not going to be painted.
#include "app/AfterFirstPaint.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts its paints.
class PaintCountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

TEST(AfterFirstPaintTest, RunsOnceJustAfterTheFirstPaint)
{
    PaintCountingWidget window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    int paintsWhenRun = -1;
    runAfterFirstPaint(window, [&] {
        ++runs;
        paintsWhenRun = window.paints;
    });
    EXPECT_EQ(runs, 0) << "nothing runs before the window is painted";

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }));
    EXPECT_EQ(paintsWhenRun, 1);

    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paints, 2);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaintTest, RunsAtOnceForAWindowThatIsNotPainted)
{
    PaintCountingWidget hidden;
    int runs = 0;
    runAfterFirstPaint(hidden, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "a hidden window";

    PaintCountingWidget minimised;
    minimised.showMinimized();
    runAfterFirstPaint(minimised, [&] { ++runs; });
    EXPECT_EQ(runs, 2) << "a minimised window";
}

} // namespace
