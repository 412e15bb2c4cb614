// The hyperlink label: its colour follows real mouse events, and an executable
// label opens its text on any button.

#include "about/URLLabel.h"
#include "platform/testing/ScriptedPlatform.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using Kind = larkpost::ScriptedPlatform::CallKind;

using larkpost::TURLLabel;

namespace {

const QColor OwnColour(Qt::blue);

class URLLabelTest : public ::testing::Test {
protected:
    URLLabelTest()
    {
        window.resize(200, 100);
        label = new TURLLabel(platform, &window);
        label->setText(QStringLiteral("https://larkpost.example.com/"));
        label->setGeometry(20, 20, 150, 20);
        label->setFontColor(OwnColour);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        leave();
    }

    // The pointer moves onto the label and off it again, into the empty part of
    // the window; the windowing system turns that into enter and leave.
    void enter() { QTest::mouseMove(label, QPoint(5, 5)); }
    void leave() { QTest::mouseMove(&window, QPoint(5, 90)); }

    larkpost::ScriptedPlatform platform;
    QWidget window;
    TURLLabel* label = nullptr;
};

TEST_F(URLLabelTest, ColourFollowsTheMouse)
{
    enter();
    EXPECT_EQ(label->fontColor(), QColor(Qt::cyan)); // aqua while over it
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(Qt::red)); // pushed
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(Qt::cyan)); // released over it
    leave();
    EXPECT_EQ(label->fontColor(), OwnColour);
}

TEST_F(URLLabelTest, ReleasedOffTheLabelRestoresItsOwnColour)
{
    enter();
    QTest::mousePress(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(Qt::red)); // any button pushes
    QTest::mouseRelease(label, Qt::RightButton, {}, QPoint(5, 60));
    EXPECT_EQ(label->fontColor(), OwnColour);
}

TEST_F(URLLabelTest, RemembersTheColourItHadOnEntering)
{
    label->setFontColor(Qt::darkGreen);
    enter();
    leave();
    EXPECT_EQ(label->fontColor(), QColor(Qt::darkGreen));
}

TEST_F(URLLabelTest, ClickedOnlyForALeftButtonReleasedOverIt)
{
    int clicks = 0;
    QObject::connect(label, &TURLLabel::clicked, [&] { ++clicks; });
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 60));
    EXPECT_EQ(clicks, 1);
}

TEST_F(URLLabelTest, WithoutHotTrackTheColourNeverChanges)
{
    label->setHotTrack(false);
    label->setExecutable(true);
    platform.scriptOpenUrl(true);
    enter();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), OwnColour);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    leave();
    EXPECT_EQ(label->fontColor(), OwnColour);
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl), QStringList{label->text()}); // still opens
}

TEST_F(URLLabelTest, ExecutableOpensItsTextOnEveryPressOfAnyButton)
{
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(platform.textsOf(Kind::OpenUrl).isEmpty()); // not executable by default

    label->setExecutable(true);
    for (int press = 0; press < 3; ++press)
        platform.scriptOpenUrl(true);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    // A double click as the windowing system delivers it: press, release,
    // double-click press, release.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, label->mapTo(&window, QPoint(5, 5)));
    // The right click, and each of the two presses of the double click.
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl).size(), 3);
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl).first(), label->text());
}

TEST_F(URLLabelTest, HotColoursCanBeChanged)
{
    label->setHotColor(Qt::yellow);
    label->setPushedColor(Qt::magenta);
    enter();
    EXPECT_EQ(label->fontColor(), QColor(Qt::yellow));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(Qt::magenta));
}

TEST_F(URLLabelTest, ShowsAPointingHand)
{
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
