#pragma once
// Conditional blocks settled on a template's text before anything else of the
// rendering: "$if$ … [$elif$ …]… [$else$ …] $endif$" keeps the first branch
// whose condition holds (or the "$else$" branch) and drops the others with
// their tokens. Tokens pair like brackets; a token that does not pair stays as
// written, and so does the text around it. A line that holds one token and
// blanks goes with its line break.
//
// The template comes in pieces cut anywhere; what is held is bounded: a few
// hundred characters that may still become a token, and the text of the blocks
// still open, which moves to temporary files when it grows large.

#include "reply/BlockTokens.h"
#include "reply/HeldText.h"
#include "reply/ReplySheet.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

namespace larkpost {

// Blocks nest this deep; a block deeper in stays as written, tokens and all.
constexpr int kMaxBlockDepth = 64;

// The template's text split into plain text and tokens, each token with its
// line when it stands alone there. A "$" that closes a field's placeholder or a
// date opens no token.
class BlockTokenScanner {
public:
    struct Handler {
        virtual ~Handler() = default;
        virtual void text(QStringView text) = 0;
        // `raw` is what the token takes from the template: the token, or its
        // whole line with the line break when it stands alone on it. The
        // token itself starts `tokenAt` characters into `raw`.
        virtual void token(const BlockToken& token, QStringView raw, qsizetype tokenAt, qsizetype tokenLength) = 0;
    };

    explicit BlockTokenScanner(Handler& handler) : handler_(handler) {}

    void feed(QStringView piece);
    void finish();   // the template ends here

private:
    void run(QStringView text, bool atEnd);
    void hold(QStringView text, qsizetype from);
    void write(QStringView text);

    Handler& handler_;
    QString carried_;             // the end of the last piece, still undecided
    QString joined_;              // reused to join it to the next piece
    bool carriedStartsLine_ = true;   // whether what comes next starts a line
};

// How tokens pair, as a stack of open blocks: what the next token does.
class BlockPairing {
public:
    enum class Role { Text, Open, Elif, Else, Close };
    Role place(BlockTokenKind kind);
    int depth() const { return static_cast<int>(sawElse_.size()); }

private:
    std::vector<bool> sawElse_;   // per open block
    int tooDeep_ = 0;             // blocks open beyond the deepest nesting, kept as text
};

// The blocks settled on a template that arrives in pieces; the text goes on to
// `sink` in pieces.
class BlockSettler : private BlockTokenScanner::Handler {
public:
    using Sink = std::function<void(QStringView)>;

    BlockSettler(const FieldTexts& values, Sink sink);
    ~BlockSettler() override;
    BlockSettler(const BlockSettler&) = delete;
    BlockSettler& operator=(const BlockSettler&) = delete;

    void feed(QStringView piece) { scanner_.feed(piece); }
    void finish();

private:
    struct Block;

    void text(QStringView text) override { write(text); }
    void token(const BlockToken& token, QStringView raw, qsizetype tokenAt, qsizetype tokenLength) override;
    void write(QStringView text);
    Block& open();
    void close(bool paired);

    BlockConditionValues values_;
    Sink sink_;
    BlockTokenScanner scanner_{*this};
    BlockPairing pairing_;
    std::vector<std::unique_ptr<Block>> blocks_;   // reused; the first `depth` are open
    int depth_ = 0;
};

// Where the tokens that pair stand in `text`: the ones rendering settles.
struct BlockTokenRange {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const BlockTokenRange&, const BlockTokenRange&) = default;
};
std::vector<BlockTokenRange> pairedBlockTokens(QStringView text);

} // namespace larkpost
