/*
 * Tests Cut, Copy and Paste through the buttons, the pop-up menu and the keys of a real editor
 * window, and copyAll on the reply view. The fixture starts each test with an empty clipboard and
 * a highlighted "one $cw01$ two" in the focused view. Paste's enabled state is refreshed only by a
 * caret move or the menu opening, so the order of clipboard and selection calls matters in these
 * tests.
 */
#include "editor/tests/EditorHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

// The anchor goes to `from` and the caret to `to`; equal values leave a bare caret. Setting the
// cursor on the view is what makes the editor update its commands.
void selectRange(QTextEdit& view, int from, int to)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}

void placeCaret(QTextEdit& view, int position) { selectRange(view, position, position); }

class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard is shared by the whole process, so text left by an earlier test could
        // enable Paste.
        clipboard().clear();
        window.RichEdit1->setPlainText(QStringLiteral("one $cw01$ two"));
        window.editor->HighlightTemplate();
        window.showWithFocusIn(window.RichEdit1);
    }

    EditorHost window;
    // Initialised from `window`, so it must be declared after it.
    QTextEdit& view = *window.RichEdit1;
};

TEST_F(EditCommandsTest, CutAndCopyFollowTheSelection)
{
    const auto states = [this] {
        return std::array{window.CutBtn->isEnabled(), window.Cut1->isEnabled(), window.CopyBtn->isEnabled(),
                          window.Copy1->isEnabled()};
    };
    selectRange(view, 0, 3);
    EXPECT_EQ(states(), (std::array{true, true, true, true}));
    placeCaret(view, 2);
    EXPECT_EQ(states(), (std::array{false, false, false, false}));
}

TEST_F(EditCommandsTest, PasteFollowsTheClipboardAtTheLastCaretMoveOrMenuOpening)
{
    placeCaret(view, 1);
    ASSERT_FALSE(window.PasteBtn->isEnabled());
    clipboard().setText(QStringLiteral("new"));
    EXPECT_FALSE(window.Paste1->isEnabled());   // nothing has looked at the clipboard yet

    selectRange(view, 0, 3);
    // Emitting the signal by hand runs the menu's update without opening a menu.
    emit window.PopupMenu1->aboutToShow();
    placeCaret(view, 2);
    EXPECT_TRUE(window.PasteBtn->isEnabled());
    EXPECT_TRUE(window.Paste1->isEnabled());

    // The menu's update leaves Cut and Copy alone.
    selectRange(view, 0, 3);
    // The selection was made while the clipboard still had text, so only the menu's update can
    // switch Paste off here.
    clipboard().clear();
    emit window.PopupMenu1->aboutToShow();
    EXPECT_FALSE(window.Paste1->isEnabled());
    EXPECT_TRUE(window.Cut1->isEnabled());
}

TEST_F(EditCommandsTest, TheRightClickOpensThePopupMenuAfterUpdatingPaste)
{
    clipboard().setText(QStringLiteral("new"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &click);
    EXPECT_TRUE(window.PopupMenu1->isVisible());
    EXPECT_TRUE(window.Paste1->isEnabled());
    // An open pop-up would take the input of later tests.
    window.PopupMenu1->close();
}

TEST_F(EditCommandsTest, CtrlCCopiesTheSelectionOnceAndNothingWithoutOne)
{
    // If the view did not claim the key first, this second route could run the action as well, or
    // instead.
    window.addAction(window.Copy1);   // as a window shortcut as well: still one copy
    QSignalSpy copies(window.Copy1, &QAction::triggered);
    clipboard().setText(QStringLiteral("kept"));

    placeCaret(view, 2);
    // The bare caret has disabled Copy. Enabling it by hand lets the key trigger it, which shows
    // that the command itself leaves the clipboard alone without a selection.
    window.Copy1->setEnabled(true);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard().text(), QStringLiteral("kept"));

    selectRange(view, 0, 3);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard().text(), QStringLiteral("one"));
    // One trigger without a selection and one with it.
    EXPECT_EQ(copies.count(), 2);

    // Not a shortcut of the menu.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(copies.count(), 2);
}

TEST_F(EditCommandsTest, CtrlXCutsTheSelection)
{
    // Positions 3 to 10 hold the space and the six characters of "$cw01$"; the space after them
    // stays.
    selectRange(view, 3, 10);
    QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard().text(), QStringLiteral(" $cw01$"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one two"));
}

TEST_F(EditCommandsTest, ADisabledCtrlVDoesNothingNotEvenTheViewsOwnPaste)
{
    placeCaret(view, 3);
    // Set after the caret move, so Paste is still disabled although there is text to paste.
    clipboard().setText(QStringLiteral("X"));
    ASSERT_FALSE(window.Paste1->isEnabled());
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one $cw01$ two"));
}

TEST_F(EditCommandsTest, PasteIsPlainTextAndHighlightsTheWholeTemplate)
{
    // A placeholder typed by hand, plain until the paste's pass.
    placeCaret(view, 14);
    QTest::keyClicks(&view, QStringLiteral(" $cw03$"));
    auto* rich = new QMimeData;
    // The bold green HTML must lose to the plain text beside it.
    rich->setHtml(QStringLiteral("<b style='color:#00ff00'>A $cw02$\nB</b>"));
    rich->setText(QStringLiteral("A $cw02$\nB"));
    clipboard().setMimeData(rich);
    // Selecting after the clipboard is filled also enables Paste.
    selectRange(view, 0, 3);   // "one" is replaced

    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(view.toPlainText(), QStringLiteral("A $cw02$\nB $cw01$ two $cw03$"));
    // Each mark stands for one character: "A " is plain, "$cw02$" gives six 2s, and the hand-typed
    // "$cw03$" at the end is now coloured too.
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..222222\n..111111.....333333"));
    // The pasted text has 10 characters, line break included, and began at 0, so the caret stands
    // right behind it.
    EXPECT_EQ(view.textCursor().position(), 10);
    EXPECT_FALSE(view.textCursor().charFormat().font().bold());
}

TEST_F(EditCommandsTest, APasteThatCutsAPlaceholderRecoloursItsRestAndUndoesInOneStep)
{
    window.editor->HighlightTemplate();
    ASSERT_EQ(colourMap(view, window.colours()), QStringLiteral("....111111...."));
    clipboard().setText(QStringLiteral("X"));
    selectRange(view, 7, 8);   // the "0" of "$cw01$"

    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(view.toPlainText(), QStringLiteral("one $cwX1$ two"));
    // "$cwX1$" is no placeholder, so all 14 characters, including those coloured before, are
    // plain.
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral(".............."));
    // One undo must bring back both the text and the colours.
    view.document()->undo();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one $cw01$ two"));
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("....111111...."));
}

TEST_F(EditCommandsTest, CommandsActOnlyOnATextView)
{
    clipboard().setText(QStringLiteral("kept"));
    selectRange(view, 0, 3);
    // With the focus in a field, the commands have no text view to act on. The buttons refuse
    // focus, so clicking them does not change that.
    window.fields[1]->setFocus();
    for (QToolButton* button : {window.CopyBtn, window.CutBtn, window.PasteBtn}) {
        // Enabled by hand so that the click gets through to the command.
        button->setEnabled(true);
        button->click();
    }
    EXPECT_EQ(clipboard().text(), QStringLiteral("kept"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one $cw01$ two"));
}

TEST(CopyAll, EveryLineOfTheReplyEndsWithALineBreak)
{
    EditorHost window;
    // An empty reply stays empty, a missing last line break is added, an existing one is not
    // doubled, and the non-breaking space survives.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb\n")},
        {QStringLiteral("a\nb\n"), QStringLiteral("a\nb\n")},
        {QStringLiteral("a\u00a0\n\nb"), QStringLiteral("a\u00a0\n\nb\n")},
    };
    for (const auto& [reply, copied] : cases) {
        window.RichEdit2->setPlainText(reply);
        // Known old text shows that copyAll replaced the clipboard, even for the empty reply.
        clipboard().setText(QStringLiteral("old"));
        copyAll(*window.RichEdit2);
        EXPECT_EQ(clipboard().text(), copied) << reply.toStdString();
    }
}

} // namespace
} // namespace larkpost
