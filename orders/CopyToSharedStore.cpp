/*
 * Reads five tables of the PC's file into memory, then writes them to the shared store in one
 * transaction. The two databases number their rows independently, so the work hangs on id maps:
 * stages and header sets go first and give file id to shared id, orders are inserted through those
 * maps and give a third, and replies follow that one. The orders carry the id of an import record
 * opened before them and completed or removed at the end.
 */
#include "orders/CopyToSharedStore.h"

#include "orders/OrdersDatabase.h"
#include "orders/SqlDialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace larkpost::orders {
namespace {

// The columns copied as they are; the ids that point elsewhere are mapped.
const QStringList StageColumns = {"position", "name", "template_path", "deadline_days", "deadline_business",
                                  "deadline_from"};
const QStringList HeaderSetColumns = {"headers", "id_header", "note_field", "date_header"};
// The list builds the SELECT, the INSERT and its placeholders alike, so a name added here is
// copied without further changes but must be a column in both databases.
const QStringList OrderColumns = {"identifier", "cw01", "cw02", "cw03", "cw04", "cw05", "cw06", "cw07",
                                  "cw08", "cw09", "cw10", "note", "last_reply_at", "imported_at", "row_values",
                                  "auction_date", "stage_reached_at", "cancelled_at", "cancel_reason", "version"};
const QStringList ReplyColumns = {"stage_name", "sent_at", "reply"};

Result<void> failed(const QSqlQuery& query)
{
    return Failure{queryProblem(query)};
}

QString places(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u", ");
}

// The rows of a table of the file, with their ids.
Result<std::vector<QVariantList>> readAll(const OrdersDatabase& from, const QString& table, const QStringList& columns)
{
    QSqlQuery query(from.connection());
    query.setForwardOnly(true);
    // Only the names above go into the statement.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(u", "), table)))
        return Failure{queryProblem(query)};
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < columns.size(); ++column)
            row << query.value(column);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Keeps the rows by a unique column (ON CONFLICT DO NOTHING) and maps each
// file id to the shared store's id of the row with that key.
Result<QHash<qint64, qint64>> keepByKey(OrdersDatabase& to, const std::vector<QVariantList>& rows,
                                        const QString& table, const QStringList& columns, const QString& key)
{
    // Example: the file's stage 3 has a name the shared store keeps under id 8. The insert does
    // nothing, the lookup finds 8 and the map gets 3 -> 8; the shared row keeps its own deadline.
    QHash<qint64, qint64> ids;
    QSqlQuery insert(to.connection());
    // Only a clash on the key column is passed over; breaking another constraint still fails the
    // copy.
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                       .arg(table, columns.join(u", "), places(columns.size()), key));
    QSqlQuery find(to.connection());
    find.prepare(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(table, key));
    // The id stands in front, so a column sits one place later in the row than in the list: "name"
    // has index 1 in StageColumns and is row[2].
    const qsizetype keyColumn = columns.indexOf(key) + 1;
    for (const QVariantList& row : rows) {
        for (qsizetype column = 1; column < row.size(); ++column)
            insert.addBindValue(row[column]);
        if (!insert.exec())
            return Failure{queryProblem(insert)};
        // Looked up rather than taken from the insert, which has no id to give when it did
        // nothing.
        find.addBindValue(row[keyColumn]);
        if (!find.exec() || !find.next())
            return Failure{queryProblem(find)};
        ids.insert(row[0].toLongLong(), find.value(0).toLongLong());
    }
    return ids;
}

} // namespace

Result<CopiedOrders> copyToSharedStore(const OrdersDatabase& from, OrdersDatabase& to,
                                       const std::function<bool(qint64, qint64)>& progress)
{
    if (!from.isAvailable())
        return Failure{from.problem()};
    const auto stages = readAll(from, QStringLiteral("stages"), QStringList{"id"} + StageColumns);
    const auto headerSets = readAll(from, QStringLiteral("header_sets"), QStringList{"id"} + HeaderSetColumns);
    // The alias makes readAll's ORDER BY id sort by the header set, and row[0] is then the file's
    // header set id.
    const auto mappings = readAll(from, QStringLiteral("field_mappings"),
                                  {"header_set_id AS id", "field", "header"});
    const auto orders =
        readAll(from, QStringLiteral("orders"), QStringList{"id", "header_set_id", "stage_id"} + OrderColumns);
    const auto replies =
        readAll(from, QStringLiteral("replies"), QStringList{"id", "order_id", "stage_id"} + ReplyColumns);
    // Checked before the transaction opens, so a failed read of the file leaves the shared store
    // untouched and unlocked.
    for (const auto* read : {&stages, &headerSets, &mappings, &orders, &replies})
        if (!*read)
            return Failure{read->error()};

    // A Failure returned in here undoes all that was written, so the steps need no cleanup of
    // their own.
    return to.inWriteTransaction([&]() -> Result<CopiedOrders> {
        CopiedOrders copied;
        const auto stageIds = keepByKey(to, *stages, QStringLiteral("stages"), StageColumns, QStringLiteral("name"));
        if (!stageIds)
            return Failure{stageIds.error()};
        const auto setIds =
            keepByKey(to, *headerSets, QStringLiteral("header_sets"), HeaderSetColumns, QStringLiteral("headers"));
        if (!setIds)
            return Failure{setIds.error()};
        // An import of a list of these headers on another PC waits, and
        // finds these orders kept.
        QList<qint64> lockedSets = setIds->values();
        std::sort(lockedSets.begin(), lockedSets.end());   // always in one order: no two copies wait on each other
        for (const qint64 setId : lockedSets)
            if (const Result<void> locked = lockOrdersOf(to.connection(), setId); !locked)
                return Failure{locked.error()};
        QSqlQuery mapping(to.connection());
        // A field the shared store has mapped already for these headers keeps its mapping; only
        // missing ones are filled in.
        mapping.prepare(QStringLiteral("INSERT INTO field_mappings (header_set_id, field, header) VALUES (?, ?, ?)"
                                       " ON CONFLICT (header_set_id, field) DO NOTHING"));
        for (const QVariantList& row : *mappings) {
            mapping.addBindValue(setIds->value(row[0].toLongLong()));
            mapping.addBindValue(row[1]);
            mapping.addBindValue(row[2]);
            if (!mapping.exec())
                return Failure{failed(mapping).error()};
        }

        // The copied orders come in as one import of their own.
        QSqlQuery record(to.connection());
        // first_order_id is taken before any order goes in: 41 when the highest id is 40, and 1
        // for an empty table.
        record.prepare(QStringLiteral("INSERT INTO imports (file_name, imported_at, first_order_id)"
                                      " VALUES (?, ?, (SELECT COALESCE(MAX(id), 0) + 1 FROM orders)) RETURNING id"));
        record.addBindValue(QStringLiteral("この PC の注文"));
        record.addBindValue(storedTime(QDateTime::currentDateTimeUtc()));
        if (!record.exec() || !record.next())
            return Failure{failed(record).error()};
        const qint64 importId = record.value(0).toLongLong();

        QSqlQuery insert(to.connection());
        // RETURNING yields a row only where an order was inserted, which is how the loop tells new
        // orders from known ones.
        insert.prepare(QStringLiteral("INSERT INTO orders (header_set_id, stage_id, import_id, %1) VALUES (?, ?, ?, %2)"
                                      " ON CONFLICT (header_set_id, identifier) DO NOTHING RETURNING id")
                           .arg(OrderColumns.join(u", "), places(OrderColumns.size())));
        QHash<qint64, qint64> added;   // file id -> shared id
        const qint64 total = static_cast<qint64>(orders->size());
        qint64 done = 0;
        for (const QVariantList& row : *orders) {
            insert.addBindValue(setIds->value(row[1].toLongLong()));
            // An order without a stage stays without one. Going through the map would give 0 here,
            // which is an id and not a null.
            insert.addBindValue(row[2].isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                                                : QVariant(stageIds->value(row[2].toLongLong())));
            insert.addBindValue(importId);
            // The ids in row[0] to row[2] are dealt with above; OrderColumns starts at row[3].
            for (qsizetype column = 3; column < row.size(); ++column)
                insert.addBindValue(row[column]);
            if (!insert.exec())
                return Failure{failed(insert).error()};
            if (insert.next())
                added.insert(row[0].toLongLong(), insert.value(0).toLongLong());
            else
                copied.known += 1;
            // Called after each row, known orders included: 5 orders report 1 of 5 up to 5 of 5.
            // Returning false on the last one still abandons the copy.
            if (progress && !progress(++done, total))
                return Failure{QStringLiteral("写しを止めました。共有データベースには何も加えていません。")};
        }
        copied.orders = added.size();

        QSqlQuery reply(to.connection());
        reply.prepare(QStringLiteral("INSERT INTO replies (order_id, stage_id, %1) VALUES (?, ?, %2)")
                          .arg(ReplyColumns.join(u", "), places(ReplyColumns.size())));
        for (const QVariantList& row : *replies) {
            // Only orders added in this run are in the map, so a run that adds no orders adds no
            // replies either.
            const auto order = added.constFind(row[1].toLongLong());
            if (order == added.constEnd())
                continue;   // an order the shared store had already keeps its own record
            reply.addBindValue(*order);
            reply.addBindValue(row[2].isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                                               : QVariant(stageIds->value(row[2].toLongLong())));
            for (qsizetype column = 3; column < row.size(); ++column)
                reply.addBindValue(row[column]);
            if (!reply.exec())
                return Failure{failed(reply).error()};
            copied.replies += 1;
        }

        QSqlQuery close(to.connection());
        // With nothing added, the record would stand for no orders and its first id would lie past
        // the last one, so it is removed.
        if (added.isEmpty()) {
            close.prepare(QStringLiteral("DELETE FROM imports WHERE id = ?"));
            close.addBindValue(importId);
        } else {
            close.prepare(QStringLiteral(
                "UPDATE imports SET added = ?, last_order_id = (SELECT MAX(id) FROM orders) WHERE id = ?"));
            close.addBindValue(copied.orders);
            close.addBindValue(importId);
        }
        if (!close.exec())
            return Failure{failed(close).error()};
        return copied;
    });
}

} // namespace larkpost::orders
