#pragma once
// Rendering: the template and the ten value texts become the reply. The work
// is done on text; the caller shows the result once and reproduces the view's
// focus and caret from the answer.

#include "reply/ReplyDates.h"
#include "reply/ReplySheet.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>

class TMathsParser;

namespace larkpost {

// What the result view shows besides the text.
struct RenderEffects {
    // True when the bracket pass found a span or the placeholder pass replaced
    // a placeholder: the result view then has the keyboard focus.
    bool focusResultView = false;
    // Where the result view's selection ends up (the caret when the length is
    // 0). This is position 0 unless the bracket pass ended on a "[" without "]"
    // and no field took part in the placeholder pass.
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
};

struct RenderResult : RenderEffects {
    QString reply;
};

// The whole rendering: the conditional blocks (see ConditionalBlocks.h), lines,
// then the bracket pass, then the placeholder pass.
// `parser` is the window's evaluator; `locale` writes the computed numbers.
// The date placeholders are replaced at the end of the placeholder pass when
// `dates` names a day.
RenderResult renderReply(const QString& templateText, const FieldTexts& values,
                         TMathsParser& parser, const QLocale& locale, const ReplyDates& dates = {});

// The same, handing the reply to `sink` piece by piece instead of building it,
// for a large reply that goes straight to a file.
RenderEffects renderReplyTo(const QString& templateText, const FieldTexts& values,
                            TMathsParser& parser, const QLocale& locale,
                            const std::function<void(QStringView)>& sink, const ReplyDates& dates = {});

// The same for a template that arrives in pieces: `produceTemplate` hands the
// template's text (with "\n" line breaks) to the feed it is given, in order,
// cut anywhere. Only the text behind a "[" whose "]" has not come yet is held,
// so a large template is rendered in little memory.
using TemplateFeed = std::function<void(QStringView)>;
RenderEffects renderReplyFrom(const std::function<void(const TemplateFeed&)>& produceTemplate,
                              const FieldTexts& values, TMathsParser& parser, const QLocale& locale,
                              const std::function<void(QStringView)>& sink, const ReplyDates& dates = {});

// Every occurrence of `placeholderText` replaced by `value`, left to right,
// without searching the inserted text again. `replaced` (if given) tells
// whether anything was replaced.
QString ReplacePlaceholder(const QString& text, const QString& placeholderText,
                           const QString& value, bool* replaced = nullptr);

// Sets up an evaluator like the window's: variable names "a".."g" and "x",
// messages in Japanese.
void configureReplyEvaluator(TMathsParser& parser);

// The decimal separator the evaluator reads numbers with, from the locale.
char evaluatorDecimalSeparator(const QLocale& locale);

} // namespace larkpost
