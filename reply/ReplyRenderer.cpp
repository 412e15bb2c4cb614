#include "ReplyRenderer.h"

#include "Amount.h"
#include "DateStage.h"
#include "PlaceholderPipeline.h"
#include "TMathsParser.h"

#include <cmath>
#include <optional>

namespace larkpost {
namespace {

const QString& valueOf(const FieldTexts& values, int index)
{
    return values[static_cast<std::size_t>(index - 1)];
}

// The placeholders of the non-empty fields put into a span's text, fields 1 to
// 10 in order, as one reusable pipeline: the bracket pass builds it once.
class SubstituteFields {
public:
    explicit SubstituteFields(const FieldTexts& values)
        : pipeline_([this](QStringView piece) { text_.append(piece); })
    {
        for (int index = 1; index <= FieldCount; ++index) {
            if (!valueOf(values, index).isEmpty())
                pipeline_.addStage(placeholder(index), valueOf(values, index));
        }
    }
    SubstituteFields(const SubstituteFields&) = delete;
    SubstituteFields& operator=(const SubstituteFields&) = delete;

    QString operator()(QStringView text)
    {
        if (pipeline_.isEmpty() || !text.contains(u'$'))
            return text.toString();
        text_ = QString();
        text_.reserve(text.size());
        pipeline_.feed(text);
        pipeline_.finish();
        return std::move(text_);
    }

private:
    QString text_;
    PlaceholderPipeline pipeline_;
};

// A span's value as the reply shows it, or nothing when any step fails: the
// evaluator rejects the text or cannot compute it, or the result does not fit
// a signed 64-bit whole number.
std::optional<QString> computeSpan(QStringView span, SubstituteFields& substitute,
                                   TMathsParser& parser, const QLocale& locale)
{
    QString expression = substitute(span);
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

// What the bracket pass leaves besides the reply.
struct BracketPassResult {
    bool foundSpan = false;          // at least one "[" with a "]" after it
    qsizetype selectionStart = 0;    // the view's selection when the pass ended
    qsizetype selectionLength = 0;
};

// The bracket pass: every span from "[" to the next "]" that computes is
// replaced by its whole-number result. The reply it builds goes to `sink`
// piece by piece. The reply is read once, left to right. A computed number
// holds no "[", so searching on from one character into it is searching on
// behind the span, exactly as after a failure.
template <class Sink>
BracketPassResult EvaluateBrackets(QStringView reply, const FieldTexts& values, TMathsParser& parser,
                                   const QLocale& locale, Sink&& sink)
{
    BracketPassResult result;
    SubstituteFields substitution(values);
    qsizetype written = 0;
    auto write = [&](QStringView piece) {
        sink(piece);
        written += piece.size();
    };

    qsizetype from = 0;
    for (;;) {
        const qsizetype open = reply.indexOf(u'[', from);
        if (open < 0) {
            result.selectionStart = 0;
            result.selectionLength = 0;
            break;
        }
        const qsizetype close = reply.indexOf(u']', open);
        if (close < 0)
            break;   // a "[" without "]" ends the pass; the caret stays where it was
        result.foundSpan = true;
        write(reply.sliced(from, open - from));
        const QStringView span = reply.sliced(open, close - open + 1);
        if (const std::optional<QString> number = computeSpan(span, substitution, parser, locale)) {
            write(*number);
            result.selectionStart = written;   // the caret behind the inserted number
            result.selectionLength = 0;
        } else {
            result.selectionStart = written;   // the span stays selected
            result.selectionLength = span.size();
            write(span);
        }
        from = close + 1;
    }
    write(reply.sliced(from));
    return result;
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
    QString result;
    result.reserve(text.size());
    PlaceholderPipeline pipeline([&result](QStringView piece) { result.append(piece); });
    pipeline.addStage(placeholderText, value);
    pipeline.feed(text);
    pipeline.finish();
    if (replaced)
        *replaced = pipeline.replacedAny();
    return result;
}

RenderEffects renderReplyTo(const QString& templateText, const FieldTexts& values,
                            TMathsParser& parser, const QLocale& locale,
                            const std::function<void(QStringView)>& sink, const ReplyDates& dates)
{
    // The dates come last, behind the fields, when there is a day to count from.
    DateStage dateStage(dates, sink);
    const bool withDates = dates.today.isValid();
    // The placeholder pass: fields 1 to 10, skipping an empty field and one
    // whose text is its own placeholder. It takes the bracket pass's output as
    // it comes.
    PlaceholderPipeline placeholders(
        withDates ? PlaceholderPipeline::Sink([&dateStage](QStringView piece) { dateStage.feed(piece); }) : sink);
    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = valueOf(values, index);
        const QString placeholderText = placeholder(index);
        if (!value.isEmpty() && value != placeholderText)
            placeholders.addStage(placeholderText, value);
    }

    const BracketPassResult brackets =
        EvaluateBrackets(templateLines(templateText), values, parser, locale,
                         [&placeholders](QStringView piece) { placeholders.feed(piece); });
    placeholders.finish();
    if (withDates)
        dateStage.finish();

    // A date replaced counts as a field's replacement: focus, caret at 0.
    RenderEffects effects;
    effects.focusResultView = brackets.foundSpan || placeholders.replacedAny() || dateStage.replacedAny();
    if (placeholders.isEmpty() && !dateStage.replacedAny()) {
        effects.selectionStart = brackets.selectionStart;
        effects.selectionLength = brackets.selectionLength;
    }
    // Otherwise each field's replacement has put the caret at 0.
    return effects;
}

RenderResult renderReply(const QString& templateText, const FieldTexts& values,
                         TMathsParser& parser, const QLocale& locale, const ReplyDates& dates)
{
    RenderResult result;
    result.reply.reserve(templateText.size() + 1);
    static_cast<RenderEffects&>(result) = renderReplyTo(
        templateText, values, parser, locale, [&result](QStringView piece) { result.reply.append(piece); },
        dates);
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
