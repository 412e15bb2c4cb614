/*
 * Parses one --map argument by splitting it into a field number and a header, with a single
 * message for every way it can be wrong.
 */
#include "cli/BatchOptions.h"

#include <algorithm>

#include "reply/ReplySheet.h"

namespace larkpost::cli {

Result<std::pair<int, QString>> parseFieldMap(const QString& text)
{
    const Failure notAFieldMap{QStringLiteral("--map takes cwNN=HEADER, not \"%1\".").arg(text)};
    // The split is at the first equals sign, so a header may contain more: "cw03=A=B" gives field
    // 3 and "A=B".
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return notAFieldMap;
    const QString field = text.left(equals);
    const QString header = text.mid(equals + 1);
    // "cw" and one or two digits; toInt alone would take a sign or spaces.
    const QStringView number = QStringView(field).mid(2);
    const bool digitsOnly = std::all_of(number.begin(), number.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    // At most two digits also means that toInt cannot overflow; "cw00" passes here and is stopped
    // by the range check.
    if (!field.startsWith(QStringLiteral("cw")) || number.isEmpty() || number.size() > 2 || !digitsOnly
        || header.isEmpty())
        return notAFieldMap;
    const int index = number.toInt();
    if (index < 1 || index > FieldCount)
        return notAFieldMap;
    return std::pair{index, header};
}

} // namespace larkpost::cli
