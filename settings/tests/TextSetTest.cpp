// The field options dialog, shown and driven headless.

#include "settings/TextSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace larkpost;

namespace {

// Japanese text arrives from the input method as committed text.
void commit(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers at once, so the widget has handled the text when commit returns.
    QApplication::sendEvent(widget, &event);
}

// Indices are field numbers, starting at 1. The empty middle string of field 4 must show up as a
// blank line and not be dropped.
FieldOptions sampleOptions()
{
    FieldOptions options;
    options.titles = defaultTitles();
    options.commaFlags = defaultCommaFlags();
    options.savedStrings[1] = {QStringLiteral("山田様"), QStringLiteral("佐藤様")};
    options.savedStrings[4] = {QStringLiteral("800"), QString(), QStringLiteral("1,200")};
    return options;
}

// Each test gets a fresh dialog, filled and then shown without a modal loop, so the test body
// itself sends the events and reads the state between them.
class TextSetTest : public ::testing::Test {
protected:
    TextSetTest()
    {
        dialog.setOptions(sampleOptions());
        dialog.show();
    }

    template <typename T>
    T* control(const QString& name)
    {
        T* found = dialog.findChild<T*>(name);
        // ASSERT_NE needs a function returning void, so a missing name is recorded here as a
        // failure and null is still returned.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* title(int n) { return control<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    QPlainTextEdit* memo(int n) { return control<QPlainTextEdit>(QStringLiteral("Memo%1").arg(n)); }
    QCheckBox* check(int n) { return control<QCheckBox>(QStringLiteral("Check%1").arg(n)); }

    TTextSetFrm dialog;
};

TEST_F(TextSetTest, LaidOutWithOnePagePerField)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("編集シートオプション"));
    EXPECT_EQ(dialog.size(), QSize(442, 342));
    auto* pages = control<QTabWidget>(QStringLiteral("PageControl1"));
    // Stops the test here if the count is wrong, since the tab read below is the tenth, at index
    // 9.
    ASSERT_EQ(pages->count(), 10);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(9), QStringLiteral("cw10"));
    // Looked up directly, because control() would count the missing box as a failure. Fields 1 to
    // 5 have no comma box.
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("Check5")), nullptr);
    EXPECT_EQ(check(6)->text(), QStringLiteral("数値ならカンマを付ける"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label22"))->text(),
              QStringLiteral("「発送料金」から変更すると合計を出しません。"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("CancelBtn"))->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(memo(4)->toPlainText(), QStringLiteral("800\n\n1,200"));
}

TEST_F(TextSetTest, UnchangedValuesComeBackUnchanged)
{
    FieldOptions expected = sampleOptions();
    expected.savedStrings[6] = {QStringLiteral("a"), QString()};      // an empty last string
    expected.titles[3] = QStringLiteral("落札価格落札価格落札価格落札価格"); // 32 bytes, from the file
    dialog.setOptions(expected);
    const FieldOptions got = dialog.options();
    EXPECT_EQ(got.titles, expected.titles);
    EXPECT_EQ(got.savedStrings, expected.savedStrings);
    EXPECT_EQ(got.commaFlags, expected.commaFlags);
}

// The lowest bit decides the tick: 3 becomes 1, 2 becomes 0. The -1 guards the sign, since -1 % 2
// is -1 in C++ and a comparison with 1 would miss it. Fields without a box must hand back their
// numbers as they came.
TEST_F(TextSetTest, OddCommaFlagsTickTheBoxAndBecomeOneOrZero)
{
    FieldOptions options = sampleOptions();
    options.commaFlags = CommaFlags({7, 8, 9, 0, 5, 3, 2, 0, 1, -1});
    dialog.setOptions(options);
    EXPECT_TRUE(check(6)->isChecked());  // 3
    EXPECT_FALSE(check(7)->isChecked()); // 2
    EXPECT_TRUE(check(10)->isChecked()); // -1 is odd
    const CommaFlags expected({7, 8, 9, 0, 5, 1, 0, 0, 1, 1}); // fields 1..5 untouched
    EXPECT_EQ(dialog.options().commaFlags, expected);
}

// "ab" takes 2 bytes and three commits of three kanji take 18, so the fourth has 4 bytes left and
// only two of its kanji go in. At 24 bytes "c" is refused; Backspace then frees the 2 bytes that
// "cd" needs.
TEST_F(TextSetTest, TypingIntoATitleStopsAtTwentyFourBytes)
{
    QLineEdit* edit = title(2);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    for (int i = 0; i < 4; ++i)
        commit(edit, QStringLiteral("商品名"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab商品名商品名商品名商品")); // 2 + 22 bytes
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab商品名商品名商品名商品"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("cd"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab商品名商品名商品名商cd"));
    // Cutting an insertion must also leave the cursor behind the text that was kept.
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

TEST_F(TextSetTest, LongTitleFromTheProgramIsShownWholeAndOnlyShortened)
{
    const QString longTitle = QStringLiteral("落札価格落札価格落札価格落札価格");
    QLineEdit* edit = title(3);
    // setText stands for the program's own change, which the limit must not cut: these 32 bytes
    // stay whole.
    edit->setText(longTitle);
    EXPECT_EQ(edit->text(), longTitle);
    edit->setCursorPosition(4);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), longTitle);
    // Backspace takes out the character at index 3, which also shows that the refused "x" left the
    // cursor at 4. The remaining 30 bytes are still over the limit, yet the removal must be
    // accepted.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), longTitle.left(3) + longTitle.mid(4));
    EXPECT_EQ(dialog.options().titles[3], longTitle.left(3) + longTitle.mid(4));
}

// A plain QDialog rejects on Escape and lets Enter press its default button, and this dialog must
// do neither. Return and the keypad's Enter are different key codes, so both are tried, and Return
// is also sent to the OK button itself.
TEST_F(TextSetTest, EnterAndEscDoNotCloseTheDialog)
{
    title(1)->setFocus();
    QTest::keyClick(title(1), Qt::Key_Return);
    QTest::keyClick(title(1), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(title(1), Qt::Key_Escape);
    QTest::keyClick(control<QPushButton>(QStringLiteral("OKBtn")), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    QPlainTextEdit* box = memo(1);
    box->moveCursor(QTextCursor::End);
    // Return must still reach the text box as a line break; swallowing it for the whole dialog
    // would join the new name to the second one.
    QTest::keyClick(box, Qt::Key_Return);
    commit(box, QStringLiteral("鈴木様"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.options().savedStrings[1],
              (QStringList{QStringLiteral("山田様"), QStringLiteral("佐藤様"), QStringLiteral("鈴木様")}));
}

TEST_F(TextSetTest, CloseBoxAnswersCancel)
{
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Runs the modal dialog, lets `act` work on it, and returns what it gave back.
std::optional<FieldOptions> runDialog(const std::function<void(QWidget&)>& act)
{
    // Queued before the dialog opens, the timer fires inside the modal event loop. The references
    // it captures stay valid, because runDialog is still waiting in editFieldOptions at that
    // point.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        // The action must close the dialog, or editFieldOptions does not return.
        act(*shown);
    });
    return editFieldOptions(nullptr, sampleOptions());
}

void click(QWidget& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

TEST(EditFieldOptions, OkGivesTheEditedValues)
{
    const auto result = runDialog([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("価格"));
        // An emptied box must come back as an empty list, not as a list with one empty string.
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->clear();
        dialog.findChild<QCheckBox*>(QStringLiteral("Check7"))->setChecked(false);
        click(dialog, "OKBtn");
    });
    // Checked with ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->titles[3], QStringLiteral("価格"));
    EXPECT_TRUE(result->savedStrings[1].isEmpty());
    EXPECT_EQ(result->savedStrings[4], sampleOptions().savedStrings[4]);
    EXPECT_EQ(result->commaFlags[7], 0);
}

TEST(EditFieldOptions, CancelGivesNothing)
{
    // The title is changed first, so the test shows that Cancel drops an edit already made.
    const auto result = runDialog([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("価格"));
        click(dialog, "CancelBtn");
    });
    EXPECT_FALSE(result.has_value());
}

TEST(EditFieldOptions, AlwaysOpensOnTheFirstPage)
{
    // Stays -1 if the action never runs, which then fails the check too.
    int shownPage = -1;
    runDialog([&](QWidget& dialog) {
        shownPage = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex();
        click(dialog, "CancelBtn");
    });
    EXPECT_EQ(shownPage, 0);
}

} // namespace
