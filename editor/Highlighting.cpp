#include "Highlighting.h"

#include "Colours.h"
#include "ViewText.h"

#include <QPoint>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace larkpost {
namespace {

bool isLatinLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t foldLatin(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

bool matchesAt(QStringView text, qsizetype at, QStringView placeholder)
{
    for (qsizetype k = 0; k < placeholder.size(); ++k) {
        if (foldLatin(text[at + k].unicode()) != foldLatin(placeholder[k].unicode()))
            return false;
    }
    return true;
}

QTextCharFormat foreground(TColor colour, const QTextEdit& view)
{
    QTextCharFormat format;
    format.setForeground(toQColor(colour, view.palette()));
    return format;
}

// Colour changes are changes of the document to Qt; the pass must leave the
// modified flag as the user's edits left it.
class KeepModifiedFlag {
public:
    explicit KeepModifiedFlag(QTextDocument& document)
        : document_(document), modified_(document.isModified()) {}
    ~KeepModifiedFlag() { document_.setModified(modified_); }
    KeepModifiedFlag(const KeepModifiedFlag&) = delete;
    KeepModifiedFlag& operator=(const KeepModifiedFlag&) = delete;

private:
    QTextDocument& document_;
    bool modified_;
};

int colourOccurrences(QTextCursor& cursor, QStringView text, QStringView placeholder,
                      const QTextCharFormat& format)
{
    const std::vector<qsizetype> starts = findPlaceholder(text, placeholder);
    for (const qsizetype start : starts) {
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(start + placeholder.size()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    return static_cast<int>(starts.size());
}

void placeCaret(QTextEdit& view, int position)
{
    QTextCursor caret(view.document());
    caret.setPosition(qBound(0, position, view.document()->characterCount() - 1));
    view.setTextCursor(caret);
}

// The line at the top edge of the view (the row at y = 0 is the bottom edge of
// the line above when the view is scrolled by whole lines).
int firstVisibleLineStart(const QTextEdit& view)
{
    return view.cursorForPosition(QPoint(0, 1)).block().position();
}

} // namespace

TemplateColours TemplateColours::defaults()
{
    TemplateColours colours;
    for (int index = 1; index <= FieldCount; ++index)
        colours.fields[static_cast<std::size_t>(index - 1)] = defaultHighlightColour(index);
    return colours;
}

std::vector<qsizetype> findPlaceholder(QStringView text, QStringView placeholder)
{
    std::vector<qsizetype> starts;
    const qsizetype length = placeholder.size();
    if (length == 0)
        return starts;
    const QChar first = placeholder.front();
    const bool firstIsLetter = isLatinLetter(first.unicode());
    const qsizetype last = text.size() - length;
    qsizetype at = 0;
    while (at <= last) {
        if (!firstIsLetter) {
            // Placeholders begin with "$": let the fast search find the candidates.
            at = text.indexOf(first, at);
            if (at < 0 || at > last)
                break;
        }
        if (matchesAt(text, at, placeholder)) {
            starts.push_back(at);
            at += length;
        } else {
            ++at;
        }
    }
    return starts;
}

int HighlightPlaceholder(QTextEdit& view, const QString& placeholder, TColor colour)
{
    QTextDocument& document = *view.document();
    const KeepModifiedFlag keepModified(document);
    const QString text = plainText(document);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const int count = colourOccurrences(cursor, text, placeholder, foreground(colour, view));
    cursor.endEditBlock();
    return count;
}

void HighlightTemplate(QTextEdit& view, const TemplateColours& colours)
{
    const UpdateBracket bracket(view);
    QTextDocument& document = *view.document();
    const int selectionStart = view.textCursor().selectionStart();
    const int topLineStart = firstVisibleLineStart(view);
    const int top = view.verticalScrollBar()->value();

    {
        const KeepModifiedFlag keepModified(document);
        const QString text = plainText(document);
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(foreground(colours.defaultText, view));
        // Field by field: where two placeholders share a "$", the later field's colour wins.
        for (int index = 1; index <= FieldCount; ++index)
            colourOccurrences(cursor, text, placeholder(index), foreground(colours.field(index), view));
        cursor.endEditBlock();
    }

    // The old top line back at the top, then the caret at the old selection's start.
    placeCaret(view, topLineStart);
    view.verticalScrollBar()->setValue(top);
    placeCaret(view, selectionStart);
    // A caret placed where it already stood raises no selection change, and a
    // fresh cursor types in the colour of the text before it: apply the rule here.
    applyTypingColour(view, colours.defaultText);
    view.setFocus();
}

void applyTypingColour(QTextEdit& view, TColor defaultText)
{
    if (!view.textCursor().hasSelection())
        view.mergeCurrentCharFormat(foreground(defaultText, view));
}

} // namespace larkpost
