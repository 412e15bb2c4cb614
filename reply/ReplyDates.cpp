#include "reply/ReplyDates.h"

#include <QLocale>

namespace larkpost {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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
    const qsizetype compared = std::min(rest.size(), word.size());
    if (rest.first(compared) != word.first(compared))
        return match;
    qsizetype at = 1 + word.size();
    if (at >= text.size()) {
        match.kind = DatePlaceholderMatch::Partial;
        return match;
    }

    const QChar sign = text[at];
    if (sign == u'$' && !business) {
        match.kind = DatePlaceholderMatch::Found;
        match.length = at + 1;
        return match;
    }
    if (sign != u'+' && (business || sign != u'-'))
        return match;

    int days = 0;
    int digits = 0;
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
    match.placeholder = {business, sign == u'-' ? -days : days};
    return match;
}

QString formatReplyDate(QDate date, const QString& format)
{
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.toString(date, format.isEmpty() ? DateSettings::defaultDateFormat() : format);
}

DateTexts::DateTexts(const ReplyDates& dates)
    : today_(dates.today), format_(dates.settings.format), calendar_(dates.settings.daysOff)
{
}

QDate DateTexts::dateOf(const DatePlaceholder& placeholder) const
{
    return placeholder.businessDays ? calendar_.businessDayAfter(today_, placeholder.days)
                                    : today_.addDays(placeholder.days);
}

QString DateTexts::textOf(const DatePlaceholder& placeholder)
{
    QHash<int, QString>& texts = placeholder.businessDays ? businessDays_ : calendarDays_;
    auto found = texts.find(placeholder.days);
    if (found == texts.end())
        found = texts.insert(placeholder.days, formatReplyDate(dateOf(placeholder), format_));
    return *found;
}

} // namespace larkpost
