// Dates in the window: the pop-up menu's "日付" items insert the placeholders,
// rendering counts from the window's clock, and the settings file's "Date"
// section gives the form and the days off.
#include "app/tests/WindowFixture.h"

#include "platform/Cp932.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

using namespace larkpost;

namespace {

// A fixed day keeps the expected texts independent of the day the tests run. Being a Wednesday, it
// puts a weekend within three business days: 17 and 18 December count, 19 and 20 do not, so the
// third is Monday the 21st.
const QDate Today(2026, 12, 16);   // a Wednesday

class DatesTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the clock is set on the window it provides.
        WindowTest::SetUp();
        MainWindowTestAccess::setClock(*window, [] { return Today; });
    }
};

} // namespace

TEST_F(DatesTest, TheDateItemsFollowTheDocumentedItemsWithoutShortcuts)
{
    const QList<QAction*> items = ui().PopupMenu1->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.mid(0, 3), (QList<QAction*>{ui().Cut1, ui().Copy1, ui().Paste1}));
    EXPECT_TRUE(items[3]->isSeparator());
    ASSERT_EQ(items[4]->menu(), ui().DateMenu1);
    EXPECT_EQ(items[5], ui().Condition1);   // conditional text, behind the dates
    EXPECT_TRUE(items[5]->shortcut().isEmpty());
    EXPECT_EQ(ui().DateMenu1->title(), QStringLiteral("日付"));

    const QStringList captions = {QStringLiteral("今日 ($date$)"), QStringLiteral("3日後 ($date+3$)"),
                                  QStringLiteral("7日後 ($date+7$)"), QStringLiteral("3営業日後 ($bdate+3$)")};
    // Same order as the captions and as dateItems. The placeholder travels in the action's data;
    // the caption merely shows it in brackets.
    const QStringList placeholders = {QStringLiteral("$date$"), QStringLiteral("$date+3$"),
                                      QStringLiteral("$date+7$"), QStringLiteral("$bdate+3$")};
    const QList<QAction*> dates = ui().DateMenu1->actions();
    ASSERT_EQ(dates.size(), 4);
    for (qsizetype i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(dates[i], ui().dateItems[std::size_t(i)]);
        EXPECT_EQ(dates[i]->text(), captions[i]);
        EXPECT_EQ(dates[i]->data().toString(), placeholders[i]);
        EXPECT_TRUE(dates[i]->shortcut().isEmpty());
        EXPECT_TRUE(dates[i]->isEnabled());
    }
}

TEST_F(DatesTest, AnItemInsertsItsPlaceholderAtTheCaretAndTheReplyShowsTheDate)
{
    ui().RichEdit1->setPlainText(QStringLiteral("お支払いはまでに"));
    QTextCursor cursor = ui().RichEdit1->textCursor();
    cursor.setPosition(5);
    ui().RichEdit1->setTextCursor(cursor);

    // The caret stands after the five characters "お支払いは". The placeholder is nine characters long,
    // so the caret must end up at 14, behind it, ready for more typing.
    ui().dateItems[3]->trigger();   // 3 business days
    EXPECT_EQ(ui().RichEdit1->toPlainText(), QStringLiteral("お支払いは$bdate+3$までに"));
    EXPECT_EQ(ui().RichEdit1->textCursor().position(), 5 + 9);
    EXPECT_EQ(QApplication::focusWidget(), ui().RichEdit1);

    // The field's own text contains a placeholder. It reaches the reply through $cw07$ and must be
    // expanded there too, so dates are also replaced in text that comes from a field.
    typeInto(7, QStringLiteral("発送 $date$"));
    ui().RichEdit1->moveCursor(QTextCursor::End);
    ui().RichEdit1->insertPlainText(QStringLiteral(" $cw07$"));
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("お支払いは12月21日(月)までに 発送 12月16日(水)\n"));
    EXPECT_EQ(QApplication::focusWidget(), ui().RichEdit2);
}

TEST_F(DatesTest, TheDayIsReadAtEachRendering)
{
    ui().RichEdit1->setPlainText(QStringLiteral("$date$"));
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("12月16日(水)\n"));
    clickTab(0);
    // The template stays the same and only the clock moves on, so a changed reply proves the day
    // is not kept from the first rendering.
    MainWindowTestAccess::setClock(*window, [] { return Today.addDays(1); });
    clickTab(1);
    EXPECT_EQ(reply(), QStringLiteral("12月17日(木)\n"));
}

// For tests that need a settings file: they write it to path() first and then call openWindow(),
// which hands that path to the window's constructor.
class DateSettingsWindowTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("larkpost.ini")); }

    std::unique_ptr<TLarkpostFrm> openWindow()
    {
        auto window = std::make_unique<TLarkpostFrm>(platform, state, path());
        MainWindowTestAccess::setClock(*window, [] { return Today; });
        window->show();
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion needs a function returning
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        return window;
    }

    // A test's window is a local of the test body, so it is gone before the platform and state it
    // works with, and before the folder is removed.
    QTemporaryDir dir;
    ScriptedPlatform platform;
    LarkpostState state;
};

TEST_F(DateSettingsWindowTest, TheSectionIsReadAndKeptAsWritten)
{
    const QByteArray section =
        *cp932::encode(QStringLiteral("[Date]\r\nFormat=yyyy年M月d日\r\nDaysOff=2026-12-17, 2026-12-18\r\n"));
    testfiles::writeBytes(path(), section);
    {
        // The inner scope destroys the window before the file is read back, so the last check sees
        // the file as it stands after closing.
        auto window = openWindow();
        EXPECT_EQ(MainWindowTestAccess::dateSettings(*window).format, QStringLiteral("yyyy年M月d日"));
        window->controls().RichEdit1->setPlainText(QStringLiteral("$bdate+1$"));
        window->activateWindow();
        QTabBar* bar = window->controls().PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        // The two days off are the 17th and 18th and the weekend follows, so one business day
        // after the 16th is Monday the 21st.
        EXPECT_EQ(window->controls().RichEdit2->toPlainText(), QStringLiteral("2026年12月21日\n"));
        EXPECT_TRUE(platform.callsOf(ScriptedPlatform::CallKind::ShowError).empty());
    }
    // Other sections may follow, but this one must still open the file byte for byte, with its
    // spacing, line ends and CP932 text.
    EXPECT_TRUE(testfiles::readBytes(path()).startsWith(section));
}

TEST_F(DateSettingsWindowTest, ADayOffThatDoesNotReadIsReported)
{
    // The second entry has month 13. It is reported once, by its text, and the valid entry before
    // it still counts.
    testfiles::writeBytes(path(), "[Date]\r\nDaysOff=2026-12-17,2026-13-01\r\n");
    auto window = openWindow();
    const auto errors = platform.callsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("'2026-13-01'"))) << errors[0].text.toStdString();
    EXPECT_EQ(MainWindowTestAccess::dateSettings(*window).daysOff, QList<QDate>{QDate(2026, 12, 17)});
}
