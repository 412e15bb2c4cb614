/*
 * Recognises the block tokens "$if …$", "$elif …$", "$else$" and "$endif$" in text, and decides
 * whether their conditions hold for the field values. matchBlockToken scans from a "$" and gives
 * up early on other text; a closed token goes through readToken and readCondition.
 * BlockConditionValues trims and parses the field values once, and holds() then compares them as
 * numbers or as text. Parsing and blockConditionText share one operator table, so both know the
 * same spellings.
 */
#include "reply/BlockTokens.h"

namespace larkpost {
namespace {

bool isAsciiDigit(QChar c)
{
    // Only ASCII digits pass, because callers subtract '0' or compare digit strings by code unit;
    // QChar::isDigit would let full-width digits in.
    return c >= u'0' && c <= u'9';
}

QStringView dropLeadingBlanks(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && isBlockBlank(text[at]))
        ++at;
    return text.sliced(at);
}

// The field of "cwNN" at the start of `text` (NN from 01 to 10), or 0.
int fieldAtStart(QStringView text)
{
    if (text.size() < 4 || text[0] != u'c' || text[1] != u'w' || !isAsciiDigit(text[2]) || !isAsciiDigit(text[3]))
        return 0;
    // "cw10" gives 10, while "cw00" and "cw11" are out of range and give 0, which callers take as
    // no field.
    const int field = (text[2].unicode() - u'0') * 10 + (text[3].unicode() - u'0');
    return field >= 1 && field <= FieldCount ? field : 0;
}

// The comparisons' operators, the two-character ones first: "<=" is no "<"
// before "=VALUE".
constexpr struct {
    // Room for two characters and the terminating null, where the string view made from it ends.
    char16_t text[3];
    BlockCondition::Test test;
} kOperators[] = {
    {u"<=", BlockCondition::LessOrEqual}, {u">=", BlockCondition::GreaterOrEqual},
    {u"!=", BlockCondition::NotEqual},    {u"=", BlockCondition::Equal},
    {u"<", BlockCondition::Less},         {u">", BlockCondition::Greater},
};

// What follows "$if " or "$elif ", up to the closing "$".
std::optional<BlockCondition> readCondition(QStringView text)
{
    text = trimBlockBlanks(text);
    BlockCondition condition;
    if (text.startsWith(u'!')) {
        condition.field = fieldAtStart(text.sliced(1));
        condition.test = BlockCondition::Blank;
        // Nothing may follow or split the negated field: "!cw01" is exactly five characters, so
        // "!cw01=5" and "! cw01" are refused.
        return condition.field != 0 && text.size() == 5 ? std::optional(condition) : std::nullopt;
    }
    condition.field = fieldAtStart(text);
    if (condition.field == 0)
        return std::nullopt;
    const QStringView rest = dropLeadingBlanks(text.sliced(4));
    if (rest.isEmpty())
        return condition;   // NotBlank
    for (const auto& op : kOperators) {
        const QStringView opText(op.text);
        if (rest.startsWith(opText)) {
            condition.test = op.test;
            // The value may be empty: "cw01=" is a valid condition that compares the field with
            // empty text.
            condition.value = trimBlockBlanks(rest.sliced(opText.size())).toString();
            return condition;
        }
    }
    // Text after the field that starts with no operator makes the condition invalid, such as the
    // "2" left over from "cw012".
    return std::nullopt;
}

// Whether `begun` (what follows a "$" up to where the text ends) may still
// become a token.
bool mayBecomeToken(QStringView begun)
{
    for (const QStringView keyword : {QStringView(u"if"), QStringView(u"elif")}) {
        if (keyword.startsWith(begun))
            return true;
        // A finished "if" or "elif" needs a blank behind it, so "ifx" is ruled out at its third
        // character.
        if (begun.startsWith(keyword))
            return begun.size() == keyword.size() || isBlockBlank(begun[keyword.size()]);
    }
    return QStringView(u"else").startsWith(begun) || QStringView(u"endif").startsWith(begun);
}

std::optional<BlockToken> readToken(QStringView inside)
{
    // "else" and "endif" must fill the token exactly; "$else $" is plain text.
    if (inside == u"else")
        return BlockToken{BlockTokenKind::Else, {}};
    if (inside == u"endif")
        return BlockToken{BlockTokenKind::Endif, {}};
    for (const auto& [keyword, kind] : {std::pair{QStringView(u"if"), BlockTokenKind::If},
                                        std::pair{QStringView(u"elif"), BlockTokenKind::Elif}}) {
        // A keyword without a condition, as in "$if$", is no token, and neither is one whose
        // condition cannot be read.
        if (inside.size() > keyword.size() && inside.startsWith(keyword) && isBlockBlank(inside[keyword.size()])) {
            if (const std::optional<BlockCondition> condition = readCondition(inside.sliced(keyword.size())))
                return BlockToken{kind, *condition};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Digits from `at` on; returns where they end.
qsizetype digitsFrom(QStringView text, qsizetype at)
{
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    return at;
}

int compareMagnitudes(const BlockNumber& a, const BlockNumber& b)
{
    // Relies on readBlockNumber having removed leading zeros: more digits then mean a larger
    // number, and digit strings of equal length sort like their values.
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int whole = a.whole.compare(b.whole); whole != 0)
        return whole;
    return a.fraction.compare(b.fraction);   // no trailing zeros: a shorter prefix is smaller
}

} // namespace

bool isBlockBlank(QChar c)
{
    // U+3000 is the full-width space of Japanese input. Line breaks are not blanks here.
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QStringView trimBlockBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlockBlank(text[start]))
        ++start;
    while (end > start && isBlockBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

QString blockConditionText(const BlockCondition& condition)
{
    const QString field = fieldName(condition.field);
    if (condition.test == BlockCondition::NotBlank)
        return field;
    if (condition.test == BlockCondition::Blank)
        return QLatin1Char('!') + field;
    for (const auto& op : kOperators) {
        if (op.test == condition.test)
            return field + QString::fromUtf16(op.text) + trimBlockBlanks(condition.value).toString();
    }
    return field;
}

BlockTokenMatch matchBlockToken(QStringView text)
{
    // The caller must pass text that starts at the "$" to be tested.
    Q_ASSERT(!text.isEmpty() && text.front() == u'$');
    BlockTokenMatch match;
    const qsizetype limit = std::min(text.size(), kMaxBlockTokenLength);
    for (qsizetype at = 1; at < limit; ++at) {
        const QChar c = text[at];
        // A token never spans lines, so a break before the closing "$" settles that this is plain
        // text.
        if (c == u'\n' || c == u'\r')
            return match;
        if (c == u'$') {
            if (const std::optional<BlockToken> token = readToken(text.sliced(1, at - 1))) {
                match.kind = BlockTokenMatch::Found;
                // The length counts both dollar signs: "$else$" closes at index 5 and is 6 long.
                match.length = at + 1;
                match.token = *token;
            }
            return match;
        }
        // Five characters are enough to tell: "endif" is five long, and so is "elif" with its
        // blank. Behind that, the condition is free text that readToken judges once the "$" closes
        // it.
        if (at <= 5 && !mayBecomeToken(text.sliced(1, at)))
            return match;   // "$cw01$", "$date$" and plain "$" end here
    }
    // The text ended before the token did. More input can still complete it only below the maximum
    // length; a lone "$" at the end is therefore Partial as well.
    if (text.size() < kMaxBlockTokenLength && mayBecomeToken(text.sliced(1, std::min<qsizetype>(text.size() - 1, 5))))
        match.kind = BlockTokenMatch::Partial;
    return match;
}

std::optional<BlockNumber> readBlockNumber(QStringView text)
{
    BlockNumber number;
    qsizetype at = 0;
    const auto takeMinus = [&] {
        if (at < text.size() && text[at] == u'-') {
            number.negative = true;
            ++at;
        }
    };
    // The minus may stand on either side of the yen sign, as in "-¥100" or "¥-100", but not on
    // both: the second one is left unread and fails the digit check.
    takeMinus();
    if (at < text.size() && (text[at] == QChar(0xFFE5) || text[at] == QChar(0x00A5))) {
        ++at;
        if (!number.negative)
            takeMinus();
    }
    const qsizetype wholeStart = at;
    at = digitsFrom(text, at);
    // A digit must come before any point, so ".5" is not a number here. Blanks are not skipped
    // either; callers trim first.
    if (at == wholeStart)
        return std::nullopt;
    QString whole = text.sliced(wholeStart, at - wholeStart).toString();
    if (at < text.size() && text[at] == u',') {
        // One comma makes grouping strict: one to three digits first, then exactly three in each
        // group. "1,234" passes, "1234,567" and "12,34" do not.
        if (whole.size() > 3)
            return std::nullopt;
        while (at < text.size() && text[at] == u',') {
            const qsizetype group = at + 1;
            at = digitsFrom(text, group);
            if (at - group != 3)
                return std::nullopt;
            whole += text.sliced(group, 3);
        }
    }
    if (at < text.size() && text[at] == u'.') {
        const qsizetype fractionStart = at + 1;
        at = digitsFrom(text, fractionStart);
        if (at == fractionStart)
            return std::nullopt;
        number.fraction = text.sliced(fractionStart, at - fractionStart).toString();
    }
    if (at < text.size() && text[at] == u'円')
        ++at;
    // Anything left over makes the whole text no number, so "1000円" reads as 1000 but "1000 円"
    // does not.
    if (at != text.size())
        return std::nullopt;

    // Equal numbers get one form, which the comparison depends on: "007.50" becomes whole "7" and
    // fraction "5", and zero becomes two empty strings.
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0')
        ++zeros;
    number.whole = whole.sliced(zeros);
    while (!number.fraction.isEmpty() && number.fraction.back() == u'0')
        number.fraction.chop(1);
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        number.negative = false;   // "-0" is 0
    return number;
}

int compareBlockNumbers(const BlockNumber& a, const BlockNumber& b)
{
    // Zero is never negative after reading, so differing signs alone settle the order.
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int magnitude = compareMagnitudes(a, b);
    return a.negative ? -magnitude : magnitude;
}

BlockConditionValues::BlockConditionValues(const FieldTexts& values)
{
    for (int field = 1; field <= FieldCount; ++field) {
        Value& value = values_[static_cast<std::size_t>(field)];
        value.text = trimBlockBlanks(values[field]).toString();
        value.number = readBlockNumber(value.text);
    }
}

bool BlockConditionValues::holds(const BlockCondition& condition) const
{
    // The field must be from 1 to FieldCount, as readCondition ensures; it indexes the array
    // directly.
    const Value& value = values_[static_cast<std::size_t>(condition.field)];
    switch (condition.test) {
    case BlockCondition::NotBlank:
        return !value.text.isEmpty();
    case BlockCondition::Blank:
        return value.text.isEmpty();
    default:
        break;
    }
    const std::optional<BlockNumber> wanted = readBlockNumber(condition.value);
    const bool numbers = value.number && wanted;
    if (condition.test == BlockCondition::Equal || condition.test == BlockCondition::NotEqual) {
        // With numbers on both sides the spelling does not matter: "1,000円" equals "1000".
        // Otherwise the texts must match exactly, so "abc" is not equal to "5" and NotEqual holds.
        const bool equal = numbers ? compareBlockNumbers(*value.number, *wanted) == 0 : value.text == condition.value;
        return equal == (condition.test == BlockCondition::Equal);
    }
    if (!numbers)
        return false;   // an order holds only between numbers
    const int order = compareBlockNumbers(*value.number, *wanted);
    switch (condition.test) {
    case BlockCondition::Less:
        return order < 0;
    case BlockCondition::LessOrEqual:
        return order <= 0;
    case BlockCondition::Greater:
        return order > 0;
    // GreaterOrEqual is the one test left, since the others have been handled above.
    default:
        return order >= 0;
    }
}

} // namespace larkpost
