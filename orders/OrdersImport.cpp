#include "orders/OrdersImport.h"

#include "calendar/WrittenDate.h"
#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

namespace larkpost::orders {
namespace {

QString rowJson(const QStringList& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

} // namespace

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
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString importedAt = storedTime(now);
        const QString importDay = now.toLocalTime().date().toString(Qt::ISODate);
        {
            QSqlQuery record(database.connection());
            record.prepare(QStringLiteral("INSERT INTO imports (file_name, imported_at) VALUES (COALESCE(?, ''), ?) RETURNING id"));
            record.addBindValue(QFileInfo(path).fileName());
            record.addBindValue(importedAt);
            if (!record.exec() || !record.next())
                return Failure{queryProblem(record)};
            counts.importId = record.value(0).toLongLong();
        }

        QSqlQuery insert(database.connection());
        QString columns;
        QString places;
        for (int field = 1; field <= FieldCount; ++field) {
            columns += QStringLiteral(", ") + fieldName(field);
            places += QStringLiteral(", COALESCE(?, '')");   // an empty value binds as NULL
        }
        insert.prepare(QStringLiteral("INSERT INTO orders (header_set_id, identifier, imported_at, import_id,"
                                      " row_values, auction_date%1)"
                                      " VALUES (?, ?, ?, ?, ?, ?%2) ON CONFLICT (header_set_id, identifier) DO NOTHING")
                           .arg(columns, places));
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
            bool fellBack = false;
            QString auctionDay = importDay;
            if (plan.dateColumn >= 0) {
                if (const std::optional<QDate> day = readWrittenDate(dateOfRow(plan, values)))
                    auctionDay = day->toString(Qt::ISODate);
                else
                    fellBack = true;
            }
            insert.addBindValue(headerSetId);
            insert.addBindValue(orderIdentifier(plan, values));
            insert.addBindValue(importedAt);
            insert.addBindValue(counts.importId);
            insert.addBindValue(rowJson(values));
            insert.addBindValue(auctionDay);
            for (const QString& text : listedFieldsOfRow(plan, values))
                insert.addBindValue(text);
            if (!insert.exec()) {
                failure = QStringLiteral("行 %1: %2").arg(line).arg(queryProblem(insert));
                return false;
            }
            if (insert.numRowsAffected() == 1) {
                counts.added += 1;
                counts.dateFallbacks += fellBack ? 1 : 0;
            } else {
                counts.known += 1;
            }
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
        QSqlQuery added(database.connection());
        added.prepare(QStringLiteral("UPDATE imports SET added = ? WHERE id = ?"));
        added.addBindValue(qint64(counts.added));
        added.addBindValue(counts.importId);
        if (!added.exec())
            return Failure{queryProblem(added)};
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
