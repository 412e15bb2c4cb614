#pragma once
// Every placeholder of the template in its field's highlight colour, the
// conditional blocks' tokens that pair in their own colour, all other text in
// the default text colour; and the typing colour between passes.

#include "editor/LongTaskProgress.h"
#include "reply/ReplySheet.h"

#include <QString>
#include <QStringView>
#include <array>
#include <vector>

class QTextEdit;

namespace larkpost {

// The colour of the conditional blocks' tokens that pair: fixed, apart from
// the fields' default colours (brown).
constexpr TColor BlockTokenColour = 0x00336699;

// The colours the main window keeps for the template view.
struct TemplateColours {
    TColor defaultText = DefaultTextColour;
    HighlightColours fields;

    static TemplateColours defaults();
    TColor field(int index) const { return fields[index]; }
};

// Where the placeholder stands in the text. The Latin letters a-z and A-Z match
// either case (nothing else is folded), and each search goes on behind the
// previous occurrence, so occurrences never overlap: in "$cw01$cw01$" only the
// first six characters are one.
std::vector<qsizetype> findPlaceholder(QStringView text, QStringView placeholder);

// Whether the placeholder stands at `at` (Latin letters in either case).
bool placeholderAt(QStringView text, qsizetype at, QStringView placeholder);

// Colours every occurrence of the placeholder in the view; returns how many.
// The view's caret and scroll position stay where they are.
int HighlightPlaceholder(QTextEdit& view, const QString& placeholder, TColor colour);

// The highlighting pass over the whole template. Only the stretch that changed
// since the previous pass (see HighlightTracker) is looked at again. Afterwards the same line is at
// the top of the view, the caret stands at the start of the old selection (the
// selection itself is gone), the view has the focus, and the modified flag is
// what it was.
void HighlightTemplate(QTextEdit& view, const TemplateColours& colours);

// The view holds `text` as a freshly loaded template after the highlighting
// pass: the same text, colours, caret, focus and modified flag, built in one
// insertion with the colours in place instead of recoloured after loading.
// Nothing of it is left to undo. A long text is inserted piece by piece with
// `progress` called between the pieces; when it answers false the view is
// left empty, as after loading an empty text, and the answer is false.
bool ShowTemplate(QTextEdit& view, const QString& text, const TemplateColours& colours,
                  const ProgressStep& progress = {});

// With nothing selected, text typed at the caret takes the default text colour,
// so that typing behind a coloured placeholder does not continue its colour.
// Sets the typing colour only; the document does not change.
void applyTypingColour(QTextEdit& view, TColor defaultText);

} // namespace larkpost
