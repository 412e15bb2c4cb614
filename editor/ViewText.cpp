#include "editor/ViewText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace larkpost {
namespace {

// A text document keeps its line breaks as paragraph separators; a line
// separator (pasted, or committed by an input method) is a line break too.
QString withLineFeeds(QString text)
{
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString plainText(const QTextDocument& document)
{
    return withLineFeeds(document.toRawText());
}

QString selectedText(const QTextCursor& cursor)
{
    return withLineFeeds(cursor.selectedText());
}

QString textBetween(const QTextDocument& document, int start, int end)
{
    if (start == 0 && end == document.characterCount() - 1)
        return plainText(document);   // quicker than a selection over everything
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return selectedText(cursor);
}

UpdateBracket::UpdateBracket(QWidget& widget)
    : widget_(widget), wasEnabled_(widget.updatesEnabled())
{
    widget_.setUpdatesEnabled(false);
}

UpdateBracket::~UpdateBracket()
{
    if (wasEnabled_)
        widget_.setUpdatesEnabled(true);
}

} // namespace larkpost
