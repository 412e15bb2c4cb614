#pragma once
// The date placeholders' replacement over a stream of pieces: the last stage
// of the placeholder pass, after the ten fields, so that dates written into
// field texts are replaced too. What it inserts is never searched again.

#include "reply/ReplyDates.h"

#include <QString>
#include <QStringView>
#include <functional>

namespace larkpost {

class DateStage {
public:
    using Sink = std::function<void(QStringView)>;

    // `fields`: the texts "$date(cw01)$" and the like count from.
    DateStage(const ReplyDates& dates, Sink sink, const FieldTexts& fields = {});

    void feed(QStringView piece);
    // Hands over what was held back: the text ends there.
    void finish();
    bool replacedAny() const { return replaced_; }

private:
    void run(QStringView text, bool atEnd);
    void write(QStringView piece);
    // The text for the placeholder spelled so; the last one is kept, as a
    // template tends to repeat one date.
    const std::optional<QString>& textOf(QStringView spelled, const DatePlaceholderMatch& match);

    DateTexts texts_;
    QString lastSpelled_;
    std::optional<QString> lastText_;
    Sink sink_;
    QString pending_;   // a "$" near the end of a piece, and what follows it
    bool replaced_ = false;
};

} // namespace larkpost
