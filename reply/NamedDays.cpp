/*
 * Keeps one entry per name, holding either a ready date or the written text. The text is read anew
 * on each lookup and the result is not stored, which lets dayOf() stay const.
 */
#include "reply/NamedDays.h"

#include "calendar/WrittenDate.h"

namespace larkpost {

void NamedDays::add(const QString& name, std::optional<QDate> day)
{
    if (!days_.contains(name))
        days_.insert(name, Day{day.value_or(QDate()), {}});   // an invalid day: known, without a date
}

void NamedDays::addWritten(const QString& name, const QString& text)
{
    if (!days_.contains(name))
        days_.insert(name, Day{std::nullopt, text});
}

void NamedDays::addColumns(const QStringList& headers, const QStringList& values)
{
    // value() gives an empty string for a column past the end of a short row, so its name is still
    // taken.
    for (qsizetype column = 0; column < headers.size(); ++column)
        addWritten(headers[column], values.value(column));
}

std::optional<QDate> NamedDays::dayOf(const QString& name) const
{
    const auto found = days_.constFind(name);
    if (found == days_.cend())
        return std::nullopt;
    const std::optional<QDate> day = found->day ? found->day : readWrittenDate(found->written);
    if (!day || !day->isValid())
        return std::nullopt;
    return day;
}

} // namespace larkpost
