/*
 * Finds the empty fields whose placeholders a reply still holds, and words their numbers as one
 * line for the question.
 */
#include "orders/window/UnfilledPlaceholders.h"

#include <QStringList>

namespace larkpost::orders {

QList<int> unfilledFields(const QString& reply, const FieldTexts& values)
{
    QList<int> fields;
    // Fields count from 1, so slot 0 of the texts is not read.
    for (int index = 1; index <= FieldCount; ++index)
        if (values[index].isEmpty() && reply.contains(placeholder(index)))
            fields << index;
    return fields;
}

QString unfilledFieldList(const QList<int>& fields, const FieldTitles& titles)
{
    QStringList named;
    for (const int index : fields)
        named << QStringLiteral("%1（%2）").arg(placeholder(index), titles[index]);
    return named.join(QStringLiteral("、"));
}

} // namespace larkpost::orders
