// The version information box: its texts, its links and how it closes.

#include "about/About.h"
#include "about/URLLabel.h"
#include "platform/testing/ScriptedPlatform.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Kind = larkpost::ScriptedPlatform::CallKind;

using larkpost::TAboutBox;
using larkpost::TURLLabel;

namespace {

// Each test gets its own box and platform, so scripted answers and recorded calls never pass from
// one test to the next. The box is already shown, which the mouse clicks and the checks on
// isVisible() rely on.
class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest() : box(platform)
    {
        box.setComments(larkpost::aboutComments());
        box.show();
    }

    TURLLabel* link(const char* name) { return box.findChild<TURLLabel*>(QLatin1String(name)); }
    // Finds a TURLLabel too, since that is a QLabel. Like link() it gives null when no child has
    // the name, and the tests use the result directly, so the names must match those set in the
    // box.
    QLabel* label(const char* name) { return box.findChild<QLabel*>(QLatin1String(name)); }

    // Declared before the box because members are built in this order and destroyed in reverse:
    // the box is handed the platform and must not outlive it.
    larkpost::ScriptedPlatform platform;
    TAboutBox box;
};

TEST_F(AboutBoxTest, ShowsTheProgramAndItsVersion)
{
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.size(), QSize(298, 180));
    EXPECT_EQ(label("ProductName")->text(), QStringLiteral("Larkpost"));
    EXPECT_EQ(label("Version")->text(), QStringLiteral("Version 1.31"));
    EXPECT_FALSE(label("Copyright")->text().isEmpty());
}

TEST_F(AboutBoxTest, CommentTakesTwoLines)
{
    QLabel* comments = label("Comments");
    EXPECT_EQ(comments->text().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("フリーソフトです。"),
                           QStringLiteral("転載についてはヘルプを参照して下さい。")}));
    // Shows that both lines have room: with a font height of 15 the label must be taller than 28,
    // which a single line of 15 is not.
    EXPECT_GT(comments->height(), 2 * comments->fontMetrics().height() - 2);
}

TEST_F(AboutBoxTest, LinksKeepTheirOwnColourAndDoNotOpenOnPress)
{
    EXPECT_EQ(link("HpLabel")->fontColor(), QColor(Qt::red));
    EXPECT_EQ(link("MailLabel")->fontColor(), QColor(Qt::blue));
    EXPECT_TRUE(link("HpLabel")->font().underline());
    EXPECT_FALSE(link("HpLabel")->executable());
    EXPECT_FALSE(link("MailLabel")->executable());
}

TEST_F(AboutBoxTest, AcceptedHomePageClosesTheBox)
{
    platform.scriptOpenUrl(true);
    QTest::mouseClick(link("HpLabel"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl), QStringList{QStringLiteral("https://larkpost.example.com/")});
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, RefusedLinkKeepsTheBoxOpen)
{
    // One answer for each of the two clicks below; the second link can be clicked only because the
    // first refusal left the box open.
    platform.scriptOpenUrl(false);
    platform.scriptOpenUrl(false);
    QTest::mouseClick(link("HpLabel"), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(link("MailLabel"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl).size(), 2);
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, MailLinkWritesToTheAddress)
{
    platform.scriptOpenUrl(true);
    QTest::mouseClick(link("MailLabel"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl), QStringList{QStringLiteral("mailto:larkpost@example.com")});
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, EnterPressesOkAndEscDoesNothing)
{
    // QDialog on its own rejects and hides on Escape, so this fails if the box falls back to that
    // default.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(ShowAboutBox, RunsModallyUntilOk)
{
    larkpost::ScriptedPlatform platform;
    QString shownTitle;
    // Queued before the call below, which blocks until the box closes: the timer fires while the
    // box runs its own event loop and is the active modal widget, and the click on OK lets the
    // call return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shownTitle = box->windowTitle();
        box->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    larkpost::showAboutBox(nullptr, platform);
    EXPECT_EQ(shownTitle, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

} // namespace
