#include "OrdersImport.h"

#include "OrdersDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlError>

namespace larkpost::orders {

ImportOutcome importSalesList(OrdersDatabase& database, const QString& path, const FieldMapping& mapping,
                              const std::function<bool(qint64, qint64)>& progress)
{
    ImportOutcome outcome;
    OrdersDatabase::WriteTransaction transaction(database);
    if (!transaction.started()) {
        outcome.error = transaction.error();
        return outcome;
    }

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
        const std::optional<qint64> id = database.keepMapping(headers, mapping, &failure);
        if (!id)
            return false;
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
        (insert.numRowsAffected() == 1 ? outcome.added : outcome.known) += 1;
        return true;
    };
    sink.progress = progress;

    const SalesListOutcome read = readSalesListFile(path, sink);
    switch (read.status) {
    case SalesListOutcome::Status::Cancelled:
        outcome.status = ImportOutcome::Status::Cancelled;
        return outcome;
    case SalesListOutcome::Status::Failed:
        outcome.error = describeFailure(read);
        return outcome;
    case SalesListOutcome::Status::Stopped:
        outcome.error = failure;
        return outcome;
    case SalesListOutcome::Status::Done:
        break;
    }
    if (read.rows == 0) {
        outcome.error = QStringLiteral("the file holds a header but no orders");
        return outcome;
    }
    if (!transaction.commit()) {
        outcome.error = transaction.error();
        return outcome;
    }
    outcome.status = ImportOutcome::Status::Imported;
    return outcome;
}

} // namespace larkpost::orders
