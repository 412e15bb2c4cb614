/*
 * Recognises date placeholders in text and turns them into written dates. matchDatePlaceholder()
 * looks at the text alone and returns the name as a view beside the placeholder, so the name has
 * to be copied into placeholder.name before DateTexts can count from it. There dateOf() finds the
 * starting day and counts on, and textOf() formats the result and keeps it.
 */
#include "reply/ReplyDates.h"

#include "calendar/WrittenDate.h"

#include <QLocale>
#include <algorithm>

namespace larkpost {
namespace {

// QChar::isDigit() would also accept full-width digits, for which subtracting u'0' gives no value
// from 0 to 9.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A name never crosses a line, holds no "$" and no brackets.
bool isNameCharacter(QChar c)
{
    return c != u')' && c != u'(' && c != u'$' && c != u'\n' && c != u'\r';
}

} // namespace

QString DateSettings::defaultDateFormat()
{
    return QStringLiteral("M月d日(ddd)");
}

DatePlaceholderMatch matchDatePlaceholder(QStringView text)
{
    Q_ASSERT(!text.isEmpty() && text.front() == u'$');
    DatePlaceholderMatch match;
    const QStringView rest = text.sliced(1);
    const bool business = rest.startsWith(u'b');
    const QStringView word = business ? QStringView(u"bdate") : QStringView(u"date");
    // Only the characters present are compared, so "$" or "$bd" at the end of the text passes here
    // and becomes Partial below.
    const qsizetype compared = std::min(rest.size(), word.size());
    if (rest.first(compared) != word.first(compared))
        return match;
    qsizetype at = 1 + word.size();
    if (at >= text.size()) {
        match.kind = DatePlaceholderMatch::Partial;
        return match;
    }

    QStringView name;
    if (text[at] == u'(') {
        const qsizetype nameStart = at + 1;
        // One character beyond the longest name: 64 characters may still be followed by ")", while
        // a 65th is refused at once instead of being held as Partial.
        const qsizetype limit = std::min(text.size(), nameStart + kMaxDateNameLength + 1);
        qsizetype end = nameStart;
        while (end < limit && isNameCharacter(text[end]))
            ++end;
        if (end - nameStart > kMaxDateNameLength)
            return match;
        if (end == text.size()) {
            match.kind = DatePlaceholderMatch::Partial;
            return match;
        }
        if (text[end] != u')' || end == nameStart)
            return match;
        name = text.sliced(nameStart, end - nameStart);
        at = end + 1;
        if (at >= text.size()) {
            match.kind = DatePlaceholderMatch::Partial;
            return match;
        }
    }

    const QChar sign = text[at];
    // Only "$date" may close without an offset, days staying 0; "$bdate$" fails the next check, as
    // does "$bdate-".
    if (sign == u'$' && !business) {
        match.kind = DatePlaceholderMatch::Found;
        match.length = at + 1;
        match.name = name;
        return match;
    }
    if (sign != u'+' && (business || sign != u'-'))
        return match;

    int days = 0;
    int digits = 0;
    // At most three digits are taken: "+12$" gives 1, then 12, while in "+1234$" the loop stops at
    // "4", which is not the closing "$".
    for (++at; at < text.size() && digits < 3 && isAsciiDigit(text[at]); ++at, ++digits)
        days = days * 10 + (text[at].unicode() - u'0');
    if (at >= text.size()) {
        match.kind = DatePlaceholderMatch::Partial;
        return match;
    }
    if (digits == 0 || text[at] != u'$')
        return match;
    match.kind = DatePlaceholderMatch::Found;
    match.length = at + 1;
    match.placeholder = {business, sign == u'-' ? -days : days, {}};
    match.name = name;
    return match;
}

QString formatReplyDate(QDate date, const QString& format)
{
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.toString(date, format.isEmpty() ? DateSettings::defaultDateFormat() : format);
}

DateTexts::DateTexts(const ReplyDates& dates, const FieldTexts& fields)
    : today_(dates.today),
      format_(dates.settings.format),
      calendar_(dates.settings.daysOff),
      fields_(fields),
      named_(dates.named)
{
}

// A field's name reads its text; any other name is the caller's.
std::optional<QDate> DateTexts::dayNamed(const QString& name) const
{
    // Field names go first: a field whose text is no date gives nothing, even if named_ has a day
    // of that name.
    for (int index = 1; index <= FieldCount; ++index) {
        if (name == fieldName(index))
            return readWrittenDate(fields_[index]);
    }
    return named_.dayOf(name);
}

std::optional<QDate> DateTexts::dateOf(const DatePlaceholder& placeholder) const
{
    const std::optional<QDate> from = placeholder.name.isEmpty() ? std::optional(today_) : dayNamed(placeholder.name);
    if (!from)
        return std::nullopt;
    return placeholder.businessDays ? calendar_.businessDayAfter(*from, placeholder.days)
                                    : from->addDays(placeholder.days);
}

std::optional<QString> DateTexts::textOf(const DatePlaceholder& placeholder)
{
    if (!placeholder.name.isEmpty()) {
        auto found = namedTexts_.find(placeholder);
        if (found == namedTexts_.end()) {
            const std::optional<QDate> date = dateOf(placeholder);
            // A failure is stored as well, so an unreadable day is not read again for the same
            // placeholder.
            found = namedTexts_.insert(placeholder, date ? std::optional(formatReplyDate(*date, format_)) : std::nullopt);
        }
        return *found;
    }
    // One offset gives different dates in the two ways of counting, hence a table for each.
    QHash<int, QString>& texts = placeholder.businessDays ? businessDays_ : calendarDays_;
    auto found = texts.find(placeholder.days);
    if (found == texts.end())
        found = texts.insert(placeholder.days, formatReplyDate(*dateOf(placeholder), format_));
    return *found;
}

} // namespace larkpost
