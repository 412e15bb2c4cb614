// Where the orders window opens: wholly on the main window's screen, and where
// the user left it in the previous run, kept in a section of the settings file
// that only a run which opened the window writes.
#include "app/ChildWindowPlacement.h"
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "orders/window/OrdersWindow.h"
#include "platform/testing/ScriptedPlatform.h"
#include "settings/ProfileFile.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace larkpost;

// Checks where the orders window opens, first as plain arithmetic on rectangles, then with real
// windows. The fixture keeps the settings and orders files in one temporary folder, so opening the
// main window twice in a test acts as two runs of the program. A test writes the settings, opens
// the main window on them, clicks the orders button and compares frames. What a run stored is read
// back only after its main window is destroyed.
TEST(ChildWindowPlacementTest, BoundsAreMovedAndShrunkOntoTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    // A rectangle that fits is moved, not cut: top 500 with height 200 would end at 700, so the
    // top becomes 600 - 200 = 400. Only a size beyond the screen shrinks, 900 x 700 to 800 x 600.
    const struct {
        QRect outer;
        QRect fitted;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},   // already on the screen
        {{100, 500, 300, 200}, {100, 400, 300, 200}},   // below it
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},       // above and left of it
        {{700, 100, 300, 200}, {500, 100, 300, 200}},   // right of it
        {{100, 100, 900, 700}, {0, 0, 800, 600}},       // larger than the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedInto(c.outer, screen), c.fitted) << c.outer.x() << "," << c.outer.y();
    // A screen that does not start at 0: left 100 lies before its edge at 800 and moves there,
    // while the top becomes 400 as above.
    EXPECT_EQ(fittedInto({100, 500, 300, 200}, {800, 0, 800, 600}), QRect(800, 400, 300, 200));
}

namespace {

class OrdersWindowPlacementTest : public ::testing::Test {
protected:
    QString settingsPath() const { return dir.filePath(QStringLiteral("larkpost.ini")); }

    std::unique_ptr<TLarkpostFrm> openWindow()
    {
        state.ordersDatabasePath = dir.filePath(QStringLiteral("orders.sqlite"));
        auto window = std::make_unique<TLarkpostFrm>(platform, state, settingsPath());
        window->show();
        // Frame positions can be relied on only once the window is really on show, so the tests
        // wait for that before they measure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QWidget& openOrders(TLarkpostFrm& window)
    {
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("OrdersBtn")), Qt::LeftButton);
        QWidget* orders = window.ordersWindow();
        EXPECT_TRUE(orders && QTest::qWaitForWindowExposed(orders));
        return *orders;
    }

    // Opening for writing empties the file, so each call replaces all settings. The file is closed
    // on return, before a window reads it.
    void putSettings(const QByteArray& text) const
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    ScriptedPlatform platform;
    LarkpostState state;
};

} // namespace

TEST_F(OrdersWindowPlacementTest, OpensWhollyOnTheScreenOfTheMainWindow)
{
    // The main window low on the screen, and a stored place below the screen.
    for (const QByteArray& stored : {QByteArray(), QByteArray("[OrdersWindow]\r\nTop=550\r\nLeft=60\r\n"
                                                              "Width=720\r\nHeight=420\r\n")}) {
        // The main window would reach down to 400 + 468 = 868 and the stored place to 550 + 420 =
        // 970. With nothing stored, the orders window must still fit.
        putSettings("[Window]\r\nTop=400\r\nLeft=30\r\nWidth=760\r\nHeight=468\r\n" + stored);
        auto window = openWindow();
        QWidget& orders = openOrders(*window);
        const QRect available = window->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(orders.frameGeometry())) << stored.constData();
        if (!stored.isEmpty()) {
            // Across the screen the stored place fits, 60 + 720 = 780, so the left edge must stay
            // as stored and only the height or top may give way.
            EXPECT_EQ(orders.frameGeometry().left(), 60);
        }
    }
}

TEST_F(OrdersWindowPlacementTest, ItsPlaceIsKeptForTheNextRunOnlyOnceItWasOpened)
{
    const QByteArray documented = "[Window]\r\nTop=10\r\nLeft=20\r\nWidth=760\r\nHeight=468\r\nState=0\r\n";
    putSettings(documented);
    // A run that never opens the orders window: it must not add the section to the file.
    openWindow().reset();
    EXPECT_FALSE(readProfileFileOrEmpty(settingsPath()).keyNames(u"OrdersWindow").size());

    QRect left;
    {
        auto window = openWindow();
        QWidget& orders = openOrders(*window);
        orders.move(40, 30);
        orders.resize(500, 300);
        // Lets the move and the new size take effect before the frame is measured.
        QCoreApplication::processEvents();
        left = orders.frameGeometry();
        orders.close();
    }
    const ProfileFile file = readProfileFileOrEmpty(settingsPath());
    // The default -1 stands for a missing key, so a value that was not written fails the
    // comparison.
    EXPECT_EQ(file.readInteger(u"OrdersWindow", u"Left", -1), left.left());
    EXPECT_EQ(file.readInteger(u"OrdersWindow", u"Top", -1), left.top());
    EXPECT_EQ(file.readInteger(u"OrdersWindow", u"Width", -1), left.width());
    EXPECT_EQ(file.readInteger(u"OrdersWindow", u"Height", -1), left.height());

    auto window = openWindow();
    EXPECT_EQ(openOrders(*window).frameGeometry(), left);
}
