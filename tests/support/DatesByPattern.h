#pragma once
// The date placeholders replaced left to right as a regular expression over the
// whole text finds them: the plain model the date stage and the renderer are
// checked against, by the tests and by the reply fuzz target.

#include "reply/ReplyDates.h"

#include <QRegularExpression>
#include <QString>

namespace larkpost::reference {

inline QString datesByPattern(const QString& text, const ReplyDates& dates)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\$(?:date(?:([+-])([0-9]{1,3}))?|bdate\\+([0-9]{1,3}))\\$"));
    DateTexts texts(dates);   // it keeps the days it has worked out
    QString out;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).sliced(from, match.capturedStart() - from);
        DatePlaceholder placeholder;
        if (match.hasCaptured(3)) {
            placeholder = {true, match.captured(3).toInt()};
        } else if (match.hasCaptured(2)) {
            const int days = match.captured(2).toInt();
            placeholder = {false, match.captured(1) == u"-" ? -days : days};
        }
        out += texts.textOf(placeholder);
        from = match.capturedEnd();
    }
    out += QStringView(text).sliced(from);
    return out;
}

} // namespace larkpost::reference
