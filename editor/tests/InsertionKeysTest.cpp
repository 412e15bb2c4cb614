/*
 * Drives the ways of getting a placeholder or a tab into the template view: insert buttons,
 * function keys and the Tab key. Each test builds a new EditorHost, gives the focus to a chosen
 * control, sends a click or key, and then checks the text, the colours and where the focus ended
 * up. The focus decides the outcome: function keys and Tab act on the template only while its view
 * has it, whereas an insert button works from a field and moves the focus to the view.
 */
#include "editor/tests/EditorHost.h"

#include "editor/PlaceholderInsertion.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

namespace larkpost {
namespace {

// The anchor goes to the first position and the caret to the second, so passing the larger number
// first selects backwards.
void selectRange(QTextEdit& view, int from, int to)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}

TEST(InsertButton, ReplacesTheSelectionInTheFieldsColourAndTakesTheFocus)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("x abc y"));
    window.editor->HighlightTemplate();
    selectRange(view, 5, 2);   // "abc", selected backwards
    // The focus starts in a field, so finding it in the view afterwards shows that the insertion
    // moved it.
    window.showWithFocusIn(window.fields[1]);

    window.insertButtons[3]->click();

    EXPECT_EQ(view.toPlainText(), QStringLiteral("x $cw03$ y"));
    EXPECT_EQ(colourMap(view, window.colours()).mid(2, 6), QStringLiteral("333333"));
    // The placeholder starts at 2 and is 6 characters long, so the caret stands behind it at 8.
    EXPECT_EQ(view.textCursor().position(), 8);
    EXPECT_FALSE(view.textCursor().hasSelection());
    EXPECT_TRUE(view.hasFocus());
    EXPECT_TRUE(view.document()->isModified());

    QTest::keyClicks(&view, QStringLiteral("z"));
    // The "z" stays plain although it directly follows the placeholder: two dots, six marks, then
    // "z", the blank and "y".
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("..333333..."));
}

TEST(InsertButton, AButtonWithoutAFieldDoesNothing)
{
    EditorHost window;
    window.showWithFocusIn(window.fields[1]);
    // The fields end at 10, so 11 is the first number past them; neither the text nor the focus
    // may change.
    insertPlaceholder(*window.RichEdit1, 11, window.colours());
    EXPECT_TRUE(window.RichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(window.fields[1]->hasFocus());
}

struct FunctionKeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* placeholder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failure messages then show the key combination and not the raw bytes of the struct.
void PrintTo(const FunctionKeyCase& press, std::ostream* out)
{
    *out << QKeySequence(QKeyCombination(press.modifiers, press.key)).toString().toStdString();
}

class FunctionKeys : public ::testing::TestWithParam<FunctionKeyCase> {};

TEST_P(FunctionKeys, InsertTheirPlaceholderWhileTheTemplateViewHasTheFocus)
{
    EditorHost window;
    // F10 is consumed: a window shortcut on it must not take it from the view.
    // (F1..F9 go on as usual; the program has no shortcut on them.)
    auto* stray = new QAction(&window);
    stray->setShortcut(QKeySequence(Qt::Key_F10));
    window.addAction(stray);
    QSignalSpy strayTriggered(stray, &QAction::triggered);
    window.showWithFocusIn(window.RichEdit1);

    QTest::keyClick(window.RichEdit1, GetParam().key, GetParam().modifiers);

    EXPECT_EQ(window.RichEdit1->toPlainText(), QString::fromLatin1(GetParam().placeholder));
    // Index 4 is the last digit of the placeholder, which is also the field's mark: "1" for
    // "$cw01$" and "0" for "$cw10$".
    EXPECT_EQ(colourMap(*window.RichEdit1, window.colours()),
              QString(6, QLatin1Char(GetParam().placeholder[5 - 1])));
    EXPECT_TRUE(window.RichEdit1->hasFocus());
    EXPECT_EQ(strayTriggered.count(), 0);
}

// Modifiers make no difference to which placeholder a key inserts.
INSTANTIATE_TEST_SUITE_P(Keys, FunctionKeys, ::testing::Values(
    FunctionKeyCase{Qt::Key_F1, Qt::NoModifier, "$cw01$"},
    FunctionKeyCase{Qt::Key_F1, Qt::ShiftModifier, "$cw01$"},
    FunctionKeyCase{Qt::Key_F1, Qt::ControlModifier, "$cw01$"},
    FunctionKeyCase{Qt::Key_F5, Qt::AltModifier, "$cw05$"},
    FunctionKeyCase{Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier, "$cw09$"},
    FunctionKeyCase{Qt::Key_F10, Qt::NoModifier, "$cw10$"},
    FunctionKeyCase{Qt::Key_F10, Qt::ShiftModifier, "$cw10$"}));

TEST(FunctionKeys, DoNothingInAnotherControl)
{
    EditorHost window;
    window.showWithFocusIn(window.fields[4]);
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_F10})
        QTest::keyClick(window.fields[4], key);
    EXPECT_TRUE(window.RichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(window.fields[4]->hasFocus());
}

TEST(TabKeys, TypeATabAndKeepTheFocusAndThePage)
{
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Qt reports Shift+Tab as Key_Backtab. The variants with Ctrl are the ones a tab widget uses
    // to switch pages, hence the check of the current page.
    for (const Press press : {Press{Qt::Key_Tab, Qt::NoModifier}, Press{Qt::Key_Backtab, Qt::ShiftModifier},
                              Press{Qt::Key_Tab, Qt::ControlModifier},
                              Press{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}) {
        EditorHost window;
        window.RichEdit1->setPlainText(QStringLiteral("ab"));
        // With "b" selected, a typed tab replaces it and gives "a\t"; a key that only moved the
        // focus would leave "ab".
        selectRange(*window.RichEdit1, 1, 2);
        window.showWithFocusIn(window.RichEdit1);

        QTest::keyClick(window.RichEdit1, press.key, press.modifiers);

        EXPECT_EQ(window.RichEdit1->toPlainText(), QStringLiteral("a\t")) << press.key << press.modifiers;
        EXPECT_TRUE(window.RichEdit1->hasFocus());
        EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    }
}

TEST(TabKeys, MoveTheFocusAsUsualInAField)
{
    EditorHost window;
    window.showWithFocusIn(window.fields[1]);
    QTest::keyClick(window.fields[1]->lineEdit(), Qt::Key_Tab);
    EXPECT_FALSE(window.fields[1]->hasFocus());
    EXPECT_TRUE(window.RichEdit1->toPlainText().isEmpty());
}

} // namespace
} // namespace larkpost
