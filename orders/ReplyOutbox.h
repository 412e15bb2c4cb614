#pragma once
// Replies recorded for the shared store while its server is away wait in an
// outbox in this PC's orders file (a table of their own, which the orders on
// this PC never read) and are sent, oldest first, once the server answers
// again. Each reply carries a key the server keeps with it, so a reply whose
// answer was lost on the way is never recorded twice.

#include "common/Result.h"
#include "orders/OrdersDatabase.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace larkpost::orders {

// A reply on its way to the shared store.
struct OutgoingReply {
    QString key;   // made by outgoingReply()
    qint64 orderId = 0;
    std::optional<qint64> stageId;
    QString reply;
    QDateTime sentAt;   // UTC
    qint64 seenVersion = 0;   // the order's version when it was read
};

// A new reply with a key of its own.
OutgoingReply outgoingReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                            const QDateTime& sentAt, qint64 seenVersion);

// What sending the waiting replies did.
struct SentReplies {
    int sent = 0;
    int forDeletedOrders = 0;   // their order was deleted meanwhile: dropped with it
    bool serverAway = false;    // the rest still wait
    QString problem;            // the server refused one: it and the rest still wait
    // Each sent reply's order and what recording it did, in the order sent.
    std::vector<std::pair<qint64, RecordedReply>> outcomes;
};

// What recording one reply did.
struct OutboxOutcome {
    std::optional<RecordedReply> recorded;   // none: it waits in the outbox
    SentReplies earlier;                     // the replies that waited before it
};

class ReplyOutbox {
public:
    // The outbox of the orders file at `localPath` for the shared store
    // `shared` (as describeSharedStore() words it). The file is opened only
    // when a reply has to wait, or when one may be waiting already.
    ReplyOutbox(const QString& localPath, const QString& shared);
    ~ReplyOutbox();
    ReplyOutbox(const ReplyOutbox&) = delete;
    ReplyOutbox& operator=(const ReplyOutbox&) = delete;

    // Sends the waiting replies first, then this one; while the server is
    // away it waits with them. A failure: it was neither sent nor kept.
    Result<OutboxOutcome> record(OrdersDatabase& shared, const OutgoingReply& reply);
    // Sends what waits, oldest first, until the server goes away or refuses;
    // nothing while a write transaction is open on `shared`.
    SentReplies sendWaiting(OrdersDatabase& shared);

    // Keeps the reply until the server is back.
    Result<void> keep(const OutgoingReply& reply);
    // The replies waiting for this shared store, oldest first.
    Result<std::vector<OutgoingReply>> waiting();
    // The orders with a reply waiting.
    QSet<qint64> waitingOrders();

private:
    // The file, with the outbox's table; nullptr and a problem when it cannot
    // be used. `create`: a missing file is made.
    OrdersDatabase* file(bool create);
    Result<void> sentOne(const OutgoingReply& reply, const RecordedReply& recorded);
    Result<void> drop(const QString& key);

    QString localPath_;
    QString shared_;
    std::unique_ptr<OrdersDatabase> file_;
    QString problem_;
};

} // namespace larkpost::orders
