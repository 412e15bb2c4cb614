#include "OrdersImport.h"

#include "OrdersDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlError>

namespace larkpost::orders {

Result<ImportedOrders> importSalesList(OrdersDatabase& database, const QString& path, const FieldMapping& mapping,
                                       const std::function<bool(qint64, qint64)>& progress)
{
    // A cancelled import is rolled back like a failed one; the flag tells the
    // caller which of the two it was.
    bool cancelled = false;
    Result<ImportedOrders> imported = database.inWriteTransaction([&]() -> Result<ImportedOrders> {
        ImportedOrders counts;
        QSqlQuery insert(database.connection());
        QString columns;
        QString places;
        for (int field = 1; field <= FieldCount; ++field) {
            columns += QStringLiteral(", ") + fieldName(field);
            places += QStringLiteral(", COALESCE(?, '')");   // an empty value binds as NULL
        }
        insert.prepare(QStringLiteral("INSERT INTO orders (header_set_id, identifier, imported_at%1)"
                                      " VALUES (?, ?, ?%2) ON CONFLICT (header_set_id, identifier) DO NOTHING")
                           .arg(columns, places));
        const QString importedAt = storedTime(QDateTime::currentDateTimeUtc());
        ColumnPlan plan;
        qint64 headerSetId = 0;
        QString failure;

        SalesListSink sink;
        sink.header = [&](const QStringList& headers) {
            if (const QString missing = missingHeader(mapping, headers); !missing.isEmpty()) {
                failure = QStringLiteral("the file has no column headed \"%1\"").arg(missing);
                return false;
            }
            const Result<qint64> id = database.keepMapping(headers, mapping);
            if (!id) {
                failure = id.error();
                return false;
            }
            headerSetId = *id;
            plan = planColumns(mapping, headers);
            return true;
        };
        sink.row = [&](qsizetype line, const QStringList& values) {
            insert.addBindValue(headerSetId);
            insert.addBindValue(orderIdentifier(plan, values));
            insert.addBindValue(importedAt);
            for (const QString& text : fieldsOfRow(plan, values))
                insert.addBindValue(text);
            if (!insert.exec()) {
                failure = QStringLiteral("line %1: %2").arg(line).arg(insert.lastError().text());
                return false;
            }
            (insert.numRowsAffected() == 1 ? counts.added : counts.known) += 1;
            return true;
        };
        sink.progress = progress;

        const Result<SalesListRead> read = readSalesListFile(path, sink);
        if (!read)
            return Failure{read.error()};
        switch (read->end) {
        case SalesListRead::End::Cancelled:
            cancelled = true;
            return Failure{};
        case SalesListRead::End::Stopped:
            return Failure{failure};
        case SalesListRead::End::Done:
            break;
        }
        if (read->rows == 0)
            return Failure{QStringLiteral("the file holds a header but no orders")};
        return counts;
    });
    if (cancelled)
        return ImportedOrders{true};
    return imported;
}

} // namespace larkpost::orders
