// The main window's outer bounds when its frame becomes known only after the
// window is on the screen, as on X11.
#include "app/MainWindowBounds.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace larkpost;

TEST(MainWindowBoundsTest, TheOuterSizeIsCorrectedOnceTheFrameIsKnown)
{
    QWidget window;
    MainWindowBounds bounds(window);
    // Applied before the window exists: no frame is known yet.
    const WindowPlacement placement{50, 40, 600, 400};
    bounds.apply(WindowStateNormal, placement);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform draws no frame";
    EXPECT_EQ(window.frameGeometry(), QRect(40, 50, 600, 400));
    EXPECT_EQ(bounds.normalPlacement(), placement);
    EXPECT_EQ(bounds.windowState(), WindowStateNormal);

    // Hidden at the end of the run, the window still knows its outer bounds.
    window.hide();
    EXPECT_EQ(bounds.normalPlacement(), placement);
}

TEST(MainWindowBoundsTest, AMaximisedStartRestoresToTheDesignSizeOnceTheFrameIsKnown)
{
    QWidget window;
    MainWindowBounds bounds(window);
    bounds.apply(WindowStateMaximised, WindowPlacement{50, 40, 600, 400});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.isMaximized());

    window.showNormal();
    QCoreApplication::processEvents();
    ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform draws no frame";
    EXPECT_EQ(window.frameGeometry().size(), MainWindowBounds::DesignSize);
    EXPECT_EQ(bounds.windowState(), WindowStateNormal);

    // The window manager's answer to the restore comes after the correction:
    // the size the window was shown with, the design size as the inner size.
    window.resize(MainWindowBounds::DesignSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().size(), MainWindowBounds::DesignSize);

    // Later sizes are the user's own.
    QTest::qWait(1200);
    window.resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(500, 300));
}
