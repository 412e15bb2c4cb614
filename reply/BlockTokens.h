#pragma once
// The tokens of conditional text in a template: "$if COND$", "$elif COND$",
// "$else$" and "$endif$", in lower case. COND is "cwNN" (the field is not
// blank), "!cwNN" (it is blank) or "cwNN OP VALUE" with OP one of = != < <= >
// >=. What the tokens compare, and how: the field's text as its placeholder
// inserts it, with the blanks around it dropped; numbers compare as numbers.

#include "reply/ReplySheet.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace larkpost {

// A token never crosses a line and is never longer than this: the text behind
// a "$" that may still become one is held only this far.
constexpr qsizetype kMaxBlockTokenLength = 256;

// Space, tab and the ideographic space U+3000.
bool isBlockBlank(QChar c);
QStringView trimBlockBlanks(QStringView text);

struct BlockCondition {
    enum Test { NotBlank, Blank, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    int field = 1;
    Test test = NotBlank;
    QString value;   // for the comparisons, its blanks dropped
};

// The condition as a token holds it: "cw07", "!cw07", "cw04=0".
QString blockConditionText(const BlockCondition& condition);

enum class BlockTokenKind { If, Elif, Else, Endif };

struct BlockToken {
    BlockTokenKind kind = BlockTokenKind::If;
    BlockCondition condition;   // for If and Elif
};

// What the text from a "$" holds.
struct BlockTokenMatch {
    enum Kind {
        None,      // no token starts here
        Partial,   // the text ends inside what may still become one
        Found,
    } kind = None;
    qsizetype length = 0;   // for Found: the whole token, both "$" included
    BlockToken token;
};

// `text` starts with "$".
BlockTokenMatch matchBlockToken(QStringView text);

// A number as the comparisons read it: an optional "-", an optional "￥" or
// "¥", digits (with "," between groups of three), an optional decimal part
// and an optional "円". Kept as digits, so that any length compares exactly.
struct BlockNumber {
    bool negative = false;
    QString whole;      // without leading zeros
    QString fraction;   // without trailing zeros
};
std::optional<BlockNumber> readBlockNumber(QStringView text);
// Below 0, 0 or above 0 as `a` is below, equal to or above `b`.
int compareBlockNumbers(const BlockNumber& a, const BlockNumber& b);

// The ten values a rendering compares, each read once.
class BlockConditionValues {
public:
    explicit BlockConditionValues(const FieldTexts& values);
    bool holds(const BlockCondition& condition) const;

private:
    struct Value {
        QString text;   // without its surrounding blanks
        std::optional<BlockNumber> number;
    };
    std::array<Value, FieldCount + 1> values_;   // by field number
};

} // namespace larkpost
