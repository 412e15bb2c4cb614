#include "reply/DateStage.h"

#include <utility>

namespace larkpost {

DateStage::DateStage(const ReplyDates& dates, Sink sink, const FieldTexts& fields)
    : texts_(dates, fields), sink_(std::move(sink))
{
}

void DateStage::write(QStringView piece)
{
    if (!piece.isEmpty())
        sink_(piece);
}

const std::optional<QString>& DateStage::textOf(QStringView spelled, const DatePlaceholderMatch& match)
{
    if (spelled != lastSpelled_ || lastSpelled_.isEmpty()) {
        DatePlaceholder placeholder = match.placeholder;
        placeholder.name = match.name.toString();
        lastText_ = texts_.textOf(placeholder);
        lastSpelled_ = spelled.toString();
    }
    return lastText_;
}

void DateStage::feed(QStringView piece)
{
    if (pending_.isEmpty()) {
        run(piece, false);
        return;
    }
    QString joined = std::exchange(pending_, QString());
    joined.append(piece);
    run(joined, false);
}

void DateStage::finish()
{
    const QString rest = std::exchange(pending_, QString());
    run(rest, true);
}

void DateStage::run(QStringView text, bool atEnd)
{
    qsizetype written = 0;
    for (qsizetype at = text.indexOf(u'$'); at >= 0;) {
        const DatePlaceholderMatch match = matchDatePlaceholder(text.sliced(at));
        if (match.kind == DatePlaceholderMatch::Partial && !atEnd) {
            // The next piece decides; what waits is no longer than
            // "$bdate(NAME)+999" with the longest name.
            write(text.sliced(written, at - written));
            pending_ = text.sliced(at).toString();
            return;
        }
        if (match.kind == DatePlaceholderMatch::Found) {
            // A name without a day leaves the placeholder as written, and its
            // closing "$" may still open another, as after any text that is none.
            if (const std::optional<QString>& date = textOf(text.sliced(at, match.length), match)) {
                write(text.sliced(written, at - written));
                write(*date);
                replaced_ = true;
                written = at + match.length;
                at = text.indexOf(u'$', written);
                continue;
            }
        }
        at = text.indexOf(u'$', at + 1);
    }
    write(text.sliced(written));
}

} // namespace larkpost
