/*
 * Checks how placeholders in the template view are found and coloured, and what a highlighting
 * pass must leave alone. The tests put text into an EditorHost, run a pass or show a template, and
 * read the formats back, mostly through colourMap(). One group compares two hosts, one filled by
 * ShowTemplate() and one by loading followed by a pass. Others check scroll position, caret,
 * selection, modified flag, lazy layout and the colour of newly typed text. Tests that depend on
 * the focus or on visible geometry show the window first.
 */
#include "editor/tests/EditorHost.h"

#include "editor/Colours.h"
#include "editor/ViewText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

// Both strings are UTF-8 and must have the same length once converted to QString. A Japanese
// character is several bytes in the source but gets one mark.
struct HighlightCase {
    const char* text;
    const char* colours;   // see colourMap()
};

class HighlightPass : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightPass, ColoursPlaceholdersAndResetsEverythingElse)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QString::fromUtf8(GetParam().text));
    // Colours left from earlier edits do not survive a pass.
    QTextCursor all(view.document());
    // This colour appears as "?" in the map, so a stretch the pass fails to reset shows up in the
    // comparison.
    all.select(QTextCursor::Document);
    QTextCharFormat stale;
    stale.setForeground(QColor(9, 9, 9));
    all.mergeCharFormat(stale);

    window.editor->HighlightTemplate();

    EXPECT_EQ(colourMap(view, window.colours()), QString::fromUtf8(GetParam().colours));
}

// A search for one field continues behind its last match. In "$cw01$cw01$cw01$" the first match
// covers 0 to 5, the search resumes at 6, and the next "$" that opens a match is at 10, which
// leaves four plain characters between. Different fields are searched separately, so "$cw02$" can
// still claim the "$" that ended "$cw01$".
INSTANTIATE_TEST_SUITE_P(Cases, HighlightPass, ::testing::Values(
    HighlightCase{"Dear $cw01$, $CW02$ x", ".....111111..222222.."},
    HighlightCase{"$Cw10$\n$cW05$ $cw03$", "000000\n555555.333333"},
    HighlightCase{"$$cw01$", ".111111"},
    HighlightCase{"$cw01$cw01$", "111111....."},
    HighlightCase{"$cw01$cw01$cw01$", "111111....111111"},
    HighlightCase{"$cw01$cw02$", "11111222222"},              // the later field wins the shared "$"
    HighlightCase{"$cw11$ $cw00$ $cw1$ cw01", "........................"},
    HighlightCase{"落札者様　$cw01$様\n価格【$cw03$】", ".....111111.\n...333333."},
    HighlightCase{"$ｃw01$ $cw0１$", "............."},        // only ASCII letters fold
    HighlightCase{"", ""}));

// Everything a view shows of its document's formats: per block its formats,
// per fragment its place and format.
void expectSameDocument(const QTextDocument& shown, const QTextDocument& loaded, const char* text)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its remaining checks.
    ASSERT_EQ(shown.toPlainText(), loaded.toPlainText()) << text;
    ASSERT_EQ(shown.blockCount(), loaded.blockCount()) << text;
    // Only the first document's blocks end the loop, which is enough because the block counts were
    // found equal above.
    for (QTextBlock a = shown.begin(), b = loaded.begin(); a.isValid(); a = a.next(), b = b.next()) {
        EXPECT_TRUE(a.blockFormat() == b.blockFormat()) << text << " block " << a.blockNumber();
        EXPECT_TRUE(a.charFormat() == b.charFormat()) << text << " block " << a.blockNumber();
        auto f = a.begin();
        auto g = b.begin();
        // Stops at the shorter of the two blocks; the check after the loop reports fragments left
        // over on either side.
        for (; !f.atEnd() && !g.atEnd(); ++f, ++g) {
            EXPECT_EQ(f.fragment().position(), g.fragment().position()) << text;
            EXPECT_EQ(f.fragment().length(), g.fragment().length()) << text;
            EXPECT_TRUE(f.fragment().charFormat() == g.fragment().charFormat())
                << text << " at " << f.fragment().position();
        }
        EXPECT_TRUE(f.atEnd() && g.atEnd()) << text << " block " << a.blockNumber();
    }
}

// Showing an opened template in one insertion leaves what loading its text
// and then highlighting left; loading takes the format of the caret in the
// template before (here bold, or a selected placeholder's colour). Only the
// colouring is no longer a step to undo.
TEST(ShowTemplate, LeavesWhatLoadingAndAPassLeave)
{
    for (const bool placeholderSelected : {false, true})
    for (const char* text : {"", "plain", "$cw01$", "Dear $cw01$, $CW02$cw03$ x\n\n$cw10$\n",
                             "落札者様　$cw01$様\r\n価格【$cw03$】$cw0", "\n$cw05$\n", "$cw01$cw01$cw01$"}) {
        // Both hosts get the same earlier state, so a difference afterwards can only come from the
        // way the new text was put in.
        EditorHost showing;
        EditorHost loading;
        for (EditorHost* window : {&showing, &loading}) {
            QTextEdit& view = *window->RichEdit1;
            view.setPlainText(QStringLiteral("before $cw04$"));
            window->editor->HighlightTemplate();
            QTextCursor caret(view.document());
            // "before " is 7 characters long and "$cw04$" 6, so 7 to 13 selects just the
            // placeholder, while 7 to 7 is a bare caret in front of it.
            caret.setPosition(7);
            caret.setPosition(placeholderSelected ? 13 : 7, QTextCursor::KeepAnchor);
            view.setTextCursor(caret);
            if (!placeholderSelected) {
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                // Without a selection this changes only the format for the next typed text, not
                // the text already there. That is the caret format which loading picks up.
                view.mergeCurrentCharFormat(bold);
            }
            // Set on both sides, so that the comparison below also shows whether showing a
            // template treats the flag as loading does.
            view.document()->setModified(true);
        }
        const QString templateText = QString::fromUtf8(text);
        ShowTemplate(*showing.RichEdit1, templateText, showing.colours());
        loading.RichEdit1->setPlainText(templateText);
        loading.editor->HighlightTemplate();

        QTextEdit& shown = *showing.RichEdit1;
        QTextEdit& loaded = *loading.RichEdit1;
        expectSameDocument(*shown.document(), *loaded.document(), text);
        EXPECT_EQ(shown.textCursor().position(), loaded.textCursor().position()) << text;
        EXPECT_EQ(shown.textCursor().anchor(), loaded.textCursor().anchor()) << text;
        EXPECT_TRUE(shown.textCursor().charFormat() == loaded.textCursor().charFormat()) << text;
        EXPECT_TRUE(shown.currentCharFormat() == loaded.currentCharFormat()) << text;
        EXPECT_EQ(shown.document()->isModified(), loaded.document()->isModified()) << text;
        EXPECT_EQ(shown.hasFocus(), loaded.hasFocus()) << text;
        EXPECT_FALSE(shown.document()->isUndoAvailable()) << text;

        // The next pass finds nothing to recolour.
        QSignalSpy changes(shown.document(), &QTextDocument::contentsChange);
        // contentsChange is also emitted for pure format changes, so a count of 0 means that the
        // pass did not even set the same colours again.
        showing.editor->HighlightTemplate();
        EXPECT_EQ(changes.count(), 0) << text;
    }
}

// A long template is laid out as the view needs it, as loaded plain text is:
// showing it leaves the end of the text unlaid until the view scrolls there,
// rather than laying out everything at once to put the caret at the start.
TEST(ShowTemplate, LeavesTheTextToBeLaidOutLazily)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("お世話になります $cw01$ 様 [$cw03$+$cw04$]\n");
    ShowTemplate(view, text, window.colours());
    EXPECT_EQ(view.textCursor().position(), 0);
    // The text ends with a line break, so the last block is empty and the one before it is the
    // last real line. A block that has not been laid out has no lines in its layout.
    EXPECT_EQ(view.document()->lastBlock().previous().layout()->lineCount(), 0);
    // Asked for, the end is there.
    view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());
    EXPECT_GT(view.document()->lastBlock().previous().layout()->lineCount(), 0);
}

TEST(HighlightPlaceholder, CountsOccurrencesAndIgnoresLatinCase)
{
    EditorHost window;
    window.RichEdit1->setPlainText(QStringLiteral("$cw04$ $CW04$ $cw04$cw04$ $cw40$"));
    // The first two count once each. "$cw04$cw04$" counts once, because its second half has lost
    // its opening "$" to the first match, and "$cw40$" is another name: 1 + 1 + 1 = 3.
    EXPECT_EQ(HighlightPlaceholder(*window.RichEdit1, QStringLiteral("$cw04$"), window.colours().field(4)), 3);
}

TEST(FindPlaceholder, SearchesGoOnBehindEachOccurrence)
{
    // The match at 0 ends with the "$" at 5, so the search goes on at 6 and passes over the
    // overlapping start at 5. The next match is the upper-case one at 12.
    EXPECT_EQ(findPlaceholder(u"$cw01$cw01$ $CW01$", u"$cw01$"), (std::vector<qsizetype>{0, 12}));
    EXPECT_TRUE(findPlaceholder(u"$cw0", u"$cw01$").empty());
}

QString numberedLines(int count)
{
    QString text;
    for (int line = 0; line < count; ++line)
        text += QStringLiteral("line %1 $cw%2$\n").arg(line).arg(line % 10 + 1, 2, 10, QLatin1Char('0'));
    return text;
}

// Looks one pixel below the top edge: the scroll value is rounded to whole pixels, so the edge
// itself may still lie in the line above.
int firstVisibleLine(const QTextEdit& view)
{
    return view.cursorForPosition(QPoint(0, 1)).blockNumber();
}

class KeepsTheView : public ::testing::TestWithParam<int> {};

// A short template, and one long enough that the view lays it out again lazily.
TEST_P(KeepsTheView, TheTopLineAndTheCaretStayWhereTheyWere)
{
    const int topLine = GetParam() / 2;
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(numberedLines(GetParam()));
    window.showWithFocusIn(&view);
    // A scroll bar clamps its value to its range, so the full height has to be known before the
    // view is scrolled to the middle.
    view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());   // all laid out
    QApplication::processEvents();
    const QTextBlock top = view.document()->findBlockByNumber(topLine);
    view.verticalScrollBar()->setValue(qRound(view.document()->documentLayout()->blockBoundingRect(top).top()));
    // Five lines below the top line and three characters in, so the caret differs from both the
    // top line and the start of the text.
    const int caret = view.document()->findBlockByNumber(topLine + 5).position() + 3;
    QTextCursor cursor(view.document());
    cursor.setPosition(caret);
    view.setTextCursor(cursor);
    // Confirms the starting position; without it the checks after the pass could hold for a view
    // that never scrolled.
    ASSERT_EQ(firstVisibleLine(view), topLine);
    const int scrolled = view.verticalScrollBar()->value();

    window.editor->HighlightTemplate();

    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(firstVisibleLine(view), topLine);
    EXPECT_EQ(view.textCursor().position(), caret);
    EXPECT_TRUE(view.hasFocus());
    EXPECT_TRUE(view.updatesEnabled());
    // The first line has 7 plain characters, 6 of the placeholder and a line break, 14 in all. It
    // lies far above the visible part, so the pass must colour text outside the view too.
    EXPECT_EQ(colourMap(view, window.colours()).left(14), QStringLiteral(".......111111\n"));
}

INSTANTIATE_TEST_SUITE_P(Lines, KeepsTheView, ::testing::Values(80, 20000));

TEST(HighlightTemplate, CollapsesTheSelectionToItsStart)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("abc $cw01$ def"));
    // The same stretch selected forwards and backwards. The caret must end at 2 both times, so the
    // result depends on the start of the selection and not on where the caret was.
    for (const auto& [anchor, position] : {std::pair{2, 9}, std::pair{9, 2}}) {
        QTextCursor cursor(view.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);

        window.editor->HighlightTemplate();

        EXPECT_FALSE(view.textCursor().hasSelection());
        EXPECT_EQ(view.textCursor().position(), 2);
    }
}

TEST(HighlightTemplate, LeavesTheModifiedFlagAsItWas)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("$cw01$ $cw02$"));
    // The first round is the one that colours the text, and it must not set the flag although
    // formats change. The second round starts with the colours in place and must not clear it.
    for (const bool modified : {false, true}) {
        view.document()->setModified(modified);
        window.editor->HighlightTemplate();
        EXPECT_EQ(view.document()->isModified(), modified);
        EXPECT_EQ(view.toPlainText(), QStringLiteral("$cw01$ $cw02$"));
    }
}

// "a $cw02$" coloured, shown with the caret at its end, just behind the placeholder.
QTextEdit& caretBehindAColouredPlaceholder(EditorHost& window)
{
    // The view belongs to the window passed in, so the returned reference is valid only as long as
    // that window.
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("a $cw02$"));
    window.showWithFocusIn(&view);
    window.editor->HighlightTemplate();
    // Moves the caret by a real key press, so the typing colour is set by the editor's own
    // reaction and not by the test.
    QTest::keyClick(&view, Qt::Key_End);
    return view;
}

TEST(TypingColour, TextTypedBehindAColouredPlaceholderHasTheDefaultColour)
{
    EditorHost window;
    QTextEdit& view = caretBehindAColouredPlaceholder(window);
    // The caret's neighbour has the colour of field 2, which Qt would carry over to "xy"; the two
    // dots at the end show that it does not.
    QTest::keyClicks(&view, QStringLiteral("xy"));
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..222222.."));

    // A placeholder typed by hand stays plain until the next pass.
    QTest::keyClicks(&view, QStringLiteral("$cw03$"));
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..222222........"));
    EXPECT_TRUE(view.document()->isModified());
}

TEST(TypingColour, TextAnInputMethodCommitsBehindAColouredPlaceholderHasTheDefaultColour)
{
    EditorHost window;
    QTextEdit& view = caretBehindAColouredPlaceholder(window);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("あ"));
    // Committed text arrives in an event of its own and not as key presses, so the typing colour
    // has to hold on this route as well.
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(plainText(*view.document()), QStringLiteral("a $cw02$あ"));
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..222222."));
}

} // namespace
} // namespace larkpost
