/*
 * Two ways of writing an import's rows behind one interface, picked by the connection's SQL
 * dialect. start() sets up what the rows share, add() writes a row or counts it as known, and
 * finish() hands over the counts. The file variant leaves finding known orders to the INSERT's
 * conflict clause, while the shared one compares identifiers in memory before sending. Both keep a
 * reference to the target, which must outlive them.
 */
#include "orders/ImportRows.h"

#include "orders/OrdersImport.h"
#include "orders/PostgresCopy.h"
#include "orders/SqlDialect.h"
#include "orders/SqliteStatement.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace larkpost::orders {
namespace {

// ", cw01, cw03": the mapped fields' columns.
QString fieldColumns(const ImportTarget& target)
{
    // The leading comma lets the result follow a fixed column directly; without mapped fields it
    // is empty.
    QString columns;
    for (const int field : target.mappedFields)
        columns += QStringLiteral(", ") + fieldName(field);
    return columns;
}

// The SQLite file: one statement bound and run per row.
class FileRows final : public ImportRows {
public:
    // With fields 1 and 3 mapped, the statement gains two columns and ", ?, ?", which are
    // parameters 7 and 8.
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
        // The constructor cannot return a failure, so a statement that did not prepare is reported
        // here.
        if (const Result<void>& prepared = insert_.prepared(); !prepared)
            return prepared;
        // Bound once: add() does not bind these three again and counts on them lasting from run to
        // run.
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
        int parameter = FirstField;
        for (const int field : target_.mappedFields)
            insert_.bind(parameter++, row.fields[field]);
        const Result<int> written = insert_.run();
        if (!written)
            return Failure{written.error()};
        // Anything but one written row means the conflict clause passed the order over. A known
        // order keeps its own day, so its fallback is not counted.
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
    // SQLite numbers parameters from 1; the order must follow the INSERT's column list.
    enum Parameter { HeaderSet = 1, Identifier, ImportedAt, ImportId, RowValues, AuctionDate, FirstField };

    const ImportTarget& target_;
    SqliteStatement insert_;
    qsizetype added_ = 0;
    qsizetype known_ = 0;
    qsizetype dateFallbacks_ = 0;
};

// The shared store: the rows are streamed by COPY straight into the orders,
// in the list's order. Under the header set's lock the orders already kept
// are read first, and a row whose order is kept, or came earlier in the list,
// is known without being sent: COPY cannot leave a row out itself.
class SharedStoreRows final : public ImportRows {
public:
    SharedStoreRows(const QSqlDatabase& connection, const ImportTarget& target)
        : connection_(connection)
        , target_(target)
    {
    }

    Result<void> start(qint64 headerSetId) override
    {
        // Locked before reading: an order added by another import between the read and the COPY
        // would break the unique key and fail the whole COPY.
        if (const Result<void> locked = lockOrdersOf(connection_, headerSetId); !locked)
            return locked;
        if (const Result<void> read = readKeptIdentifiers(headerSetId); !read)
            return read;
        // The stream carries no column names, so add() must send its values in exactly this order.
        copy_.emplace(connection_, QStringLiteral("COPY orders (header_set_id, imported_at, import_id, identifier,"
                                                  " row_values, auction_date%1) FROM STDIN (FORMAT binary)")
                                       .arg(fieldColumns(target_)));
        headerSetId_ = headerSetId;
        return copy_->started();
    }

    Result<void> add(const ImportedRow& row) override
    {
        // The set does not grow for an identifier it holds. With A kept and a list of A, C, C,
        // only the first C is sent: added 1, known 2.
        const qsizetype before = seen_.size();
        seen_.insert(row.identifier.toString());
        if (seen_.size() == before) {
            known_ += 1;
            return {};
        }
        // The ids are the tables' INTEGER columns.
        copy_->add(static_cast<qint32>(headerSetId_));
        bool whole = copy_->add(target_.importedAt);
        copy_->add(static_cast<qint32>(target_.importId));
        // The && stops at the first refused text and leaves the row incomplete in the stream, so
        // the failure has to end the import.
        whole = whole && copy_->add(row.identifier) && copy_->add(row.rowJson) && copy_->add(row.auctionDay);
        for (const int field : target_.mappedFields)
            whole = whole && copy_->add(row.fields[field]);
        if (!whole)
            return Failure{QStringLiteral("NUL 文字 (0x00) を含む値は共有データベースに保存できません。")};
        added_ += 1;
        dateFallbacks_ += row.dateFellBack ? 1 : 0;
        return copy_->endRow();
    }

    Result<void> finish(ImportedOrders& counts) override
    {
        const Result<void> copied = copy_->finish();
        // Let go before the result is checked, so the copy is gone after a failure too; `counts`
        // is then left as it was.
        copy_.reset();
        if (!copied)
            return copied;
        counts.added = added_;
        counts.known = known_;
        counts.dateFallbacks = dateFallbacks_;
        return {};
    }

private:
    // Gone before the copy starts: the driver reads what is left on the
    // connection when a query goes.
    Result<void> readKeptIdentifiers(qint64 headerSetId)
    {
        QSqlQuery kept(connection_);
        kept.setForwardOnly(true);
        kept.prepare(QStringLiteral("SELECT identifier FROM orders WHERE header_set_id = ?"));
        kept.addBindValue(headerSetId);
        if (!kept.exec())
            return Failure{queryProblem(kept)};
        while (kept.next())
            seen_.insert(kept.value(0).toString());
        // next() returns false on an error as well as at the end. A list cut short would let kept
        // orders through to the COPY, which would fail on them.
        if (kept.lastError().isValid())
            return Failure{queryProblem(kept)};
        return {};
    }

    // A QSqlDatabase is a handle, so this copy uses the same connection and the transaction open
    // on it.
    QSqlDatabase connection_;
    const ImportTarget& target_;
    qint64 headerSetId_ = 0;
    std::optional<PostgresCopy> copy_;
    QSet<QString> seen_;   // the identifiers kept before, and those sent
    qsizetype added_ = 0;
    qsizetype dateFallbacks_ = 0;
    qsizetype known_ = 0;
};

} // namespace

std::unique_ptr<ImportRows> importRowsInto(const QSqlDatabase& connection, const ImportTarget& target)
{
    if (dialectOf(connection) == SqlDialect::Postgres)
        return std::make_unique<SharedStoreRows>(connection, target);
    return std::make_unique<FileRows>(connection, target);
}

} // namespace larkpost::orders
