#include "EditorHost.h"

#include "Colours.h"
#include "ViewText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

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
    all.select(QTextCursor::Document);
    QTextCharFormat stale;
    stale.setForeground(QColor(9, 9, 9));
    all.mergeCharFormat(stale);

    window.editor->HighlightTemplate();

    EXPECT_EQ(colourMap(view, window.colours()), QString::fromUtf8(GetParam().colours));
}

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

TEST(HighlightPlaceholder, CountsOccurrencesAndIgnoresLatinCase)
{
    EditorHost window;
    window.RichEdit1->setPlainText(QStringLiteral("$cw04$ $CW04$ $cw04$cw04$ $cw40$"));
    EXPECT_EQ(HighlightPlaceholder(*window.RichEdit1, QStringLiteral("$cw04$"), window.colours().field(4)), 3);
}

TEST(FindPlaceholder, SearchesGoOnBehindEachOccurrence)
{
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
    view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());   // all laid out
    QApplication::processEvents();
    const QTextBlock top = view.document()->findBlockByNumber(topLine);
    view.verticalScrollBar()->setValue(qRound(view.document()->documentLayout()->blockBoundingRect(top).top()));
    const int caret = view.document()->findBlockByNumber(topLine + 5).position() + 3;
    QTextCursor cursor(view.document());
    cursor.setPosition(caret);
    view.setTextCursor(cursor);
    ASSERT_EQ(firstVisibleLine(view), topLine);
    const int scrolled = view.verticalScrollBar()->value();

    window.editor->HighlightTemplate();

    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(firstVisibleLine(view), topLine);
    EXPECT_EQ(view.textCursor().position(), caret);
    EXPECT_TRUE(view.hasFocus());
    EXPECT_TRUE(view.updatesEnabled());
    EXPECT_EQ(colourMap(view, window.colours()).left(14), QStringLiteral(".......111111\n"));
}

INSTANTIATE_TEST_SUITE_P(Lines, KeepsTheView, ::testing::Values(80, 20000));

TEST(HighlightTemplate, CollapsesTheSelectionToItsStart)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("abc $cw01$ def"));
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
    for (const bool modified : {false, true}) {
        view.document()->setModified(modified);
        window.editor->HighlightTemplate();
        EXPECT_EQ(view.document()->isModified(), modified);
        EXPECT_EQ(view.toPlainText(), QStringLiteral("$cw01$ $cw02$"));
    }
}

TEST(TypingColour, TextTypedBehindAColouredPlaceholderHasTheDefaultColour)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("a $cw02$"));
    window.showWithFocusIn(&view);
    window.editor->HighlightTemplate();
    QTest::keyClick(&view, Qt::Key_End);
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
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("a $cw02$"));
    window.showWithFocusIn(&view);
    window.editor->HighlightTemplate();
    QTest::keyClick(&view, Qt::Key_End);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("あ"));
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(plainText(*view.document()), QStringLiteral("a $cw02$あ"));
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..222222."));
}

} // namespace
} // namespace larkpost
