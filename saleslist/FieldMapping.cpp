/*
 * Connects the columns of a sales list to the order's fields. A mapping holds header names, so it
 * can serve each file with the same headers; planColumns() turns it into positions for one file,
 * and the row functions work from those alone. A mapped header the file lacks becomes -1 there,
 * just like an unmapped one, so missingHeader() must be asked first to tell the two apart.
 */
#include "saleslist/FieldMapping.h"

#include "saleslist/ListedAmount.h"

#include <QCryptographicHash>

namespace larkpost::orders {
namespace {

// 128 bits of SHA-256 over the values, each preceded by its length, so that
// no two different rows share the text that is digested.
QString rowDigest(const QStringList& values)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& value : values) {
        const QByteArray bytes = value.toUtf8();
        // The values "ab", "c" are digested as "2:ab1:c" and "a", "bc" as "1:a2:bc"; without the
        // lengths both would be "abc".
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().left(16).toHex());
}

} // namespace

QString defaultIdHeader()
{
    return QStringLiteral("注文番号");
}

QStringList auctionDateHeaders()
{
    return {QStringLiteral("落札日"), QStringLiteral("終了日時"), QStringLiteral("落札日時"), QStringLiteral("注文日")};
}

FieldMapping mappingByTitles(const QStringList& headers, const FieldTitles& titles)
{
    FieldMapping mapping;
    for (int field = 1; field <= FieldCount; ++field)
        if (headers.contains(titles[field]))
            mapping.headers[field] = titles[field];
    if (headers.contains(defaultIdHeader()))
        mapping.idHeader = defaultIdHeader();
    // The order of the names decides, not that of the columns: a list with 注文日 before 終了日時 still
    // takes 終了日時.
    for (const QString& header : auctionDateHeaders()) {
        if (headers.contains(header)) {
            mapping.dateHeader = header;
            break;
        }
    }
    return mapping;
}

QString missingHeader(const FieldMapping& mapping, const QStringList& headers)
{
    for (const QString& header : mapping.headers)
        if (!header.isEmpty() && !headers.contains(header))
            return header;
    for (const QString* header : {&mapping.idHeader, &mapping.dateHeader})
        if (!header->isEmpty() && !headers.contains(*header))
            return *header;
    return {};
}

ColumnPlan planColumns(const FieldMapping& mapping, const QStringList& headers)
{
    ColumnPlan plan;
    for (int field = 1; field <= FieldCount; ++field)
        plan.columns[field] = mapping.headers[field].isEmpty() ? -1 : headers.indexOf(mapping.headers[field]);
    plan.idColumn = mapping.idHeader.isEmpty() ? -1 : headers.indexOf(mapping.idHeader);
    plan.dateColumn = mapping.dateHeader.isEmpty() ? -1 : headers.indexOf(mapping.dateHeader);
    return plan;
}

FieldTexts fieldsOfRow(const ColumnPlan& plan, const QStringList& values)
{
    FieldTexts texts;
    for (int field = 1; field <= FieldCount; ++field) {
        const qsizetype column = plan.columns[field];
        // A row too short for the plan leaves the field empty.
        if (column >= 0 && column < values.size())
            texts[field] = values[column];
    }
    return texts;
}

ListedAmounts::ListedAmounts()
    : ReadOnce<QString>(listedAmount)
{
}

FieldTexts listedFieldsOfRow(const ColumnPlan& plan, const QStringList& values, ListedAmounts& amounts)
{
    FieldTexts texts = fieldsOfRow(plan, values);
    // "￥1,500" in field 3 becomes "1500", while the same text in field 6 stays as it is.
    for (int field = FirstAmountField; field <= LastAmountField; ++field)
        if (!texts[field].isEmpty())
            texts[field] = amounts(texts[field]);
    return texts;
}

FieldTexts listedFieldsOfRow(const ColumnPlan& plan, const QStringList& values)
{
    // What is remembered here lasts for one row; a caller with many rows gains by passing its own
    // ListedAmounts.
    ListedAmounts amounts;
    return listedFieldsOfRow(plan, values, amounts);
}

QString dateOfRow(const ColumnPlan& plan, const QStringList& values)
{
    if (plan.dateColumn >= 0 && plan.dateColumn < values.size())
        return values[plan.dateColumn];
    return {};
}

QString orderIdentifier(const ColumnPlan& plan, const QStringList& values)
{
    // An empty value must not name the order, or all rows without one would share an identifier.
    // Rows digested instead get the same identifier only when all their values agree.
    if (plan.idColumn >= 0 && plan.idColumn < values.size() && !values[plan.idColumn].isEmpty())
        return values[plan.idColumn];
    return rowDigest(values);
}

} // namespace larkpost::orders
