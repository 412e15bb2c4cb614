#include "orders/OrdersImport.h"

#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlError>

namespace larkpost::orders {

Result<ImportedOrders, ImportProblem> importSalesList(OrdersDatabase& database, const QString& path,
                                                      const FieldMapping& mapping,
                                                      const std::function<bool(qint64, qint64)>& progress)
{
    // A cancelled import is rolled back like a failed one; the flag tells the
    // caller which of the two it was.
    bool cancelled = false;
    // The transaction's own failures are the orders file's.
    std::optional<SalesListProblem> listProblem;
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
                listProblem = SalesListProblem{.code = SalesListProblem::Code::MissingColumn, .text = missing};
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
                failure = QStringLiteral("行 %1: %2").arg(line).arg(queryProblem(insert));
                return false;
            }
            (insert.numRowsAffected() == 1 ? counts.added : counts.known) += 1;
            return true;
        };
        sink.progress = progress;

        const SalesListResult<SalesListRead> read = readSalesListFile(path, sink);
        if (!read) {
            listProblem = read.failure();
            return Failure{};
        }
        switch (read->end) {
        case SalesListRead::End::Cancelled:
            cancelled = true;
            return Failure{};
        case SalesListRead::End::Stopped:
            return Failure{failure};
        case SalesListRead::End::Done:
            break;
        }
        if (read->rows == 0) {
            listProblem = SalesListProblem{.code = SalesListProblem::Code::NoRows};
            return Failure{};
        }
        return counts;
    });
    if (cancelled)
        return ImportedOrders{true};
    if (listProblem)
        return ImportProblem{*listProblem};
    if (!imported)
        return ImportProblem{Failure{imported.error()}};
    return *imported;
}

} // namespace larkpost::orders
