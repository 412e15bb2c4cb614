// The template editor's commands reached through the main window itself: the
// key routes of the real window, the insert buttons, the close question and
// the refresh, each by real input.
#include "app/tests/WindowFixture.h"
#include "editor/ViewText.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

using larkpost::Answer;
using larkpost::ScriptedPlatform;

namespace {

class TemplateEditorTest : public WindowTest {
protected:
    QTextEdit* view() const { return ui().RichEdit1; }

    // Puts `text` in the template, gives the view the focus by a click and leaves the caret at the
    // end. The ASSERT leaves only this helper when it fails; the calling test runs on.
    void focusTemplate(const QString& text)
    {
        view()->setPlainText(text);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), view());
        // The click put the caret where it landed, so it is moved behind the text for the keys
        // that follow.
        QTextCursor end = view()->textCursor();
        end.movePosition(QTextCursor::End);
        view()->setTextCursor(end);
    }

    // A cursor's charFormat() is that of the character before it, so the character at `position`
    // is read from one place further on: for 0 the cursor stands at 1.
    QColor colourAt(int position) const
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    }
};

TEST_F(TemplateEditorTest, FunctionKeysAndTabWorkInTheTemplateOnly)
{
    focusTemplate(QStringLiteral("a"));
    // Shift makes no difference to F1, and Shift+Tab puts in a second tab rather than moving the
    // focus back.
    press(Qt::Key_F1, Qt::ShiftModifier);
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_F10);
    EXPECT_EQ(view()->toPlainText(), QStringLiteral("a$cw01$\t\t$cw10$"));
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(ui().PageControl1->currentIndex(), 0);

    // In a field, F4 inserts nothing and Tab moves on.
    QTest::mouseClick(field(1)->lineEdit(), Qt::LeftButton);
    press(Qt::Key_F4);
    press(Qt::Key_Tab);
    EXPECT_EQ(view()->toPlainText(), QStringLiteral("a$cw01$\t\t$cw10$"));
    EXPECT_EQ(QApplication::focusWidget(), field(2));
}

TEST_F(TemplateEditorTest, InsertButtonPutsThePlaceholderInItsColour)
{
    focusTemplate(QString());
    QTest::mouseClick(field(2)->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(ui().insertButtons[3], Qt::LeftButton);
    EXPECT_EQ(view()->toPlainText(), QStringLiteral("$cw03$"));
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(colourAt(0), QColor(0xFF, 0xAB, 0x00));
}

TEST_F(TemplateEditorTest, RefreshColoursEveryPlaceholderAndKeepsTheTextUnmodified)
{
    focusTemplate(QStringLiteral("様 $CW02$ x"));
    // Cleared here so that the last check can only fail through the refresh itself.
    view()->document()->setModified(false);
    ui().ReflashBtn->click();
    // Index 2 is the first "$", behind 様 and a space; the capital CW counts as field 2's
    // placeholder.
    EXPECT_EQ(colourAt(2), QColor(0x04, 0x00, 0xFF));
    EXPECT_EQ(colourAt(0), QColor(0x01, 0x00, 0x00));
    EXPECT_FALSE(view()->document()->isModified());
}

TEST_F(TemplateEditorTest, DisabledPasteShortcutUsesUpTheKey)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    focusTemplate(QStringLiteral("x"));
    // QTextEdit has a Ctrl+V of its own, so with the action off the key must be stopped before the
    // view pastes by itself.
    ui().Paste1->setEnabled(false);
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view()->toPlainText(), QStringLiteral("x"));

    ui().Paste1->setEnabled(true);
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view()->toPlainText(), QStringLiteral("xpasted"));
}

TEST_F(TemplateEditorTest, ClosingWithAModifiedTemplateAsksAndCancelKeepsTheWindow)
{
    focusTemplate(QStringLiteral("changed"));
    QTest::keyClick(view(), Qt::Key_A);
    // The answer is set before close(), which asks the question before it returns.
    platform.scriptConfirm(Answer::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(platform.callsOf(ScriptedPlatform::CallKind::Confirm).size(), 1u);
    EXPECT_EQ(platform.callsOf(ScriptedPlatform::CallKind::Confirm)[0].text,
              QStringLiteral("無題.txtへの変更を保存しますか？"));

    // Cancel left the template modified, so the second close asks again; No gives up the changes
    // and lets the window go.
    platform.scriptConfirm(Answer::No);
    EXPECT_TRUE(window->close());
}

TEST_F(TemplateEditorTest, ShiftEnterBreaksTheLineLikeEnter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    focusTemplate(QStringLiteral("ab"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("cd"));
    // QTextEdit's own Shift+Enter puts in U+2028, which stays inside one block; two blocks show
    // that a real paragraph break was made.
    EXPECT_EQ(view()->document()->blockCount(), 2) << "a paragraph break, not a line separator";

    platform.scriptSaveFileName(path);
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The last line gets its CR LF although nothing was typed after "cd".
    EXPECT_EQ(saved.readAll(), QByteArray("ab\r\ncd\r\n")) << "code page 932, CR LF";

    clickTab(1);
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab\ncd\n"));
}

// A caret key that cannot move the caret leaves it behind the placeholder it
// stands after; typed text still takes the default colour.
class TypingColourTest : public TemplateEditorTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(TypingColourTest, TextTypedAfterAPlaceholderHasTheDefaultColour)
{
    focusTemplate(QStringLiteral("abc"));
    QTest::mouseClick(ui().insertButtons[1], Qt::LeftButton);
    // The caret is already at the end of the text, so the key moves nothing; Qt would give the
    // next character the format of the one before it, here the placeholder's colour.
    press(GetParam());
    type(QStringLiteral("x"));
    ASSERT_EQ(larkpost::plainText(*view()->document()), QStringLiteral("abc$cw01$x"));
    // "abc" fills 0 to 2, the placeholder 3 to 8, and the typed x is at 9.
    EXPECT_EQ(colourAt(3), QColor(0xFF, 0x04, 0x00)) << "the placeholder keeps field 1's colour";
    EXPECT_EQ(colourAt(9), QColor(0x01, 0x00, 0x00));
}

INSTANTIATE_TEST_SUITE_P(CaretKeys, TypingColourTest,
                         ::testing::Values(Qt::Key_End, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown));

TEST_F(TemplateEditorTest, RefreshKeepsTheFirstVisibleLineWithTheCaretAboveIt)
{
    QStringList lines;
    for (int line = 0; line < 300; ++line)
        lines << QStringLiteral("line %1 $cw01$").arg(line);
    focusTemplate(lines.join(u'\n'));
    const int caret = view()->document()->findBlockByNumber(5).position() + 2;
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(caret);
    view()->setTextCursor(cursor);
    QScrollBar* bar = view()->verticalScrollBar();
    // Scrolled only after the caret is set, as setTextCursor() brings the caret into view and
    // would undo it.
    bar->setValue(bar->maximum() / 2);
    const int top = bar->value();
    ASSERT_GT(top, 0);

    QTest::mouseClick(ui().ReflashBtn, Qt::LeftButton);
    EXPECT_EQ(bar->value(), top);
    EXPECT_EQ(view()->textCursor().position(), caret);
    EXPECT_EQ(colourAt(caret + 5), QColor(0xFF, 0x04, 0x00)) << "the pass did run";
}

} // namespace

// The insert buttons and the toolbar's Paste take no focus, so an input
// method's composition is still open in the template when they are clicked:
// the insertion lands behind the composed text, which becomes part of the
// template, as the view showed it.
TEST_F(TemplateEditorTest, AnInsertionCommitsTheOpenCompositionFirst)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("様"));
    const std::pair<QToolButton*, QString> insertions[] = {
        {window->findChild<QToolButton*>(QStringLiteral("cw04Btn")), QStringLiteral("これ$cw04$")},
        {ui().PasteBtn, QStringLiteral("これ様")},
    };
    for (const auto& [button, expected] : insertions) {
        focusTemplate(QString());
        // Only preedit text, with no commit string: the view shows it but the document does not
        // hold it yet.
        QInputMethodEvent composing(QStringLiteral("これ"), {});
        QApplication::sendEvent(view(), &composing);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(larkpost::plainText(*view()->document()), expected) << button->objectName().toStdString();
        // Behind both parts: 2 + 6 = 8 for the placeholder, 2 + 1 = 3 for the paste.
        EXPECT_EQ(view()->textCursor().position(), expected.size());
    }
}
