/*
 * Writes the rows of an import into the orders table in one of two ways, chosen by the
 * connection's SQL dialect. The caller runs start, then add per row, then finish, and reads the
 * counts only after finish succeeds. On SQLite an order is in the table when add returns, and
 * finish just hands over the tallies. On PostgreSQL add only streams to a temporary table, and the
 * orders appear in finish. Both rely on the conflict over header set and identifier to tell new
 * orders from known ones.
 */
#include "orders/ImportRows.h"

#include "orders/OrdersImport.h"
#include "orders/PostgresCopy.h"
#include "orders/SqlDialect.h"
#include "orders/SqliteStatement.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace larkpost::orders {
namespace {

// ", cw01, cw03": the mapped fields' columns, each followed by `type`.
QString fieldColumns(const ImportTarget& target, const QString& type = QString())
{
    // With " TEXT" as `type` the same fields give ", cw01 TEXT, cw03 TEXT". The leading comma lets
    // the result follow a fixed column list, and with no mapped field it is empty and the
    // statement still holds.
    QString columns;
    for (const int field : target.mappedFields)
        columns += QStringLiteral(", ") + fieldName(field) + type;
    return columns;
}

// The SQLite file: one statement bound and run per row.
class FileRows final : public ImportRows {
public:
    FileRows(const QSqlDatabase& connection, const ImportTarget& target)
        : target_(target)
        , insert_(connection, QStringLiteral("INSERT INTO orders (header_set_id, identifier, imported_at, import_id,"
                                             " row_values, auction_date%1) VALUES (?, ?, ?, ?, ?, ?%2)"
                                             " ON CONFLICT (header_set_id, identifier) DO NOTHING")
                                  .arg(fieldColumns(target), QStringLiteral(", ?").repeated(
                                                                 static_cast<qsizetype>(target.mappedFields.size()))))
    {
    }

    Result<void> start(qint64 headerSetId) override
    {
        // The statement was prepared in the constructor, which cannot return a failure, so it is
        // reported here.
        if (const Result<void>& prepared = insert_.prepared(); !prepared)
            return prepared;
        // These three are the same for every row and are bound once; add() sets only the other
        // parameters.
        insert_.bind(HeaderSet, headerSetId);
        insert_.bind(ImportedAt, target_.importedAt);
        insert_.bind(ImportId, target_.importId);
        return {};
    }

    Result<void> add(const ImportedRow& row) override
    {
        insert_.bind(Identifier, row.identifier);
        insert_.bind(RowValues, row.rowJson);
        insert_.bind(AuctionDate, row.auctionDay);
        // The fields follow in the order of mappedFields, the order in which fieldColumns named
        // their columns.
        int parameter = FirstField;
        for (const int field : target_.mappedFields)
            insert_.bind(parameter++, row.fields[field]);
        const Result<int> written = insert_.run();
        if (!written)
            return Failure{written.error()};
        // A conflict changes no row. That covers an order stored before and an identifier repeated
        // within the list, so both count as known.
        if (*written == 1) {
            added_ += 1;
            dateFallbacks_ += row.dateFellBack ? 1 : 0;
        } else {
            known_ += 1;
        }
        return {};
    }

    Result<void> finish(ImportedOrders& counts) override
    {
        counts.added = added_;
        counts.known = known_;
        counts.dateFallbacks = dateFallbacks_;
        return {};
    }

private:
    // SQLite numbers parameters from 1, and these names must keep the order of the columns in the
    // INSERT. Six fixed ones put the first mapped field at 7.
    enum Parameter { HeaderSet = 1, Identifier, ImportedAt, ImportId, RowValues, AuctionDate, FirstField };

    const ImportTarget& target_;
    SqliteStatement insert_;
    qsizetype added_ = 0;
    qsizetype known_ = 0;
    qsizetype dateFallbacks_ = 0;
};

// The shared store: the rows are copied into a table of the transaction's
// own, then added to the orders by one statement, in the list's order. A
// row whose order came earlier in the list is known without being sent.
class SharedStoreRows final : public ImportRows {
public:
    SharedStoreRows(const QSqlDatabase& connection, const ImportTarget& target)
        : connection_(connection)
        , target_(target)
    {
    }

    Result<void> start(qint64 headerSetId) override
    {
        headerSetId_ = headerSetId;
        {
            // Gone before the copy starts: the driver reads what is left on
            // the connection when a query goes.
            QSqlQuery table(connection_);
            // A temporary table is visible to this session only, and dropping it at commit leaves
            // the name free for the next import. It needs an open transaction, or it would be gone
            // right after this statement.
            if (!table.exec(QStringLiteral("CREATE TEMPORARY TABLE import_rows (position INTEGER, identifier TEXT,"
                                           " row_values TEXT, auction_date TEXT, date_fell_back BOOLEAN%1)"
                                           " ON COMMIT DROP")
                                .arg(fieldColumns(target_, QStringLiteral(" TEXT")))))
                return Failure{queryProblem(table)};
        }
        // add() must send its values in exactly this column order, because COPY matches them by
        // place.
        copy_.emplace(connection_, QStringLiteral("COPY import_rows (position, identifier, row_values, auction_date,"
                                                  " date_fell_back%1) FROM STDIN")
                                       .arg(fieldColumns(target_)));
        return copy_->started();
    }

    Result<void> add(const ImportedRow& row) override
    {
        // An insert that leaves the set's size unchanged means the identifier was seen before,
        // which tells in one step whether the row is a repeat.
        const qsizetype before = seen_.size();
        seen_.insert(row.identifier.toString());
        if (seen_.size() == before) {
            known_ += 1;
            return {};
        }
        // Positions count from 1 over the rows sent, without gaps for repeats, and finish() sorts
        // by them.
        copy_->add(qint64(++sent_));
        bool whole = copy_->add(row.identifier) && copy_->add(row.rowJson) && copy_->add(row.auctionDay);
        copy_->add(row.dateFellBack);
        fellBackSent_ += row.dateFellBack ? 1 : 0;
        // After a refused value no further field is sent, and the row is never ended: the import
        // fails here instead.
        for (const int field : target_.mappedFields)
            whole = whole && copy_->add(row.fields[field]);
        if (!whole)
            return Failure{QStringLiteral("NUL 文字 (0x00) を含む値は共有データベースに保存できません。")};
        return copy_->endRow();
    }

    Result<void> finish(ImportedOrders& counts) override
    {
        const Result<void> copied = copy_->finish();
        // The copy object goes before the next query so that the connection is free for ordinary
        // statements again.
        copy_.reset();
        if (!copied)
            return copied;
        const QString fields = fieldColumns(target_);
        QSqlQuery insert(connection_);
        // RETURNING lists only the orders really inserted, so a known order whose date fell back
        // is not counted. The join finds one row per new order because add() sends an identifier
        // once. The casts give the bound values their types, which a SELECT list does not take
        // from the columns being filled.
        insert.prepare(QStringLiteral(
            "WITH added AS (INSERT INTO orders (header_set_id, identifier, imported_at, import_id, row_values,"
            " auction_date%1) SELECT CAST(? AS BIGINT), identifier, CAST(? AS TEXT), CAST(? AS BIGINT), row_values,"
            " auction_date%1 FROM import_rows ORDER BY position"
            " ON CONFLICT (header_set_id, identifier) DO NOTHING RETURNING identifier)"
            " SELECT (SELECT COUNT(*) FROM added), %2")
                           .arg(fields, fellBackSent_ == 0 ? QStringLiteral("0")   // spares matching the rows again
                                                           : QStringLiteral("(SELECT COUNT(*) FROM added JOIN import_rows r"
                                                                            " USING (identifier) WHERE r.date_fell_back)")));
        insert.addBindValue(headerSetId_);
        insert.addBindValue(target_.importedAt);
        insert.addBindValue(target_.importId);
        if (!insert.exec() || !insert.next())
            return Failure{queryProblem(insert)};
        counts.added = insert.value(0).toLongLong();
        counts.dateFallbacks = insert.value(1).toLongLong();
        // Repeats within the list plus rows sent but not inserted. For ten rows with two repeats,
        // eight are sent; if five are new, 2 + 8 - 5 = 5 are known.
        counts.known = known_ + sent_ - counts.added;
        return {};
    }

private:
    QSqlDatabase connection_;
    const ImportTarget& target_;
    qint64 headerSetId_ = 0;
    std::optional<PostgresCopy> copy_;
    QSet<QString> seen_;   // the identifiers sent
    qsizetype sent_ = 0;
    qsizetype fellBackSent_ = 0;
    qsizetype known_ = 0;
};

} // namespace

// The object returned keeps a reference to `target`, so the caller must keep that alive and
// unchanged until the import is finished.
std::unique_ptr<ImportRows> importRowsInto(const QSqlDatabase& connection, const ImportTarget& target)
{
    if (dialectOf(connection) == SqlDialect::Postgres)
        return std::make_unique<SharedStoreRows>(connection, target);
    return std::make_unique<FileRows>(connection, target);
}

} // namespace larkpost::orders
