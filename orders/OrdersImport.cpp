#include "orders/OrdersImport.h"

#include "calendar/WrittenDate.h"
#include "orders/ImportRows.h"
#include "orders/OrdersDatabase.h"
#include "orders/RowValues.h"
#include "orders/SqlDialect.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace larkpost::orders {
namespace {

// The SQLite file's foreign keys are checked again when this ends (the
// setting is the connection's, and cannot change inside a transaction). The
// shared store keeps no such references of its orders, for the same reason.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(const QSqlDatabase& connection)
        : connection_(connection)
        , sqlite_(dialectOf(connection) == SqlDialect::Sqlite)
    {
        if (sqlite_)
            QSqlQuery(connection_).exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }
    ~ForeignKeysOff()
    {
        if (sqlite_)
            QSqlQuery(connection_).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    QSqlDatabase connection_;
    bool sqlite_;
};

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
    // The rows refer only to the header set and the import kept just before
    // them: checking the references row by row would cost every row.
    const ForeignKeysOff unchecked(database.connection());
    Result<ImportedOrders> imported = database.inWriteTransaction([&]() -> Result<ImportedOrders> {
        ImportedOrders counts;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString importedAt = storedTime(now);
        const QString importDay = now.toLocalTime().date().toString(Qt::ISODate);
        {
            // The orders added get the ids after the last one there: the
            // write lock is held until the end.
            QSqlQuery record(database.connection());
            // (On the shared store, where imports run side by side, the
            // range may hold other imports' orders too: every look-up by the
            // range also asks for the import's id.)
            record.prepare(QStringLiteral(
                "INSERT INTO imports (file_name, imported_at, first_order_id)"
                " VALUES (COALESCE(?, ''), ?, (SELECT COALESCE(MAX(id), 0) + 1 FROM orders)) RETURNING id"));
            record.addBindValue(QFileInfo(path).fileName());
            record.addBindValue(importedAt);
            if (!record.exec() || !record.next())
                return Failure{queryProblem(record)};
            counts.importId = record.value(0).toLongLong();
        }

        ImportTarget target{.importId = counts.importId, .importedAt = importedAt, .mappedFields = {}};
        for (int field = 1; field <= FieldCount; ++field)
            if (!mapping.headers[field].isEmpty())
                target.mappedFields.push_back(field);
        const std::unique_ptr<ImportRows> rows = importRowsInto(database.connection(), target);
        ColumnPlan plan;
        QString failure;
        QString json;   // reused from row to row
        ListedAmounts amounts;
        // The 落札日 as stored (ISO), or empty when the text is no date.
        ReadOnce<QString> storedDay([](const QString& text) {
            const std::optional<QDate> day = readWrittenDate(text);
            return day ? day->toString(Qt::ISODate) : QString();
        });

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
            if (const Result<void> started = rows->start(*id); !started) {
                failure = started.error();
                return false;
            }
            plan = planColumns(mapping, headers);
            return true;
        };
        sink.row = [&](qsizetype line, const QStringList& values) {
            bool fellBack = false;
            QString auctionDay = importDay;
            if (plan.dateColumn >= 0) {
                const QString day = storedDay(dateOfRow(plan, values));
                fellBack = day.isEmpty();
                if (!fellBack)
                    auctionDay = day;
            }
            const FieldTexts fields = listedFieldsOfRow(plan, values, amounts);
            writeRowJson(values, json);
            const QString identifier = orderIdentifier(plan, values);
            if (const Result<void> added = rows->add({.identifier = identifier,
                                                      .rowJson = json,
                                                      .auctionDay = auctionDay,
                                                      .dateFellBack = fellBack,
                                                      .fields = fields});
                !added) {
                failure = QStringLiteral("行 %1: %2").arg(line).arg(added.error());
                return false;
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
        if (const Result<void> finished = rows->finish(counts); !finished)
            return Failure{finished.error()};
        QSqlQuery added(database.connection());
        added.prepare(QStringLiteral(
            "UPDATE imports SET added = ?, last_order_id = (SELECT MAX(id) FROM orders) WHERE id = ?"));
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
