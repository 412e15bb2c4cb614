#include "BatchOptions.h"

#include "ReplySheet.h"

namespace larkpost::cli {

std::optional<std::pair<int, QString>> parseFieldMap(const QString& text)
{
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString field = text.left(equals);
    const QString header = text.mid(equals + 1);
    if (!field.startsWith(QStringLiteral("cw")) || header.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int index = field.mid(2).toInt(&isNumber);
    if (!isNumber || field.size() > 4 || index < 1 || index > FieldCount)
        return std::nullopt;
    return std::pair{index, header};
}

} // namespace larkpost::cli
