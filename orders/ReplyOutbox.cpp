#include "orders/ReplyOutbox.h"

#include "orders/SharedStoreConnection.h"
#include "orders/SqlDialect.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <map>

namespace larkpost::orders {
namespace {

// The orders on this PC never read this table; a file without it is made
// no different by it.
const QString OutboxTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS reply_outbox ("
    " id INTEGER PRIMARY KEY,"
    " reply_key TEXT NOT NULL UNIQUE,"
    " shared_store TEXT NOT NULL,"
    " order_id INTEGER NOT NULL,"
    " stage_id INTEGER,"
    " reply TEXT NOT NULL,"
    " sent_at TEXT NOT NULL,"
    " seen_version INTEGER NOT NULL)");

Result<void> run(QSqlQuery& query)
{
    if (query.exec())
        return {};
    return Failure{queryProblem(query)};
}

QString keptNowhere(const QString& why)
{
    return QStringLiteral("共有データベースのサーバーとつながらず、返信をこの PC に残すこともできませんでした: %1").arg(why);
}

} // namespace

// The key is made once, here, and stays with the reply in the table and on each resend; a new key
// for a retry would make it look like another reply. The time becomes UTC: 09:00 at +09:00 is held
// as 00:00.
OutgoingReply outgoingReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                            const QDateTime& sentAt, qint64 seenVersion)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), orderId, stageId, reply, sentAt.toUTC(), seenVersion};
}

ReplyOutbox::ReplyOutbox(const QString& localPath, const QString& shared)
    : localPath_(localPath)
    , shared_(shared)
{
}

ReplyOutbox::~ReplyOutbox() = default;

OrdersDatabase* ReplyOutbox::file(bool create)
{
    if (file_)
        return file_.get();
    // Callers tell two kinds of nullptr apart by this text: empty means there is no file yet,
    // anything else is a failure. An old problem left here would turn the first into the second.
    problem_.clear();
    if (!create && !QFileInfo::exists(localPath_))
        return nullptr;   // nothing can wait in a file not made yet
    auto opened = std::make_unique<OrdersDatabase>(localPath_);
    if (!opened->isAvailable()) {
        problem_ = opened->problem();
        return nullptr;
    }
    // The table is made before file_ is set, so an open file_ implies that the table exists.
    const Result<void> made = opened->inWriteTransaction([&] {
        QSqlQuery table(opened->connection());
        table.prepare(OutboxTable);
        return run(table);
    });
    if (!made) {
        problem_ = made.error();
        return nullptr;
    }
    // Set last: after a failure file_ is still null and the next call tries again from the start.
    file_ = std::move(opened);
    return file_.get();
}

Result<void> ReplyOutbox::keep(const OutgoingReply& reply)
{
    OrdersDatabase* outbox = file(true);
    if (!outbox)
        return Failure{problem_};
    return outbox->inWriteTransaction([&] {
        QSqlQuery insert(outbox->connection());
        // The same reply kept twice stays once.
        insert.prepare(QStringLiteral("INSERT INTO reply_outbox (reply_key, shared_store, order_id, stage_id, reply,"
                                      " sent_at, seen_version) VALUES (?, ?, ?, ?, COALESCE(?, ''), ?, ?)"
                                      " ON CONFLICT (reply_key) DO NOTHING"));
        // Values bind by position, in the order of the column list above.
        insert.addBindValue(reply.key);
        insert.addBindValue(shared_);
        insert.addBindValue(reply.orderId);
        // No stage is bound as a typed NULL, which waiting() reads back as an empty optional.
        insert.addBindValue(reply.stageId ? QVariant(*reply.stageId) : QVariant(QMetaType(QMetaType::LongLong)));
        // A null QString binds as NULL; the statement's COALESCE makes it '' for the NOT NULL
        // column.
        insert.addBindValue(reply.reply);
        // waiting() parses this text with Qt::ISODate, so the stored form has to stay readable
        // that way.
        insert.addBindValue(storedTime(reply.sentAt));
        insert.addBindValue(reply.seenVersion);
        return run(insert);
    });
}

Result<std::vector<OutgoingReply>> ReplyOutbox::waiting()
{
    std::vector<OutgoingReply> found;
    OrdersDatabase* outbox = file(false);
    if (!outbox)
        return problem_.isEmpty() ? Result<std::vector<OutgoingReply>>(found) : Failure{problem_};
    QSqlQuery query(outbox->connection());
    // One file can hold replies for several shared stores, so only this one's are read. A new
    // row's id is above those present, which makes id order the order of keeping.
    query.prepare(QStringLiteral("SELECT reply_key, order_id, stage_id, reply, sent_at, seen_version"
                                 " FROM reply_outbox WHERE shared_store = ? ORDER BY id"));
    query.addBindValue(shared_);
    if (const Result<void> read = run(query); !read)
        return Failure{read.error()};
    while (query.next()) {
        OutgoingReply reply;
        reply.key = query.value(0).toString();
        reply.orderId = query.value(1).toLongLong();
        if (!query.value(2).isNull())
            reply.stageId = query.value(2).toLongLong();
        reply.reply = query.value(3).toString();
        reply.sentAt = QDateTime::fromString(query.value(4).toString(), Qt::ISODate);
        reply.seenVersion = query.value(5).toLongLong();
        found.push_back(std::move(reply));
    }
    return found;
}

// A failed read gives an empty set, the same as nothing waiting. Two replies for order 7 give one
// entry.
QSet<qint64> ReplyOutbox::waitingOrders()
{
    QSet<qint64> orders;
    if (const Result<std::vector<OutgoingReply>> replies = waiting(); replies)
        for (const OutgoingReply& reply : *replies)
            orders.insert(reply.orderId);
    return orders;
}

Result<void> ReplyOutbox::drop(const QString& key)
{
    return file_->inWriteTransaction([&] {
        QSqlQuery remove(file_->connection());
        remove.prepare(QStringLiteral("DELETE FROM reply_outbox WHERE reply_key = ?"));
        remove.addBindValue(key);
        return run(remove);
    });
}

Result<void> ReplyOutbox::sentOne(const OutgoingReply& reply, const RecordedReply& recorded)
{
    // The delete and the version change commit together. If only the delete were stored, the
    // order's later replies would still carry the version from before this one.
    return file_->inWriteTransaction([&]() -> Result<void> {
        QSqlQuery remove(file_->connection());
        remove.prepare(QStringLiteral("DELETE FROM reply_outbox WHERE reply_key = ?"));
        remove.addBindValue(reply.key);
        if (const Result<void> done = run(remove); !done)
            return done;
        // Somebody else changed the order too, so the later replies keep the version their writer
        // really saw.
        if (recorded.changedMeanwhile)
            return {};
        // The order's next waiting replies were written after this one, on
        // the order as it was before: they go on from where this one left it.
        QSqlQuery follow(file_->connection());
        // Only rows on exactly the version this reply was sent with move on. With two replies to
        // order 7 read at version 3, recording the first as version 4 takes the other row from 3
        // to 4; a row at version 5 is left alone.
        follow.prepare(QStringLiteral("UPDATE reply_outbox SET seen_version = ?"
                                      " WHERE shared_store = ? AND order_id = ? AND seen_version = ?"));
        follow.addBindValue(recorded.version);
        follow.addBindValue(shared_);
        follow.addBindValue(reply.orderId);
        follow.addBindValue(reply.seenVersion);
        return run(follow);
    });
}

SentReplies ReplyOutbox::sendWaiting(OrdersDatabase& shared)
{
    SentReplies result;
    // An import or a copy to the store runs its transaction on the same
    // connection while its progress dialog lets a retry's timer run: the
    // replies wait for the next turn.
    if (shared.isWriting())
        return result;
    const Result<std::vector<OutgoingReply>> replies = waiting();
    if (!replies) {
        result.problem = replies.error();
        return result;
    }
    // Per order, the version read before and the one its last sent reply
    // left: the order's next replies, read here before, go on from it.
    std::map<qint64, std::pair<qint64, qint64>> followOn;
    for (const OutgoingReply& waited : *replies) {
        OutgoingReply reply = waited;
        if (const auto follow = followOn.find(reply.orderId);
            follow != followOn.end() && follow->second.first == reply.seenVersion)
            reply.seenVersion = follow->second.second;
        const Result<RecordedReply> recorded = shared.recordReplySeen(reply.orderId, reply.stageId, reply.reply,
                                                                      reply.sentAt, reply.seenVersion, reply.key);
        if (!recorded) {
            if (sharedConnectionLost(shared.connection())) {
                result.serverAway = true;
                return result;
            }
            // An order deleted meanwhile took its replies with it.
            if (const Result<std::optional<StoredOrder>> order = shared.order(reply.orderId); order && !*order) {
                if (const Result<void> dropped = drop(reply.key); !dropped) {
                    result.problem = dropped.error();
                    return result;
                }
                ++result.forDeletedOrders;
                continue;
            }
            result.problem = recorded.error();
            return result;
        }
        // Should this fail, the reply is sent again later and its key keeps
        // it from being recorded twice.
        if (const Result<void> done = sentOne(reply, *recorded); !done) {
            result.problem = done.error();
            return result;
        }
        if (!recorded->changedMeanwhile)
            followOn[reply.orderId] = {waited.seenVersion, recorded->version};
        ++result.sent;
        result.outcomes.emplace_back(reply.orderId, *recorded);
    }
    return result;
}

Result<OutboxOutcome> ReplyOutbox::record(OrdersDatabase& shared, const OutgoingReply& reply)
{
    OutboxOutcome outcome;
    outcome.earlier = sendWaiting(shared);
    // A copy, so that its version can move on; the key stays the same. Outcomes come in the order
    // sent, so the last one for the order decides: read at 3 and left at 4 by an earlier reply,
    // this one carries 4, also if it ends up in the outbox.
    OutgoingReply now = reply;
    // After the order's own waiting replies, this one goes on from where
    // they left it.
    for (const auto& [order, recorded] : outcome.earlier.outcomes)
        if (order == now.orderId && !recorded.changedMeanwhile)
            now.seenVersion = recorded.version;
    if (!outcome.earlier.serverAway) {
        const Result<RecordedReply> recorded =
            shared.recordReplySeen(now.orderId, now.stageId, now.reply, now.sentAt, now.seenVersion, now.key);
        if (recorded) {
            outcome.recorded = *recorded;
            return outcome;
        }
        // With the link still up this is a refusal, which goes back to the caller and is not kept.
        // Only a lost connection leads on to keep().
        if (!sharedConnectionLost(shared.connection()))
            return Failure{recorded.error()};
    }
    // The server is away: the reply waits, after the others.
    if (const Result<void> kept = keep(now); !kept)
        return Failure{keptNowhere(kept.error())};
    return outcome;
}

} // namespace larkpost::orders
