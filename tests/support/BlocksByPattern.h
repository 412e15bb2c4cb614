#pragma once
// The conditional blocks settled on the whole text at once: tokens found by
// regular expressions, paired with a stack, the branches not taken and the
// tokens (with their lines where they stand alone) cut out of the text. The
// plain model the streaming settler is checked against, by the tests and by
// the reply fuzz target.

#include "reply/ReplyDates.h"
#include "reply/ReplySheet.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace larkpost::reference {

constexpr int kBlockDepth = 64;          // blocks nest this deep
constexpr qsizetype kLineBlanks = 1024;  // blanks around a token alone on its line, at most

inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

inline QString trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

// A number as sign, whole digits and fraction digits, both padded to `width`
// digits so that plain text comparison orders them.
struct PaddedNumber {
    bool negative;
    QString whole;
    QString fraction;
};

inline std::optional<PaddedNumber> readNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(-)?[￥¥]?|[￥¥](-))([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.([0-9]+))?円?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(3).remove(u',');
    QString fraction = match.captured(4);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const bool zero = whole.isEmpty() && fraction.isEmpty();
    return PaddedNumber{!zero && (match.hasCaptured(1) || match.hasCaptured(2)), whole, fraction};
}

inline int compareNumbers(PaddedNumber a, PaddedNumber b)
{
    const qsizetype wholeWidth = std::max(a.whole.size(), b.whole.size());
    const qsizetype fractionWidth = std::max(a.fraction.size(), b.fraction.size());
    for (PaddedNumber* n : {&a, &b}) {
        n->whole = n->whole.rightJustified(wholeWidth, u'0');
        n->fraction = n->fraction.leftJustified(fractionWidth, u'0');
    }
    const int magnitude = (a.whole + a.fraction).compare(b.whole + b.fraction);
    const int sign = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    return a.negative ? -sign : sign;
}

// `op` is empty for "cwNN" and "!cwNN".
inline bool conditionHolds(bool negated, int field, const QString& op, const QString& operand,
                           const FieldTexts& values)
{
    const QString value = trimmed(values[field]);
    if (op.isEmpty())
        return negated ? value.isEmpty() : !value.isEmpty();
    const QString wanted = trimmed(operand);
    const std::optional<PaddedNumber> a = readNumber(value);
    const std::optional<PaddedNumber> b = readNumber(wanted);
    if (op == u"=" || op == u"!=") {
        const bool equal = a && b ? compareNumbers(*a, *b) == 0 : value == wanted;
        return equal == (op == u"=");
    }
    if (!a || !b)
        return false;
    const int order = compareNumbers(*a, *b);
    return op == u"<" ? order < 0 : op == u"<=" ? order <= 0 : op == u">" ? order > 0 : order >= 0;
}

inline QString blocksByPattern(const QString& text, const FieldTexts& values)
{
    static const QRegularExpression placeholderOrDate(
        QStringLiteral("\\$(?:cw(?:0[1-9]|10)|date(?:\\(([^()$\\n\\r]{1,64})\\))?(?:[+-][0-9]{1,3})?|"
                       "bdate(?:\\(([^()$\\n\\r]{1,64})\\))?\\+[0-9]{1,3})\\$"));
    static const QRegularExpression token(QStringLiteral(
        "\\$(?:(if|elif)[ \\t\\x{3000}]+(?:(!)cw(0[1-9]|10)|cw(0[1-9]|10)(?:[ \\t\\x{3000}]*(<=|>=|!=|=|<|>)"
        "([^$\\n\\r]*))?)[ \\t\\x{3000}]*|(else)|(endif))\\$"));

    struct Token {
        qsizetype start, end;   // the token
        qsizetype cutStart, cutEnd;   // what goes with it
        QString kind;
        bool holds = false;
    };
    std::vector<Token> tokens;
    for (qsizetype at = text.indexOf(u'$'); at >= 0; at = text.indexOf(u'$', at)) {
        const auto skip = placeholderOrDate.match(text, at, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
        // The pattern counts a date's name in characters, the engine in UTF-16 units.
        if (skip.hasMatch() && std::max(skip.capturedLength(1), skip.capturedLength(2)) <= kMaxDateNameLength) {
            at = skip.capturedEnd();
            continue;
        }
        const auto found = token.match(text, at, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
        if (!found.hasMatch() || found.capturedLength() > 256) {
            ++at;
            continue;
        }
        Token t{at, found.capturedEnd(), at, found.capturedEnd(), {}};
        t.kind = found.hasCaptured(1) ? found.captured(1) : found.hasCaptured(7) ? QStringLiteral("else")
                                                                                  : QStringLiteral("endif");
        // Captures: 1 "if"/"elif", 2 "!", 3 its field, 4 the field compared, 5 the
        // operator, 6 the value, 7 "else", 8 "endif".
        if (found.hasCaptured(1)) {
            const bool negated = found.hasCaptured(2);
            t.holds = conditionHolds(negated, found.captured(negated ? 3 : 4).toInt(), found.captured(5),
                                     found.captured(6), values);
        }
        // Alone on its line: only blanks before it back to the line's start
        // and after it up to the line break or the end.
        qsizetype before = t.start;
        while (before > 0 && isBlank(text[before - 1]))
            --before;
        qsizetype after = t.end;
        while (after < text.size() && isBlank(text[after]))
            ++after;
        const bool startsLine = before == 0 || text[before - 1] == u'\n';
        qsizetype lineEnd = -1;
        if (after == text.size())
            lineEnd = after;
        else if (text[after] == u'\n')
            lineEnd = after + 1;
        else if (text.sliced(after).startsWith(u"\r\n"))
            lineEnd = after + 2;
        if (startsLine && lineEnd >= 0 && t.start - before <= kLineBlanks && after - t.end <= kLineBlanks) {
            t.cutStart = before;
            t.cutEnd = lineEnd;
        }
        tokens.push_back(t);
        at = t.end;
    }

    // Pairing: a stack of open blocks, each with its tokens; blocks beyond the
    // deepest nesting count as text, their own tokens too.
    std::vector<std::vector<std::size_t>> open;
    std::vector<std::vector<std::size_t>> closed;
    int tooDeep = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString& kind = tokens[i].kind;
        const bool sawElse =
            !open.empty() && std::any_of(open.back().begin(), open.back().end(),
                                         [&](std::size_t k) { return tokens[k].kind == u"else"; });
        if (kind == u"if") {
            if (tooDeep > 0 || int(open.size()) >= kBlockDepth)
                ++tooDeep;
            else
                open.push_back({i});
        } else if (kind == u"endif") {
            if (tooDeep > 0) {
                --tooDeep;
            } else if (!open.empty()) {
                open.back().push_back(i);
                closed.push_back(open.back());
                open.pop_back();
            }
        } else if (tooDeep == 0 && !open.empty() && !sawElse) {
            open.back().push_back(i);
        }
    }

    // Each closed block cuts its tokens and the branches it does not take.
    std::vector<bool> cut(static_cast<std::size_t>(text.size()), false);
    const auto cutRange = [&](qsizetype from, qsizetype to) {
        std::fill(cut.begin() + from, cut.begin() + std::max(from, to), true);
    };
    for (const std::vector<std::size_t>& block : closed) {
        bool taken = false;
        for (std::size_t k = 0; k + 1 < block.size(); ++k) {
            const Token& t = tokens[block[k]];
            const bool takes = !taken && (t.kind == u"else" || t.holds);
            taken = taken || takes;
            if (!takes)
                cutRange(t.cutEnd, tokens[block[k + 1]].cutStart);
        }
        for (const std::size_t k : block)
            cutRange(tokens[k].cutStart, tokens[k].cutEnd);
    }
    QString settled;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!cut[static_cast<std::size_t>(at)])
            settled += text[at];
    }
    return settled;
}

} // namespace larkpost::reference
