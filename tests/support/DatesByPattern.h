#pragma once
// The date placeholders replaced left to right as a regular expression over the
// whole text finds them: the plain model the date stage and the renderer are
// checked against, by the tests and by the reply fuzz target. A placeholder
// whose name has no day is text: the search goes on from its next character.

#include "reply/ReplyDates.h"

#include <QRegularExpression>
#include <QString>

namespace larkpost::reference {

inline QString datesByPattern(const QString& text, const ReplyDates& dates, const FieldTexts& fields = {})
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\$(?:date(?:\\(([^()$\\n\\r]{1,64})\\))?(?:([+-])([0-9]{1,3}))?|"
        "bdate(?:\\(([^()$\\n\\r]{1,64})\\))?\\+([0-9]{1,3}))\\$"));
    DateTexts texts(dates, fields);   // it keeps the days it has worked out
    QString out;
    qsizetype from = 0;
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch match = pattern.match(text, at);
        if (!match.hasMatch())
            break;
        DatePlaceholder placeholder;
        if (match.hasCaptured(5)) {
            placeholder = {true, match.captured(5).toInt(), match.captured(4)};
        } else {
            const int days = match.captured(3).toInt();
            placeholder = {false, match.captured(2) == u"-" ? -days : days, match.captured(1)};
        }
        // The pattern counts a name's characters, the engine its UTF-16 units.
        const std::optional<QString> date = placeholder.name.size() <= kMaxDateNameLength
                                                ? texts.textOf(placeholder)
                                                : std::nullopt;
        if (!date) {
            at = match.capturedStart() + 1;
            continue;
        }
        out += QStringView(text).sliced(from, match.capturedStart() - from);
        out += *date;
        from = at = match.capturedEnd();
    }
    out += QStringView(text).sliced(from);
    return out;
}

} // namespace larkpost::reference
