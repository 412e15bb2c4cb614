#include "reply/ConditionalBlocks.h"

#include "reply/ReplyDates.h"

#include <algorithm>

namespace larkpost {
namespace {

// Blanks before or after a token on its line are looked at this far: a line
// of more blanks than this is no line of one token, however it is cut.
constexpr qsizetype kMaxLineBlanks = 1024;

// The text of an open block is held in memory up to these many characters,
// then in a temporary file: the outermost block more, those inside it less,
// so that deep nesting stays small.
constexpr qsizetype kOutermostHeld = 1024 * 1024;
constexpr qsizetype kInnerHeld = 32 * 1024;

// What the text from a "$" holds.
struct DollarMatch {
    enum Kind {
        Plain,     // the "$" is text
        Partial,   // the text ends inside what may still become something
        Skip,      // a placeholder or a date: its closing "$" opens nothing
        Token,
    } kind = Plain;
    qsizetype length = 0;
    BlockToken token;
};

DollarMatch dollarMatch(DollarMatch::Kind kind, qsizetype length = 0)
{
    DollarMatch match;
    match.kind = kind;
    match.length = length;
    return match;
}

// Whether the text is "$cwNN$" so far.
bool mayBecomePlaceholder(QStringView begun)
{
    static constexpr char16_t kShape[] = u"$cw00$";
    for (qsizetype at = 0; at < begun.size(); ++at) {
        const char16_t wanted = kShape[at];
        const QChar c = begun[at];
        if (wanted == u'0' ? !(c >= u'0' && c <= u'9') : c != wanted)
            return false;
    }
    return true;
}

DollarMatch matchAtDollar(QStringView text)
{
    if (text.size() == 1)
        return dollarMatch(DollarMatch::Partial);
    switch (text[1].unicode()) {
    case u'c':
        if (text.size() < 6)
            return dollarMatch(mayBecomePlaceholder(text) ? DollarMatch::Partial : DollarMatch::Plain);
        return placeholderFieldAt(text, 0) != 0 ? dollarMatch(DollarMatch::Skip, 6) : DollarMatch{};
    case u'd':
    case u'b': {
        const DatePlaceholderMatch date = matchDatePlaceholder(text);
        if (date.kind == DatePlaceholderMatch::Found)
            return dollarMatch(DollarMatch::Skip, date.length);
        return dollarMatch(date.kind == DatePlaceholderMatch::Partial ? DollarMatch::Partial : DollarMatch::Plain);
    }
    case u'i':
    case u'e': {
        BlockTokenMatch token = matchBlockToken(text);
        if (token.kind != BlockTokenMatch::Found)
            return dollarMatch(token.kind == BlockTokenMatch::Partial ? DollarMatch::Partial : DollarMatch::Plain);
        DollarMatch match = dollarMatch(DollarMatch::Token, token.length);
        match.token = std::move(token.token);
        return match;
    }
    default:
        return {};
    }
}

// Where the blanks before `at` begin when nothing but blanks stands between
// the start of its line and `at`; -1 otherwise. `startsLine` tells whether
// the text's start is a line's start.
qsizetype blankLineStart(QStringView text, qsizetype at, bool startsLine)
{
    qsizetype start = at;
    while (start > 0 && isBlockBlank(text[start - 1])) {
        if (at - start >= kMaxLineBlanks)
            return -1;
        --start;
    }
    if (start == 0)
        return startsLine ? 0 : -1;
    return text[start - 1] == u'\n' ? start : -1;
}

// Where the line ends behind a token that ends at `at`, its line break
// included, when only blanks follow it there.
struct LineEnd {
    enum Kind { No, Yes, Undecided } kind = No;
    qsizetype at = 0;
};

LineEnd blankLineEnd(QStringView text, qsizetype at, bool atEnd)
{
    qsizetype end = at;
    while (end < text.size() && isBlockBlank(text[end])) {
        if (end - at >= kMaxLineBlanks)
            return {};
        ++end;
    }
    if (end == text.size())
        return {atEnd ? LineEnd::Yes : LineEnd::Undecided, end};
    if (text[end] == u'\n')
        return {LineEnd::Yes, end + 1};
    if (text[end] == u'\r') {
        if (end + 1 == text.size())
            return {atEnd ? LineEnd::No : LineEnd::Undecided, 0};
        if (text[end + 1] == u'\n')
            return {LineEnd::Yes, end + 2};
    }
    return {};
}

} // namespace

void BlockTokenScanner::feed(QStringView piece)
{
    if (piece.isEmpty())
        return;
    if (carried_.isEmpty()) {
        run(piece, false);
        return;
    }
    joined_.resize(0);
    joined_.append(carried_);
    joined_.append(piece);
    carried_.resize(0);
    run(joined_, false);
}

void BlockTokenScanner::finish()
{
    const QString rest = std::exchange(carried_, QString());
    run(rest, true);
    carriedStartsLine_ = true;
}

void BlockTokenScanner::write(QStringView text)
{
    if (!text.isEmpty())
        handler_.text(text);
}

// What is left of the text from `from` waits for the next piece.
void BlockTokenScanner::hold(QStringView text, qsizetype from)
{
    const bool startsLine = from == 0 ? carriedStartsLine_ : text[from - 1] == u'\n';
    const QString rest = text.sliced(from).toString();   // `text` may be the buffer it goes to
    carried_ = rest;
    carriedStartsLine_ = startsLine;
}

void BlockTokenScanner::run(QStringView text, bool atEnd)
{
    const bool startsLine = carriedStartsLine_;
    qsizetype written = 0;
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(u'$', from);
        if (at < 0)
            break;
        const DollarMatch match = matchAtDollar(text.sliced(at));
        if (match.kind == DollarMatch::Partial && !atEnd) {
            const qsizetype lineStart = blankLineStart(text, at, startsLine);
            const qsizetype held = std::max(lineStart >= 0 ? lineStart : at, written);
            write(text.sliced(written, held - written));
            hold(text, held);
            return;
        }
        if (match.kind == DollarMatch::Skip) {
            from = at + match.length;
            continue;
        }
        if (match.kind != DollarMatch::Token) {
            from = at + 1;
            continue;
        }
        const qsizetype end = at + match.length;
        const qsizetype lineStart = blankLineStart(text, at, startsLine);
        const LineEnd lineEnd = lineStart >= 0 ? blankLineEnd(text, end, atEnd) : LineEnd{};
        if (lineEnd.kind == LineEnd::Undecided) {
            const qsizetype held = std::max(lineStart, written);
            write(text.sliced(written, held - written));
            hold(text, held);
            return;
        }
        const bool ownLine = lineEnd.kind == LineEnd::Yes;
        const qsizetype rawStart = ownLine ? lineStart : at;
        const qsizetype rawEnd = ownLine ? lineEnd.at : end;
        write(text.sliced(written, rawStart - written));
        handler_.token(match.token, text.sliced(rawStart, rawEnd - rawStart), at - rawStart, match.length);
        written = from = rawEnd;
    }
    if (!atEnd) {
        // Blanks that begin the last line wait: a token may follow them.
        const qsizetype lineStart = blankLineStart(text, text.size(), startsLine);
        if (lineStart >= written && lineStart < text.size()) {
            write(text.sliced(written, lineStart - written));
            hold(text, lineStart);
            return;
        }
        carriedStartsLine_ = text.isEmpty() ? startsLine : text.back() == u'\n';
    }
    write(text.sliced(written));
}

BlockPairing::Role BlockPairing::place(BlockTokenKind kind)
{
    switch (kind) {
    case BlockTokenKind::If:
        if (tooDeep_ > 0 || depth() >= kMaxBlockDepth) {
            ++tooDeep_;
            return Role::Text;
        }
        sawElse_.push_back(false);
        return Role::Open;
    case BlockTokenKind::Elif:
    case BlockTokenKind::Else:
        // Outside a block, or behind its "$else$", a branch is text.
        if (tooDeep_ > 0 || sawElse_.empty() || sawElse_.back())
            return Role::Text;
        if (kind == BlockTokenKind::Elif)
            return Role::Elif;
        sawElse_.back() = true;
        return Role::Else;
    case BlockTokenKind::Endif:
        if (tooDeep_ > 0) {
            --tooDeep_;
            return Role::Text;
        }
        if (sawElse_.empty())
            return Role::Text;
        sawElse_.pop_back();
        return Role::Close;
    }
    return Role::Text;
}

// An open block's text both ways: as written, for a block that is never
// closed, and as settled, the branch taken so far.
struct BlockSettler::Block {
    explicit Block(qsizetype heldInMemory) : written(heldInMemory), settled(heldInMemory) {}
    HeldText written;
    HeldText settled;
    bool taken = false;    // a branch has been chosen
    bool active = false;   // the text now coming is in the chosen branch
};

BlockSettler::BlockSettler(const FieldTexts& values, Sink sink) : values_(values), sink_(std::move(sink)) {}

BlockSettler::~BlockSettler() = default;

void BlockSettler::write(QStringView text)
{
    if (text.isEmpty())
        return;
    if (depth_ == 0) {
        sink_(text);
        return;
    }
    Block& block = *blocks_[static_cast<std::size_t>(depth_ - 1)];
    block.written.append(text);
    if (block.active)
        block.settled.append(text);
}

BlockSettler::Block& BlockSettler::open()
{
    if (blocks_.size() <= static_cast<std::size_t>(depth_))
        blocks_.push_back(std::make_unique<Block>(depth_ == 0 ? kOutermostHeld : kInnerHeld));
    return *blocks_[static_cast<std::size_t>(depth_++)];
}

void BlockSettler::close(bool paired)
{
    Block& block = *blocks_[static_cast<std::size_t>(--depth_)];
    HeldText& kept = paired ? block.settled : block.written;
    (paired ? block.written : block.settled).clear();
    kept.drainTo([this](QStringView text) { write(text); });
}

void BlockSettler::token(const BlockToken& token, QStringView raw, qsizetype /*tokenAt*/, qsizetype /*tokenLength*/)
{
    const BlockPairing::Role role = pairing_.place(token.kind);
    if (role == BlockPairing::Role::Text) {
        write(raw);
        return;
    }
    if (role == BlockPairing::Role::Close) {
        close(true);
        return;
    }
    Block& block = role == BlockPairing::Role::Open ? open() : *blocks_[static_cast<std::size_t>(depth_ - 1)];
    block.written.append(raw);
    if (role == BlockPairing::Role::Open) {
        block.taken = block.active = values_.holds(token.condition);
    } else if (block.taken) {
        block.active = false;
    } else {
        block.active = role == BlockPairing::Role::Else || values_.holds(token.condition);
        block.taken = block.active;
    }
}

void BlockSettler::finish()
{
    scanner_.finish();
    // A block never closed stays as written.
    while (depth_ > 0)
        close(false);
}

namespace {

class PairedTokens : public BlockTokenScanner::Handler {
public:
    void text(QStringView text) override { at_ += text.size(); }

    void token(const BlockToken& token, QStringView raw, qsizetype tokenAt, qsizetype tokenLength) override
    {
        const BlockTokenRange range{at_ + tokenAt, tokenLength};
        at_ += raw.size();
        switch (pairing_.place(token.kind)) {
        case BlockPairing::Role::Text:
            break;
        case BlockPairing::Role::Open:
            open_.push_back({range});
            break;
        case BlockPairing::Role::Elif:
        case BlockPairing::Role::Else:
            open_.back().push_back(range);
            break;
        case BlockPairing::Role::Close:
            paired_.insert(paired_.end(), open_.back().begin(), open_.back().end());
            paired_.push_back(range);
            open_.pop_back();
            break;
        }
    }

    std::vector<BlockTokenRange> take()
    {
        std::sort(paired_.begin(), paired_.end(),
                  [](const BlockTokenRange& a, const BlockTokenRange& b) { return a.start < b.start; });
        return std::move(paired_);
    }

private:
    qsizetype at_ = 0;
    BlockPairing pairing_;
    std::vector<std::vector<BlockTokenRange>> open_;
    std::vector<BlockTokenRange> paired_;
};

} // namespace

std::vector<BlockTokenRange> pairedBlockTokens(QStringView text)
{
    PairedTokens tokens;
    BlockTokenScanner scanner(tokens);
    scanner.feed(text);
    scanner.finish();
    return tokens.take();
}

} // namespace larkpost
