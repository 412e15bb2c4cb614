#include "editor/PlaceholderInsertion.h"

#include "editor/Colours.h"
#include "editor/Highlighting.h"
#include "editor/InputComposition.h"

#include <QTextCursor>
#include <QTextEdit>

namespace larkpost {
namespace {

void insertColoured(QTextEdit& view, const QString& text, TColor colour)
{
    view.setFocus();
    // The buttons take no focus: a composition may still be open in the view.
    commitOpenComposition(view);
    QTextCursor cursor = view.textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(toQColor(colour, view.palette()));
    // The edit moves the view's own caret behind the placeholder, and the view
    // reports the change once the edit is complete; handing it this cursor would
    // drop the typing colour that its selection-change handling sets.
    cursor.insertText(text, format);
    view.ensureCursorVisible();
    view.setFocus();
}

} // namespace

void insertPlaceholder(QTextEdit& view, int index, const TemplateColours& colours)
{
    if (index < 1 || index > FieldCount)
        return;
    insertColoured(view, placeholder(index), colours.field(index));
}

void insertDatePlaceholder(QTextEdit& view, const QString& placeholder, TColor defaultTextColour)
{
    insertColoured(view, placeholder, defaultTextColour);
}

bool isActiveControl(const QWidget& window, const QWidget& view)
{
    return window.focusWidget() == &view;
}

int insertKeyField(const QWidget& window, const QWidget& view, int key)
{
    if (key < Qt::Key_F1 || key > Qt::Key_F9 || !isActiveControl(window, view))
        return 0;
    return key - Qt::Key_F1 + 1;
}

void typeTab(QTextEdit& view)
{
    QTextCursor cursor = view.textCursor();
    cursor.insertText(QStringLiteral("\t"));   // the view's caret follows, as above
    view.ensureCursorVisible();
}

} // namespace larkpost
