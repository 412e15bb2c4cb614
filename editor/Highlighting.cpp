#include "editor/Highlighting.h"

#include "editor/Colours.h"
#include "editor/HighlightTracker.h"
#include "editor/ViewText.h"
#include "reply/ConditionalBlocks.h"

#include <QBrush>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace larkpost {
namespace {

// Beyond this many characters between the first and the last colour change,
// laying the text out again lazily beats doing it when the edit block ends.
constexpr int LazyRelayoutSpan = 64 * 1024;

// A pass over at most this many characters is quick enough to need no pause
// in painting.
constexpr int kShortPass = 4 * 1024;

// Loading a template reports its progress after this many characters.
constexpr qsizetype kProgressPiece = 64 * 1024;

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

// The colour each character of the text should have: 0 for the default text
// colour, i for the highlight colour of field i. Field by field, so that where
// two placeholders share a "$" the later field's colour wins. The text may be
// a stretch of the template that begins and ends where no placeholder reaches
// across.
std::vector<std::uint8_t> colourPlan(QStringView text)
{
    std::vector<std::uint8_t> plan(static_cast<std::size_t>(text.size()), 0);
    for (int index = 1; index <= FieldCount; ++index) {
        const QString wanted = placeholder(index);
        for (const qsizetype start : findPlaceholder(text, wanted))
            std::fill_n(plan.begin() + start, wanted.size(), static_cast<std::uint8_t>(index));
    }
    return plan;
}

// The blocks' tokens that pair, where they stand in the text.
std::vector<TextRange> blockTokenRanges(QStringView text)
{
    std::vector<TextRange> ranges;
    for (const BlockTokenRange& token : pairedBlockTokens(text))
        ranges.push_back({static_cast<int>(token.start), static_cast<int>(token.start + token.length)});
    return ranges;
}

// The tokens over the plan of the text from `start` on: they take their colour
// over any placeholder's.
void layTokensOver(std::vector<std::uint8_t>& plan, int start, const std::vector<TextRange>& tokens)
{
    const int end = start + static_cast<int>(plan.size());
    auto token = std::lower_bound(tokens.begin(), tokens.end(), start,
                                  [](const TextRange& range, int at) { return range.end <= at; });
    for (; token != tokens.end() && token->start < end; ++token) {
        const int from = std::max(token->start, start);
        const int to = std::min(token->end, end);
        std::fill(plan.begin() + (from - start), plan.begin() + (to - start), static_cast<std::uint8_t>(BlockTokenPlan));
    }
}

// Whether the changed stretch can have made, broken or moved a token: it
// touches one that was there, or a "$i" or "$e" stands within a token's
// length of it. Otherwise the tokens and their pairs are those of the last
// pass, and the pass needs no look at the whole text.
bool blockTokensMayHaveChanged(const QTextDocument& document, TextRange changed,
                               const std::vector<TextRange>& before)
{
    if (changed.isEmpty())
        return false;
    for (const TextRange& token : before) {
        if (token.start <= changed.end && token.end >= changed.start)
            return true;
    }
    const int reach = static_cast<int>(kMaxBlockTokenLength);
    const QString near = textBetween(document, std::max(0, changed.start - reach),
                                     std::min(document.characterCount() - 1, changed.end + reach));
    return near.contains(u"$i") || near.contains(u"$e");
}

bool sameRange(const TextRange& a, const TextRange& b)
{
    return a.start == b.start && a.end == b.end;
}

// The stretches a pass looks at: the changed one, and around every token
// that gained or lost its pair since the last pass, wherever it stands;
// sorted, and joined where they touch.
std::vector<TextRange> rangesToCheck(const QTextDocument& document, TextRange changed,
                                     const std::vector<TextRange>& before, const std::vector<TextRange>& now)
{
    std::vector<TextRange> ranges;
    if (!changed.isEmpty())
        ranges.push_back(changed);
    const auto addChanged = [&](const std::vector<TextRange>& these, const std::vector<TextRange>& others) {
        for (const TextRange& token : these) {
            const bool kept = std::any_of(others.begin(), others.end(),
                                          [&](const TextRange& other) { return sameRange(token, other); });
            if (!kept && !token.isEmpty())
                ranges.push_back(widenToRestartPoints(document, token));
        }
    };
    if (before.size() != now.size() || !std::equal(before.begin(), before.end(), now.begin(), sameRange)) {
        addChanged(before, now);
        addChanged(now, before);
    }
    std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    std::vector<TextRange> joined;
    for (const TextRange& range : ranges) {
        if (!joined.empty() && range.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, range.end);
        else
            joined.push_back(range);
    }
    return joined;
}

// The colour of each plan value in the view.
PlanColours planColoursFor(const TemplateColours& colours, const QTextEdit& view)
{
    PlanColours planColours;
    planColours[0] = toQColor(colours.defaultText, view.palette());
    for (int index = 1; index <= FieldCount; ++index)
        planColours[static_cast<std::size_t>(index)] = toQColor(colours.field(index), view.palette());
    planColours[BlockTokenPlan] = toQColor(BlockTokenColour, view.palette());
    return planColours;
}

// Whether text in `format` shows in `colour` already.
bool showsColour(const QTextCharFormat& format, const QColor& colour)
{
    const QBrush brush = format.foreground();
    return brush.style() != Qt::NoBrush && brush.color() == colour;
}

// What every pass leaves besides the colours: the caret at `caret` (no
// selection), the line that was at the top back there, scrolled to the left
// edge as a caret at the start of that line leaves it, the typing colour and
// the focus.
void finishPass(QTextEdit& view, int caret, int top, const TemplateColours& colours)
{
    // Placing the caret scrolls it into view, so the scrolling comes last: a
    // caret above or below the visible part stays there.
    placeCaret(view, caret);
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(top);
    // A caret placed where it already stood raises no selection change, and a
    // fresh cursor types in the colour of the text before it: apply the rule here.
    applyTypingColour(view, colours.defaultText);
    view.setFocus();
}

struct ColourRun {
    int start;
    int end;
    std::uint8_t colour;   // as in the plan
};

// The stretches whose colour on screen differs from the plan. Touching only
// these keeps a refresh of a highlighted template from making the view lay out
// text whose colour stays. Line breaks carry no visible colour and are skipped.
// `plan` covers `range`.
std::vector<ColourRun> runsToRecolour(const QTextDocument& document, TextRange range,
                                      const std::vector<std::uint8_t>& plan, const PlanColours& planColours)
{
    std::vector<ColourRun> runs;
    for (QTextBlock block = document.findBlock(range.start); block.isValid() && block.position() < range.end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int begin = std::max(fragment.position(), range.start);
            const int end = std::min(fragment.position() + fragment.length(), range.end);
            if (begin >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            std::array<bool, std::tuple_size_v<PlanColours>> shown{};
            for (std::size_t k = 0; k < shown.size(); ++k)
                shown[k] = showsColour(format, planColours[k]);
            for (int position = begin; position < end; ++position) {
                const std::uint8_t wanted = plan[static_cast<std::size_t>(position - range.start)];
                if (shown[wanted])
                    continue;
                if (!runs.empty() && runs.back().end == position && runs.back().colour == wanted)
                    ++runs.back().end;
                else
                    runs.push_back({position, position + 1, wanted});
            }
        }
    }
    return runs;
}

} // namespace

TemplateColours TemplateColours::defaults()
{
    return {DefaultTextColour, defaultHighlightColours()};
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

bool placeholderAt(QStringView text, qsizetype at, QStringView placeholder)
{
    return at >= 0 && at + placeholder.size() <= text.size() && matchesAt(text, at, placeholder);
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
    QTextDocument& document = *view.document();
    const int selectionStart = view.textCursor().selectionStart();
    const int top = view.verticalScrollBar()->value();

    const PlanColours planColours = planColoursFor(colours, view);
    HighlightTracker& tracker = HighlightTracker::of(document);
    const TextRange range = tracker.rangeToCheck(planColours);
    // Painting waits for the end of a pass over much text. Letting it resume
    // repaints the whole view: more than a pass after a short edit changes.
    std::optional<UpdateBracket> bracket;
    if (range.end - range.start > kShortPass)
        bracket.emplace(view);
    // Whether a block's token pairs depends on the whole text.
    std::optional<QString> whole;
    std::vector<TextRange> tokens = tracker.blockTokens();
    if (blockTokensMayHaveChanged(document, range, tokens)) {
        whole = plainText(document);
        tokens = blockTokenRanges(*whole);
    }
    std::vector<ColourRun> runs;
    for (const TextRange& checked : rangesToCheck(document, range, tracker.blockTokens(), tokens)) {
        const QString text = whole ? whole->sliced(checked.start, checked.end - checked.start)
                                   : textBetween(document, checked.start, checked.end);
        std::vector<std::uint8_t> plan = colourPlan(text);
        layTokensOver(plan, checked.start, tokens);
        const std::vector<ColourRun> found = runsToRecolour(document, checked, plan, planColours);
        runs.insert(runs.end(), found.begin(), found.end());
    }
    if (!runs.empty()) {
        const KeepModifiedFlag keepModified(document);
        // Colours move no line. When they change all over a long text, have the
        // view lay it out afresh from the top, lazily as after loading a file,
        // rather than all at once when the edit block ends.
        if (runs.back().end - runs.front().start > LazyRelayoutSpan)
            document.setPageSize(document.pageSize());
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        for (const ColourRun& run : runs) {
            QTextCharFormat format;
            format.setForeground(planColours[run.colour]);
            cursor.setPosition(run.start);
            cursor.setPosition(run.end, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        cursor.endEditBlock();
    }
    tracker.passDone(planColours, std::move(tokens));
    finishPass(view, selectionStart, top, colours);
}

bool ShowTemplate(QTextEdit& view, const QString& text, const TemplateColours& colours, const ProgressStep& progress)
{
    // Loaded text takes the format of the caret before; each character gets
    // its colour on top, the line breaks stay in it as a pass leaves them.
    const QTextCharFormat loaded = view.textCursor().charFormat();
    // Emptying the view the way text is loaded leaves what loading leaves
    // besides the text: no undo history, not modified, the caret at the start.
    view.setPlainText(QString());
    QTextDocument& document = *view.document();
    const PlanColours planColours = planColoursFor(colours, view);
    std::vector<TextRange> tokens = blockTokenRanges(text);
    std::array<QTextCharFormat, std::tuple_size_v<PlanColours>> formats;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        formats[k] = loaded;
        if (!showsColour(loaded, planColours[k]))
            formats[k].setForeground(planColours[k]);
    }
    const auto isLineBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) ||
               c == QChar(0xfdd1);   // what starts a new block, frame marks included
    };
    bool cancelled = false;
    {
        const KeepModifiedFlag keepModified(document);
        // One insertion of the whole text, in its colours, without an undo
        // step; laid out afresh from the top once it is whole, lazily, as
        // after loading plain text, rather than run by run.
        const bool undo = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        const QSizeF pageSize = document.pageSize();
        document.setPageSize(QSizeF(0, 0));
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        // Each character's format as an index into `formats`, line breaks as
        // LineBreakFormat; where the loaded format is the default text's
        // already (the view types in that colour), line breaks join the text
        // around them, and the text goes in with fewer insertions.
        constexpr auto LineBreakFormat = static_cast<std::uint8_t>(std::tuple_size_v<PlanColours>);
        const std::uint8_t lineBreakFormat = formats[0] == loaded ? 0 : LineBreakFormat;
        std::vector<std::uint8_t> plan = colourPlan(text);
        layTokensOver(plan, 0, tokens);
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (isLineBreak(text[at]))
                plan[static_cast<std::size_t>(at)] = lineBreakFormat;
        }
        qsizetype start = 0;
        qsizetype nextStep = kProgressPiece;
        while (start < text.size()) {
            if (progress && start >= nextStep) {
                nextStep = start + kProgressPiece;
                if (!progress(start, text.size())) {
                    cancelled = true;
                    break;
                }
            }
            const std::uint8_t format = plan[static_cast<std::size_t>(start)];
            qsizetype end = start + 1;
            while (end < text.size() && plan[static_cast<std::size_t>(end)] == format)
                ++end;
            cursor.insertText(text.sliced(start, end - start), format == LineBreakFormat ? loaded : formats[format]);
            start = end;
        }
        cursor.endEditBlock();
        // The insertions pushed the view's caret to the end. Bring it back
        // while nothing is laid out: placed from the end, it would have the
        // view lay out the whole text to find where the old caret stood.
        placeCaret(view, 0);
        document.setPageSize(pageSize);
        document.setUndoRedoEnabled(undo);
    }
    if (cancelled) {
        view.setPlainText(QString());   // what was inserted goes again, as at the start
        tokens.clear();
    }
    HighlightTracker::of(document).passDone(planColours, std::move(tokens));
    finishPass(view, 0, 0, colours);
    return !cancelled;
}

void applyTypingColour(QTextEdit& view, TColor defaultText)
{
    if (!view.textCursor().hasSelection())
        view.mergeCurrentCharFormat(foreground(defaultText, view));
}

} // namespace larkpost
