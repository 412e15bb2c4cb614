#include "reply/NamedDays.h"

#include "calendar/WrittenDate.h"

namespace larkpost {

void NamedDays::add(const QString& name, std::optional<QDate> day)
{
    if (!days_.contains(name))
        days_.insert(name, day.value_or(QDate()));
}

void NamedDays::addColumns(const QStringList& headers, const QStringList& values)
{
    for (qsizetype column = 0; column < headers.size(); ++column)
        add(headers[column], readWrittenDate(values.value(column)));
}

std::optional<QDate> NamedDays::dayOf(const QString& name) const
{
    const QDate day = days_.value(name);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace larkpost
