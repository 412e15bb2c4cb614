/*
 * Turns a ConditionChoice into "$if", "$else$" and "$endif$" tokens around its texts and puts the
 * result into a view as one insertion.
 */
#include "editor/ConditionInsertion.h"

#include "editor/Colours.h"

#include <QTextCursor>
#include <QTextEdit>

namespace larkpost {

bool isValidConditionValue(const QString& value)
{
    return !value.contains(u'$') && !value.contains(u'\n') && !value.contains(u'\r');
}

QString conditionalBlockText(const ConditionChoice& choice, bool ownLines)
{
    const QString ifToken = QStringLiteral("$if ") + blockConditionText(choice.condition) + QLatin1Char('$');
    // Inline, the texts "A" and "B" give the if token followed by A$else$B$endif$, with no line
    // break added.
    if (!ownLines) {
        QString text = ifToken + choice.whenHolds;
        if (!choice.otherwise.isEmpty())
            text += QStringLiteral("$else$") + choice.otherwise;
        return text + QStringLiteral("$endif$");
    }
    // Each text on lines of its own between the tokens' lines.
    const auto lines = [](const QString& text) { return text.isEmpty() ? text : text + u'\n'; };
    QString text = ifToken + u'\n' + lines(choice.whenHolds);
    if (!choice.otherwise.isEmpty())
        text += QStringLiteral("$else$\n") + lines(choice.otherwise);
    return text + QStringLiteral("$endif$\n");
}

void insertConditionalBlock(QTextEdit& view, const ConditionChoice& choice, TColor defaultTextColour)
{
    view.setFocus();
    QTextCursor cursor = view.textCursor();
    QTextCursor start = cursor;
    // The caret may sit at either end of the selection, so the line test uses the selection's
    // start.
    start.setPosition(cursor.selectionStart());
    const bool ownLines = start.atBlockStart();
    // Starting from the caret's format keeps its font; just the colour is replaced.
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(toQColor(defaultTextColour, view.palette()));
    cursor.insertText(conditionalBlockText(choice, ownLines), format);
    view.ensureCursorVisible();
    view.setFocus();
}

} // namespace larkpost
