#include "ReplyRenderer.h"

#include "Amount.h"
#include "TMathsParser.h"

#include <QStringMatcher>
#include <cmath>
#include <optional>

namespace larkpost {
namespace {

const QString& valueOf(const FieldTexts& values, int index)
{
    return values[static_cast<std::size_t>(index - 1)];
}

// A span's value as the reply shows it, or nothing when any step fails: the
// evaluator rejects the text or cannot compute it, or the result does not fit
// a signed 64-bit whole number.
std::optional<QString> computeSpan(const QString& span, const FieldTexts& values,
                                   TMathsParser& parser, const QLocale& locale)
{
    QString expression = SubstituteFields(span, values);
    // Only the comma goes, whatever the locale groups digits with: the
    // reformatted amounts that come in with the fields carry it.
    expression.remove(u',');
    try {
        parser.SetExpression(expression.toStdString());
        const double value = parser.Value();
        constexpr double kLimit = 9223372036854775808.0;   // 2^63
        if (!(std::fabs(value) < kLimit))
            return std::nullopt;   // too large, or not a number
        return FormatAmount(static_cast<std::int64_t>(value), locale);   // truncates toward zero
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QString templateLines(const QString& templateText)
{
    if (templateText.isEmpty() || templateText.endsWith(u'\n'))
        return templateText;
    return templateText + u'\n';
}

QString ReplacePlaceholder(const QString& text, const QString& placeholderText,
                           const QString& value, bool* replaced)
{
    // Built in one pass: QString::replace moves the tail of the text once per
    // batch of matches, which grows with the square of a large reply.
    const QStringMatcher matcher(placeholderText);
    qsizetype hit = matcher.indexIn(text, 0);
    if (replaced)
        *replaced = hit >= 0;
    if (hit < 0)
        return text;

    QString out;
    out.reserve(text.size() + std::max<qsizetype>(0, value.size() - placeholderText.size()));
    qsizetype from = 0;
    do {
        out.append(QStringView(text).sliced(from, hit - from));
        out.append(value);
        from = hit + placeholderText.size();
        hit = matcher.indexIn(text, from);
    } while (hit >= 0);
    out.append(QStringView(text).sliced(from));
    return out;
}

QString SubstituteFields(const QString& span, const FieldTexts& values)
{
    QString text = span;
    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = valueOf(values, index);
        if (!value.isEmpty())
            text = ReplacePlaceholder(text, placeholder(index), value);
    }
    return text;
}

BracketPassResult EvaluateBrackets(const QString& reply, const FieldTexts& values,
                                   TMathsParser& parser, const QLocale& locale)
{
    // The reply is read once, left to right, and the result written behind it.
    // A computed number holds no "[", so searching on from one character into
    // it is searching on behind the span, exactly as after a failure.
    BracketPassResult result;
    QString& out = result.text;
    out.reserve(reply.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = reply.indexOf(u'[', from);
        if (open < 0) {
            result.selectionStart = 0;
            result.selectionLength = 0;
            break;
        }
        const qsizetype close = reply.indexOf(u']', open);
        if (close < 0) {
            result.endedOnOpenBracket = true;
            break;
        }
        result.foundSpan = true;
        out.append(QStringView(reply).sliced(from, open - from));
        const QString span = reply.sliced(open, close - open + 1);
        if (const std::optional<QString> number = computeSpan(span, values, parser, locale)) {
            out.append(*number);
            result.selectionStart = out.size();   // the caret behind the inserted number
            result.selectionLength = 0;
        } else {
            result.selectionStart = out.size();   // the span stays selected
            result.selectionLength = span.size();
            out.append(span);
        }
        from = close + 1;
    }
    out.append(QStringView(reply).sliced(from));
    return result;
}

RenderResult renderReply(const QString& templateText, const FieldTexts& values,
                         TMathsParser& parser, const QLocale& locale)
{
    BracketPassResult brackets = EvaluateBrackets(templateLines(templateText), values, parser, locale);

    RenderResult result;
    result.reply = std::move(brackets.text);
    result.focusResultView = brackets.foundSpan;
    result.selectionStart = brackets.selectionStart;
    result.selectionLength = brackets.selectionLength;

    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = valueOf(values, index);
        const QString placeholderText = placeholder(index);
        if (value.isEmpty() || value == placeholderText)
            continue;
        bool replaced = false;
        result.reply = ReplacePlaceholder(result.reply, placeholderText, value, &replaced);
        result.focusResultView = result.focusResultView || replaced;
        result.selectionStart = 0;   // each field's replacement ends with the caret at 0
        result.selectionLength = 0;
    }
    return result;
}

void configureReplyEvaluator(TMathsParser& parser)
{
    static constexpr const char* kNames[] = {"a", "b", "c", "d", "e", "f", "g", "x"};
    for (int index = 1; index <= TMathsParser::VariableCount; ++index)
        parser.SetVName(index, kNames[index - 1]);
    parser.SetLanguage(1);
}

char evaluatorDecimalSeparator(const QLocale& locale)
{
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x80)
        return static_cast<char>(separator[0].unicode());
    return '.';
}

} // namespace larkpost
