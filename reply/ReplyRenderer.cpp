#include "reply/ReplyRenderer.h"

#include "MathsParser/TMathsParser.h"
#include "reply/Amount.h"
#include "reply/ConditionalBlocks.h"
#include "reply/DateStage.h"
#include "reply/HeldText.h"
#include "reply/PlaceholderPipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace larkpost {
namespace {

// The placeholders of the non-empty fields put into a span's text, fields 1 to
// 10 in order, as one reusable pipeline: the bracket pass builds it once.
class SubstituteFields {
public:
    explicit SubstituteFields(const FieldTexts& values)
        : pipeline_([this](QStringView piece) { text_.append(piece); })
    {
        for (int index = 1; index <= FieldCount; ++index) {
            if (!values[index].isEmpty()) {
                pipeline_.addStage(placeholder(index), values[index]);
                used_[static_cast<std::size_t>(index)] = true;
            }
        }
    }
    SubstituteFields(const SubstituteFields&) = delete;
    SubstituteFields& operator=(const SubstituteFields&) = delete;

    // Whether any field goes into the text. Where no field's placeholder stands
    // in it, none can come in with another field's value either.
    // Placeholders begin with "$": only there is anything looked at.
    bool changes(QStringView text) const
    {
        for (qsizetype at = indexOfCharacter(text, u'$', 0); at >= 0; at = indexOfCharacter(text, u'$', at + 1)) {
            if (used_[static_cast<std::size_t>(placeholderFieldAt(text, at))])
                return true;
        }
        return false;
    }

    // The text with the fields put in; asked only where changes() said so.
    QString operator()(QStringView text)
    {
        text_ = QString();
        text_.reserve(text.size());
        pipeline_.feed(text);
        pipeline_.finish();
        return std::move(text_);
    }

private:
    QString text_;
    PlaceholderPipeline pipeline_;
    std::array<bool, FieldCount + 1> used_{};   // by field number; 0 stands for no field
};

// The expression as the evaluator takes it: UTF-8, and only the comma goes,
// whatever the locale groups digits with (the reformatted amounts that come in
// with the fields carry it). `out` is reused from span to span.
void toEvaluatorText(QStringView expression, std::string& out)
{
    // Written through a pointer into room made once: appending a character at
    // a time checks the capacity for each.
    out.resize(static_cast<std::size_t>(expression.size()));
    char* next = out.data();
    for (const QChar c : expression) {
        if (c.unicode() >= 0x80) {
            QString text = expression.toString();
            text.remove(u',');
            out = text.toStdString();
            return;
        }
        *next = static_cast<char>(c.unicode());
        next += c != u',';
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

// A span's value as the reply shows it, or nothing when any step fails: the
// evaluator rejects the text or cannot compute it, or the result does not fit
// a signed 64-bit whole number.
std::optional<QString> computeSpan(QStringView span, SubstituteFields& substitute,
                                   TMathsParser& parser, const QLocale& locale, std::string& evaluatorText)
{
    if (substitute.changes(span))
        toEvaluatorText(substitute(span), evaluatorText);
    else
        toEvaluatorText(span, evaluatorText);
    // Asked without exceptions: a template of many failing spans would spend
    // most of its time unwinding one per span.
    if (!parser.TrySetExpression(evaluatorText))
        return std::nullopt;
    const std::optional<double> value = parser.TryValue();
    constexpr double kLimit = 9223372036854775808.0;   // 2^63
    if (!value || !(std::fabs(*value) < kLimit))
        return std::nullopt;   // fails, too large, or not a number
    return FormatAmount(static_cast<std::int64_t>(*value), locale);   // truncates toward zero
}

// What the bracket pass leaves besides the reply.
struct BracketPassResult {
    bool foundSpan = false;          // at least one "[" with a "]" after it
    qsizetype selectionStart = 0;    // the view's selection when the pass ended
    qsizetype selectionLength = 0;
};

// The bracket pass: every span from "[" to the next "]" that computes is
// replaced by its whole-number result. The template comes in pieces cut
// anywhere, the reply goes to `sink` piece by piece, and both are read once,
// left to right: only the text behind a "[" whose "]" has not come yet is
// held. A computed number holds no "[", so searching on from one character
// into it is searching on behind the span, exactly as after a failure.
class BracketPass {
public:
    BracketPass(const FieldTexts& values, TMathsParser& parser, const QLocale& locale,
                std::function<void(QStringView)> sink)
        : substitution_(values), parser_(parser), locale_(locale), sink_(std::move(sink))
    {
    }

    void feed(QStringView piece)
    {
        if (piece.isEmpty())
            return;
        endsWithLineBreak_ = piece.back() == u'\n';
        empty_ = false;
        if (!held_.isEmpty()) {
            const qsizetype close = indexOfCharacter(piece, u']', 0);
            if (close < 0) {
                held_.append(piece);
                return;
            }
            held_.append(piece.first(close + 1));
            const QString span = held_.take();
            const std::optional<QString> number = evaluateSpan(span, written_);
            write(number ? QStringView(*number) : QStringView(span));
            piece = piece.sliced(close + 1);
        }
        // The text that stays as it stands, between spans and in the spans
        // that fail, is handed on in runs of the piece rather than copied span
        // by span.
        qsizetype runStart = 0;
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = indexOfCharacter(piece, u'[', from);
            if (open < 0)
                break;
            const qsizetype close = indexOfCharacter(piece, u']', open);
            if (close < 0) {
                write(piece.sliced(runStart, open - runStart));
                held_.append(piece.sliced(open));   // until its "]" comes, or the template ends
                flush();
                return;
            }
            const QStringView span = piece.sliced(open, close - open + 1);
            if (const std::optional<QString> number = evaluateSpan(span, written_ + (open - runStart))) {
                write(piece.sliced(runStart, open - runStart));
                write(*number);
                runStart = close + 1;
            }
            from = close + 1;
        }
        write(piece.sliced(runStart));
        flush();
    }

    // The template's last line ends with "\n" too. A "[" still without "]"
    // ended the pass: it and what follows stay as they are, and so does the
    // selection; otherwise the caret goes to the start.
    BracketPassResult finish()
    {
        if (!empty_ && !endsWithLineBreak_)
            feed(u"\n");
        if (held_.isEmpty()) {
            result_.selectionStart = 0;
            result_.selectionLength = 0;
        } else {
            held_.drainTo([this](QStringView piece) { write(piece); });
        }
        flush();
        return result_;
    }

private:
    // Short pieces (the text between many short spans) are gathered, so that
    // the placeholder pass takes the reply in pieces of some size.
    void write(QStringView piece)
    {
        written_ += piece.size();
        if (piece.size() >= kGathered) {
            flush();
            sink_(piece);
            return;
        }
        gathered_.append(piece);
        if (gathered_.size() >= kGathered)
            flush();
    }

    void flush()
    {
        if (gathered_.isEmpty())
            return;
        sink_(gathered_);
        gathered_.resize(0);   // keeps its capacity
    }

    static constexpr qsizetype kGathered = 8 * 1024;

    // The span's number, or nothing when it does not compute. The selection
    // follows the span that stands `at` in the reply: the caret behind its
    // number, or the failing span selected.
    std::optional<QString> evaluateSpan(QStringView span, qsizetype at)
    {
        result_.foundSpan = true;
        std::optional<QString> number = computeSpan(span, substitution_, parser_, locale_, evaluatorText_);
        result_.selectionStart = number ? at + number->size() : at;
        result_.selectionLength = number ? 0 : span.size();
        return number;
    }

    SubstituteFields substitution_;
    std::string evaluatorText_;
    QString gathered_;
    TMathsParser& parser_;
    const QLocale& locale_;
    std::function<void(QStringView)> sink_;
    BracketPassResult result_;
    qsizetype written_ = 0;
    HeldText held_;        // from a "[" whose "]" has not come yet
    bool empty_ = true;    // no template text so far
    bool endsWithLineBreak_ = false;
};

} // namespace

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
    return renderReplyFrom([&templateText](const TemplateFeed& feed) { feed(templateText); }, values, parser,
                           locale, sink, dates);
}

RenderEffects renderReplyFrom(const std::function<void(const TemplateFeed&)>& produceTemplate,
                              const FieldTexts& values, TMathsParser& parser, const QLocale& locale,
                              const std::function<void(QStringView)>& sink, const ReplyDates& dates)
{
    // The dates come last, behind the fields, when there is a day to count from.
    std::optional<DateStage> dateStage;
    if (dates.today.isValid())
        dateStage.emplace(dates, sink, values);
    // The placeholder pass: fields 1 to 10, skipping an empty field and one
    // whose text is its own placeholder. It takes the bracket pass's output as
    // it comes.
    PlaceholderPipeline placeholders(
        dateStage ? PlaceholderPipeline::Sink([&dateStage](QStringView piece) { dateStage->feed(piece); }) : sink);
    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = values[index];
        const QString placeholderText = placeholder(index);
        if (!value.isEmpty() && value != placeholderText)
            placeholders.addStage(placeholderText, value);
    }

    BracketPass bracketPass(values, parser, locale, [&placeholders](QStringView piece) { placeholders.feed(piece); });
    // Conditional blocks are settled first, on the template's own text: a
    // span in a branch not taken is never computed.
    BlockSettler blocks(values, [&bracketPass](QStringView piece) { bracketPass.feed(piece); });
    produceTemplate([&blocks](QStringView piece) { blocks.feed(piece); });
    blocks.finish();
    const BracketPassResult brackets = bracketPass.finish();
    placeholders.finish();
    if (dateStage)
        dateStage->finish();
    const bool replacedDate = dateStage && dateStage->replacedAny();

    // A date replaced counts as a field's replacement: focus, caret at 0.
    RenderEffects effects;
    effects.focusResultView = brackets.foundSpan || placeholders.replacedAny() || replacedDate;
    if (placeholders.isEmpty() && !replacedDate) {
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
