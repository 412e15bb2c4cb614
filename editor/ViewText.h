#pragma once
// The text of a view as the user sees it, and the update bracket around passes
// that touch many places of a view.

#include <QString>

class QTextCursor;
class QTextDocument;
class QWidget;

namespace larkpost {

// The whole text with "\n" between lines. Every read of a view's text goes
// through here (or selectedText), so the reply, the saved file and the
// clipboard see the same characters. Index i is cursor position i: the view's
// own positions and the text always agree. Paragraph and line separators
// (U+2029, U+2028) are line breaks; unlike toPlainText() it keeps non-breaking
// spaces as they are, so a template saves and copies unchanged.
QString plainText(const QTextDocument& document);

// The selected text, with line breaks as plainText() has them.
QString selectedText(const QTextCursor& cursor);

// The text from position `start` to `end`, with "\n" between lines.
QString textBetween(const QTextDocument& document, int start, int end);

// Suspends painting of a widget for the life of the bracket. Brackets nest: only
// the outermost one lets the widget paint again, once, when it ends.
class UpdateBracket {
public:
    explicit UpdateBracket(QWidget& widget);
    ~UpdateBracket();
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    QWidget& widget_;
    bool wasEnabled_;
};

} // namespace larkpost
