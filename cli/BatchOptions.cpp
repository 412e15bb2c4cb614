#include "BatchOptions.h"

#include "ReplySheet.h"

namespace larkpost::cli {

Result<std::pair<int, QString>> parseFieldMap(const QString& text)
{
    const Failure notAFieldMap{QStringLiteral("--map takes cwNN=HEADER, not \"%1\".").arg(text)};
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return notAFieldMap;
    const QString field = text.left(equals);
    const QString header = text.mid(equals + 1);
    if (!field.startsWith(QStringLiteral("cw")) || header.isEmpty())
        return notAFieldMap;
    bool isNumber = false;
    const int index = field.mid(2).toInt(&isNumber);
    if (!isNumber || field.size() > 4 || index < 1 || index > FieldCount)
        return notAFieldMap;
    return std::pair{index, header};
}

} // namespace larkpost::cli
