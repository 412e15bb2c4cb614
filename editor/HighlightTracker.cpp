#include "editor/HighlightTracker.h"

#include "editor/Highlighting.h"
#include "editor/ViewText.h"

#include <QTextDocument>

#include <algorithm>

namespace larkpost {
namespace {

int textLength(const QTextDocument& document)
{
    return document.characterCount() - 1;   // without the closing paragraph separator
}

// Placeholders are six characters; two can only share their "$" ends.
constexpr int kPlaceholderLength = 6;
constexpr int kReach = kPlaceholderLength - 1;

bool placeholderStartsAt(QStringView text, qsizetype at)
{
    if (at < 0 || at + kPlaceholderLength > text.size() || text[at] != u'$')
        return false;
    for (int index = 1; index <= FieldCount; ++index) {
        if (placeholderAt(text, at, placeholder(index)))
            return true;
    }
    return false;
}

// A search started at `position` agrees with one from the start of the text
// when no placeholder begins in the five characters before it.
std::optional<qsizetype> placeholderReachingOver(QStringView text, qsizetype position)
{
    for (qsizetype at = std::max<qsizetype>(0, position - kReach); at < position; ++at) {
        if (placeholderStartsAt(text, at))
            return at;
    }
    return std::nullopt;
}

} // namespace

namespace {

// The document names its tracker in a property: the tracker is made once.
const char* const TrackerProperty = "larkpostHighlightTracker";

} // namespace

HighlightTracker& HighlightTracker::of(QTextDocument& document)
{
    if (auto* tracker = qobject_cast<HighlightTracker*>(document.property(TrackerProperty).value<QObject*>()))
        return *tracker;
    return *new HighlightTracker(document);
}

HighlightTracker::HighlightTracker(QTextDocument& document) : QObject(&document), document_(document)
{
    document.setProperty(TrackerProperty, QVariant::fromValue<QObject*>(this));
    connect(&document, &QTextDocument::contentsChange, this, &HighlightTracker::contentsChanged);
}

void HighlightTracker::contentsChanged(int position, int removed, int added)
{
    // The stretch changed so far moves with the text behind the change, and
    // so do the tokens coloured.
    const auto moved = [&](int at, int insideAt) {
        if (at <= position)
            return at;
        if (at >= position + removed)
            return at + added - removed;
        return insideAt;
    };
    for (TextRange& token : blockTokens_) {
        token.start = moved(token.start, position);
        token.end = std::max(token.start, moved(token.end, position + added));
    }
    if (changed_) {
        changed_->start = std::min(moved(changed_->start, position), position);
        changed_->end = std::max(moved(changed_->end, position + added), position + added);
    } else {
        changed_ = TextRange{position, position + added};
    }
    // Qt reports some changes wider than the text (the closing separator).
    const int length = textLength(document_);
    changed_->start = std::clamp(changed_->start, 0, length);
    changed_->end = std::clamp(changed_->end, changed_->start, length);
}

TextRange HighlightTracker::rangeToCheck(const PlanColours& colours) const
{
    if (!passColours_ || *passColours_ != colours)
        return {0, textLength(document_)};
    if (!changed_)
        return {};
    return widenToRestartPoints(document_, *changed_);
}

void HighlightTracker::passDone(const PlanColours& colours, std::vector<TextRange> blockTokens)
{
    passColours_ = colours;
    changed_.reset();
    blockTokens_ = std::move(blockTokens);
}

TextRange widenToRestartPoints(const QTextDocument& document, TextRange range)
{
    const int length = textLength(document);
    // A chain of placeholders can run on for any length: look at a little text
    // around the range and take more only when a chain reaches its edge.
    for (int margin = 64;; margin *= 4) {
        const int first = std::max(0, range.start - margin);
        const int last = std::min(length, range.end + margin);
        const QString text = textBetween(document, first, last);

        // A placeholder the change cut into may have begun five characters
        // before it; before that the text is unchanged.
        qsizetype start = std::max<qsizetype>(0, range.start - first - kReach);
        while (const auto at = placeholderReachingOver(text, start))
            start = *at;
        // Behind the range the text is unchanged only five characters on.
        qsizetype end = std::min<qsizetype>(range.end - first + kReach, text.size());
        while (const auto at = placeholderReachingOver(text, end))
            end = std::min<qsizetype>(*at + kPlaceholderLength, text.size());

        const bool startSure = first == 0 || start - kReach >= 0;
        const bool endSure = last == length || end + kReach <= text.size();
        if (startSure && endSure)
            return {first + static_cast<int>(start), first + static_cast<int>(end)};
    }
}

} // namespace larkpost
