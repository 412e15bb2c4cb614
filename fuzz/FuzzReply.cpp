// The reply engine: rendering of a template with ten value texts, compared with
// a plain select-and-replace rendering that follows the program's rules step by
// step on the whole text (slow, but obviously right), conditional blocks
// settled first by regular expressions.
//
// Input: the template, then up to ten value texts, each after a NUL byte; all
// UTF-8.
//
// What must hold: the reply, whether the result view gets the focus, and where
// its selection ends up are those of the plain rendering. Both count dates
// from the same fixed day, and know the same named days ("d" has a day, "x"
// is known without one).

#include "MathsParser/TMathsParser.h"
#include "reply/Amount.h"
#include "reply/ReplyRenderer.h"
#include "reply/ReplySheet.h"
#include "tests/support/BlocksByPattern.h"
#include "tests/support/DatesByPattern.h"

#include <QByteArray>
#include <QList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace larkpost;

// The template's lines, each followed by "\n": an empty template stays empty,
// a last line without a line break gains one.
QString templateLines(const QString& templateText)
{
    if (templateText.isEmpty() || templateText.endsWith(u'\n'))
        return templateText;
    return templateText + u'\n';
}

// "$cw01$".."$cw10$", made once: the plain rendering asks for them many
// times in every run.
const QString& placeholderOf(int index)
{
    static const SheetArray<QString> placeholders = [] {
        SheetArray<QString> made;
        for (int field = 1; field <= FieldCount; ++field)
            made[field] = placeholder(field);
        return made;
    }();
    return placeholders[index];
}

// Every occurrence replaced, searching on behind the inserted text.
bool replaceAll(QString& text, const QString& what, const QString& by)
{
    bool replaced = false;
    qsizetype at = text.indexOf(what, 0);
    while (at >= 0) {
        text.replace(at, what.size(), by);
        replaced = true;
        at = text.indexOf(what, at + by.size());
    }
    return replaced;
}

std::optional<QString> compute(QString span, const FieldTexts& values, TMathsParser& parser,
                               const QLocale& locale)
{
    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = values[index];
        if (!value.isEmpty())
            replaceAll(span, placeholderOf(index), value);
    }
    span.remove(u',');
    // Asked without exceptions: most spans of a fuzzed template fail, and a
    // throw under the sanitizers costs more than the rest of a run.
    if (!parser.TrySetExpression(span.toStdString()))
        return std::nullopt;
    const std::optional<double> value = parser.TryValue();
    if (!value || !(std::fabs(*value) < 9223372036854775808.0))
        return std::nullopt;
    return FormatAmount(static_cast<std::int64_t>(*value), locale);
}

RenderResult plainRendering(const QString& templateText, const FieldTexts& values,
                            TMathsParser& parser, const QLocale& locale, const ReplyDates& dates)
{
    RenderResult result;
    // The conditional blocks first, on the template's own text.
    QString reply = templateLines(reference::blocksByPattern(templateText, values));

    qsizetype start = 0;
    for (;;) {
        const qsizetype a = reply.indexOf(u'[', start);
        if (a < 0) {
            result.selectionStart = 0;
            result.selectionLength = 0;
            break;
        }
        const qsizetype b = reply.indexOf(u']', a);
        if (b < 0)
            break;
        result.focusResultView = true;
        if (const auto number = compute(reply.sliced(a, b - a + 1), values, parser, locale)) {
            reply.replace(a, b - a + 1, *number);
            result.selectionStart = a + number->size();
            result.selectionLength = 0;
            start = a + 1;
        } else {
            result.selectionStart = a;
            result.selectionLength = b - a + 1;
            start = b + 1;
        }
    }

    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = values[index];
        if (value.isEmpty() || value == placeholderOf(index))
            continue;
        if (replaceAll(reply, placeholderOf(index), value))
            result.focusResultView = true;
        result.selectionStart = 0;
        result.selectionLength = 0;
    }
    // A date placeholder never stands in its own replacement.
    if (QString dated = reference::datesByPattern(reply, dates, values); dated != reply) {
        reply = std::move(dated);
        result.focusResultView = true;
        result.selectionStart = 0;
        result.selectionLength = 0;
    }
    result.reply = reply;
    return result;
}

TMathsParser& evaluator()
{
    static TMathsParser parser('.');
    static const bool configured = (configureReplyEvaluator(parser), true);
    (void)configured;
    return parser;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString templateText = QString::fromUtf8(parts.value(0));
    FieldTexts values;
    for (int index = 1; index < parts.size() && index <= FieldCount; ++index)
        values[index] = QString::fromUtf8(parts[index]);

    static const QLocale locale(QLocale::Japanese, QLocale::Japan);
    static const ReplyDates dates = [] {
        ReplyDates fixed{QDate(2026, 12, 16), {}, {}};
        fixed.named.add(QStringLiteral("d"), QDate(2028, 2, 29));
        fixed.named.add(QStringLiteral("x"), std::nullopt);
        return fixed;
    }();
    const RenderResult rendered = renderReply(templateText, values, evaluator(), locale, dates);
    const RenderResult expected = plainRendering(templateText, values, evaluator(), locale, dates);
    if (rendered.reply != expected.reply || rendered.focusResultView != expected.focusResultView
        || rendered.selectionStart != expected.selectionStart
        || rendered.selectionLength != expected.selectionLength) {
        std::fprintf(stderr, "rendered: %s (focus %d, selection %lld+%lld)\n"
                             "expected: %s (focus %d, selection %lld+%lld)\n",
                     qPrintable(rendered.reply), int(rendered.focusResultView),
                     qlonglong(rendered.selectionStart), qlonglong(rendered.selectionLength),
                     qPrintable(expected.reply), int(expected.focusResultView),
                     qlonglong(expected.selectionStart), qlonglong(expected.selectionLength));
        std::abort();
    }
    return 0;
}
