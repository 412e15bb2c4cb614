#pragma once
// The orders, the mappings, the stages and the record of replies, kept in an
// SQLite file in the user's data folder. Every change runs in a transaction
// with bound parameters. A file that cannot be used (a folder, read-only,
// damaged, locked, made by a newer Larkpost) leaves the orders unavailable
// with a message, and is never written.

#include "common/Result.h"
#include "orders/DayList.h"
#include "orders/SqlDialect.h"
#include "orders/Stage.h"
#include "saleslist/FieldMapping.h"
#include "settings/OrdersStoreSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace larkpost::orders {

struct StoredOrder {
    qint64 id = 0;
    QString identifier;
    FieldTexts fields;      // the mapped values, with the note in its field
    QString note;
    std::optional<qint64> stageId;
    QDate auctionDate;      // 落札日
    QStringList headers;    // the sales list's headers
    QStringList rowValues;  // the whole row, in the order of `headers`
    qint64 importId = 0;    // 0: kept from before imports were recorded, or unknown
    std::optional<QDateTime> stageReachedAt;   // UTC: the first reply of the stage reached
    std::optional<QDateTime> cancelledAt;      // UTC
    QString cancelReason;
    qint64 version = 0;     // grows with every change of stage or cancellation
};

// One import of a sales list.
struct ImportRecord {
    qint64 id = 0;
    QString fileName;
    QDateTime importedAt;   // UTC
    qint64 added = 0;       // orders it added
    qint64 remaining = 0;   // of those, still kept
    qint64 replied = 0;     // of those, with a recorded reply: the import cannot be undone
};

// What recording a reply did to its order.
struct RecordedReply {
    bool changedMeanwhile = false;   // another program had moved the order: its stage was left
    bool alreadyRecorded = false;    // a reply of that key was recorded before: nothing was added
    std::optional<qint64> stageId;   // the order's stage now
    qint64 version = 0;              // the order's version now
};

// Someone working on an order of the shared store.
struct Claim {
    QString staff;
    QDateTime since;   // UTC
};

struct ReplyRecord {
    QString stageName;
    QDateTime sentAt;       // UTC
    QString reply;
};

// The stages a new orders file starts with.
QStringList defaultStageNames();   // 落札お礼, 入金確認, 発送連絡, 受取お礼

class OrdersDatabase {
public:
    // The file's schema; the shared store's is ahead of it with what only the
    // shared store keeps.
    static constexpr int SchemaVersion = 2;
    static constexpr int SharedSchemaVersion = 4;
    // The schema this store is kept at.
    int schemaVersion() const { return sharedAddress_ ? SharedSchemaVersion : SchemaVersion; }

    // AppDataLocation/orders.sqlite
    static QString defaultPath();

    // A write waits up to `busyTimeoutMs` for another program's write to end
    // (-1: ten seconds).
    explicit OrdersDatabase(const QString& path, int busyTimeoutMs = -1);
    // The shared store on a PostgreSQL server; `password` empty: libpq's own
    // sources (~/.pgpass, PGPASSWORD, the service file). The password is kept
    // in memory only, to connect again.
    explicit OrdersDatabase(const SharedStoreAddress& address, const QString& password = {});
    ~OrdersDatabase();
    OrdersDatabase(const OrdersDatabase&) = delete;
    OrdersDatabase& operator=(const OrdersDatabase&) = delete;

    bool isAvailable() const { return problem_.isEmpty(); }
    // Why the orders are unavailable, for the user.
    const QString& problem() const { return problem_; }
    // The file is unavailable because it is damaged (or no orders file at all).
    bool isDamaged() const { return damaged_; }
    // The file's path, or the shared store as the user reads it.
    const QString& path() const { return path_; }
    bool isShared() const { return sharedAddress_.has_value(); }
    // The shared store's server; none for the file.
    const std::optional<SharedStoreAddress>& sharedAddress() const { return sharedAddress_; }
    QSqlDatabase connection() const;
    // On the shared store: `changed` runs, in `context`'s thread, whenever
    // another program committed a change (within moments: the server tells).
    // False for the file, or when the server does not listen.
    bool watchChangesByOthers(QObject* context, const std::function<void()>& changed);

    // The reads give nothing (not a failure) while the orders are
    // unavailable: problem() already says why. A query that fails says why.
    Result<std::vector<Stage>> stages() const;
    // Gives the new stage's id.
    Result<qint64> addStage(const QString& name, const QString& templatePath);
    Result<void> renameStage(qint64 id, const QString& name);
    Result<void> setStageTemplate(qint64 id, const QString& templatePath);
    // The orders at that stage keep their record; they show no stage.
    Result<void> removeStage(qint64 id);
    // None: the stage has no deadline. Days outside 0..365 are refused.
    Result<void> setStageDeadline(qint64 id, std::optional<Deadline> deadline);

    // None kept for these headers: nullopt.
    Result<std::optional<FieldMapping>> storedMapping(const QStringList& headers) const;
    // Inside a transaction of the caller: keeps the mapping for these headers
    // and gives the id of the header set.
    Result<qint64> keepMapping(const QStringList& headers, const FieldMapping& mapping);

    // No such order: nullopt.
    Result<std::optional<StoredOrder>> order(qint64 id) const;
    Result<qint64> orderCount() const;
    Result<void> setNote(qint64 orderId, const QString& note);

    // Keeps the reply sent for the order and moves the order to the stage;
    // the first reply of a new stage marks the day the stage was reached.
    Result<void> recordReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                             const QDateTime& sentAt);
    // The same, for an order read at `seenVersion`: when another program
    // moved or cancelled it since, the reply is kept all the same and the
    // stage is left where the other program put it. On the shared store a
    // reply given a `replyKey` is recorded once: sent again under the same
    // key (its first answer lost on the way), it adds nothing.
    Result<RecordedReply> recordReplySeen(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                                          const QDateTime& sentAt, qint64 seenVersion, const QString& replyKey = {});
    // Oldest first.
    Result<std::vector<ReplyRecord>> replies(qint64 orderId) const;

    // How long selecting an order marks it as someone's.
    static constexpr int ClaimMinutes = 10;
    // On the shared store, `staff` works on the order from `at` on (nothing
    // for the file).
    Result<void> claimOrder(qint64 orderId, const QString& staff, const QDateTime& at);
    // Someone other than `staff` who took the order in the ClaimMinutes
    // before `now`; none for the file.
    Result<std::optional<Claim>> claimByOthers(qint64 orderId, const QString& staff, const QDateTime& now) const;
    // Each stage's name -> the local day its reply was first recorded.
    Result<QMap<QString, QDate>> stageDays(qint64 orderId) const;

    // The order leaves the day's list; its record keeps the reason.
    Result<void> cancelOrder(qint64 orderId, const QString& reason, const QDateTime& at);
    // The orders and their replies.
    Result<void> deleteOrders(const std::vector<qint64>& orderIds);

    // Newest first.
    Result<std::vector<ImportRecord>> imports() const;
    // Removes the orders the import added; refused while any of them has a
    // recorded reply.
    Result<void> undoImport(qint64 importId);

    // Every order's progress, for the day's list, in one query (by id).
    Result<std::vector<OrderProgress>> orderProgress() const;
    // That query, for measuring it against a plain model over it.
    static QString orderProgressQuery();

    // Where a version-1 file is copied before it is upgraded (never over an
    // existing copy: a number is added).
    static QString upgradeBackupPath(const QString& path, int fromVersion);

    // Where a damaged file is kept when it is set aside: its name with
    // ".damaged-" and the day, and a number when that name is taken.
    QString damagedFileAsidePath(const QDate& today) const;
    // A damaged file, with its -wal and -shm companions, is renamed to
    // damagedFileAsidePath() (never deleted) and a new file is started in its
    // place. Gives the name the damaged file now has.
    Result<QString> setDamagedFileAside(const QDate& today);

    // BEGIN IMMEDIATE ... COMMIT: the write lock is taken at the start, so two
    // programs writing at once wait for each other instead of failing later.
    class WriteTransaction {
    public:
        explicit WriteTransaction(OrdersDatabase& database);
        ~WriteTransaction();
        // The write lock was taken, or why not.
        const Result<void>& started() const { return started_; }
        // Once, after a start; what is not committed is rolled back at the end.
        Result<void> commit();

    private:
        OrdersDatabase& database_;
        Result<void> started_;
        bool done_ = false;
    };

    // The shared store's connection was lost (the server went away): opened
    // again. False when it was not lost, or cannot be opened. A write does it
    // by itself; a reader calls reconnectForReading() first, which after an
    // attempt that kept it waiting (a server that does not answer) lets a
    // while pass before the next.
    bool reconnectIfLost();
    bool reconnectForReading();

    // A write transaction is open on the connection: an import or a copy
    // whose progress dialog lets timers run meanwhile. Nothing else may use
    // the connection until it ends.
    bool isWriting() const { return writing_; }

    // Runs `work` (giving a Result) in a write transaction: committed when it
    // succeeds, rolled back when it fails or the transaction cannot start or
    // commit.
    template <typename Work>
    auto inWriteTransaction(Work&& work) -> decltype(work());

private:
    void open();
    Result<RecordedReply> keepReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                                    const QDateTime& sentAt, std::optional<qint64> seenVersion,
                                    const QString& replyKey);
    void openShared();
    // Brings a shared store of an older schema up to this one's.
    Result<void> upgradeSharedStore(int fromVersion);
    // Refuses a newer schema, makes the tables in an empty store.
    void prepareSchema();
    void closeConnection();
    // The statement prepared on this connection, kept for the next use: on
    // the shared store each prepare and each release of a statement costs a
    // round trip to the server. Gone with the connection.
    Result<QSqlQuery*> keptQuery(const QString& statement);
    void dropKeptQueries() { keptQueries_.clear(); }
    // The file reads whole; otherwise it is marked unavailable, and untouched.
    bool checkIntact();
    Result<void> createSchema();
    // Upgrades a file of an older schema in place, after a copy is kept.
    Result<void> upgradeSchema(int fromVersion);
    void markUnavailable(const QString& reason);
    void markDamaged();

    QString path_;
    QString connectionName_;
    QString problem_;
    bool damaged_ = false;
    int busyTimeoutMs_;
    std::optional<SharedStoreAddress> sharedAddress_;
    QString password_;
    bool watchingOthers_ = false;
    bool writing_ = false;   // a WriteTransaction is open
    QElapsedTimer slowReconnect_;   // since a reader's attempt that kept it waiting
    std::map<QString, QSqlQuery> keptQueries_;
};

// The time a reply is recorded with: UTC, to the second.
QString storedTime(const QDateTime& time);

template <typename Work>
auto OrdersDatabase::inWriteTransaction(Work&& work) -> decltype(work())
{
    WriteTransaction transaction(*this);
    if (const Result<void>& started = transaction.started(); !started)
        return Failure{started.error()};
    auto result = work();
    if (!result)
        return result;
    if (const Result<void> committed = transaction.commit(); !committed)
        return Failure{committed.error()};
    return result;
}

} // namespace larkpost::orders
