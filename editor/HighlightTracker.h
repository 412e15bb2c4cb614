#pragma once
// What changed in a template document since its last highlighting pass, so
// that the next pass recolours only the stretch the changes can affect instead
// of the whole template (a paste into a long template stays quick).

#include "reply/ReplySheet.h"

#include <QColor>
#include <QObject>
#include <array>
#include <optional>
#include <vector>

class QTextDocument;

namespace larkpost {

// The colour of each plan value: index 0 the default text, i field i, and
// after the fields the colour of the conditional blocks' tokens.
constexpr std::size_t BlockTokenPlan = FieldCount + 1;
using PlanColours = std::array<QColor, FieldCount + 2>;

struct TextRange {
    int start = 0;
    int end = 0;   // one past the last position
    bool isEmpty() const { return end <= start; }
};

// Lives as a child of the document it watches. Every change of the document's
// text or formats, by the user, by undo or by any other code, widens the
// stretch to check; only the highlighting pass itself clears it.
class HighlightTracker : public QObject {
    Q_OBJECT
public:
    // The document's tracker, made at the first call.
    static HighlightTracker& of(QTextDocument& document);

    // The stretch the next pass must look at when it colours with `colours`:
    // the whole text before the first pass and after the colours changed,
    // otherwise the changed stretch widened until no placeholder can reach
    // across its ends (placeholders may share their "$" in a chain, and where
    // a chain starts decides which of its links count).
    TextRange rangeToCheck(const PlanColours& colours) const;

    // The pass has brought the whole text to the plan in `colours`, with the
    // blocks' tokens that pair at `blockTokens`.
    void passDone(const PlanColours& colours, std::vector<TextRange> blockTokens);

    // Where the last pass coloured tokens, moved with the text changed since.
    // A token can lose or gain its pair through a change anywhere, so the next
    // pass compares these with the tokens it finds.
    const std::vector<TextRange>& blockTokens() const { return blockTokens_; }

    // A change as the document reports it. Inside an edit block the document
    // reports its changes only when the block ends: a pass run inside one is
    // told of the block's changes so far this way.
    void contentsChanged(int position, int removed, int added);

    // An edit block whose changes a pass inside it has already seen has
    // ended: what the document reported at its end needs no second look.
    void blockSettled() { changed_.reset(); }

private:
    explicit HighlightTracker(QTextDocument& document);

    QTextDocument& document_;
    std::optional<PlanColours> passColours_;   // nothing until a whole pass
    std::optional<TextRange> changed_;
    std::vector<TextRange> blockTokens_;
};

// The changed `range` widened so that colours outside it stay right: by the
// five characters a placeholder cut by the change may reach beyond it, then to
// positions where the placeholder search, started afresh, finds exactly what a
// search from the start of the text finds, before the change as after it.
TextRange widenToRestartPoints(const QTextDocument& document, TextRange range);

} // namespace larkpost
