#include "saleslist/ListedAmount.h"

#include <QRegularExpression>

namespace larkpost::orders {

QString listedAmount(const QString& text)
{
    // A yen sign before or 円 after (not both needed), digits grouped by
    // commas in threes or not grouped at all, an optional fraction.
    static const QRegularExpression listed(QStringLiteral(
        R"(^[\s\x{3000}]*(-?)[\s\x{3000}]*[¥￥]?[\s\x{3000}]*(-?)(\d{1,3}(?:,\d{3})+|\d+)(\.\d+)?)"
        R"([\s\x{3000}]*円?[\s\x{3000}]*$)"));
    const QRegularExpressionMatch match = listed.match(text);
    if (!match.hasMatch() || (match.capturedLength(1) > 0 && match.capturedLength(2) > 0))
        return text;
    QString digits = match.captured(3);
    digits.remove(QLatin1Char(','));
    return match.captured(1) + match.captured(2) + digits + match.captured(4);
}

} // namespace larkpost::orders
