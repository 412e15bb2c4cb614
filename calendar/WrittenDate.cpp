#include "calendar/WrittenDate.h"

#include <QRegularExpression>

namespace larkpost {

std::optional<QDate> readWrittenDate(QStringView text)
{
    // The same separator twice (a slash or a hyphen), or the Japanese units;
    // then, after a blank or a "T", a time of hours and minutes (and seconds).
    static const QRegularExpression form(QStringLiteral(
        R"(^[\s\x{3000}]*(\d{4})(?:([/-])(\d{1,2})\2(\d{1,2})|年(\d{1,2})月(\d{1,2})日))"
        R"((?:(?:[\s\x{3000}]+|T)\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?[\s\x{3000}]*$)"));
    const QRegularExpressionMatch match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const bool japanese = match.capturedLength(3) == 0;
    const int year = match.capturedView(1).toInt();
    const int month = match.capturedView(japanese ? 5 : 3).toInt();
    const int day = match.capturedView(japanese ? 6 : 4).toInt();
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace larkpost
