// Replies recorded while the shared store's server is away wait in this PC's
// file and are sent once it is back: none lost, none recorded twice.
#include "orders/OrdersImport.h"
#include "orders/ReplyOutbox.h"
#include "orders/SharedStoreConnection.h"
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace larkpost;
using namespace larkpost::orders;
using namespace larkpost::orders::testing;
using Counts = std::pair<qint64, qint64>;

namespace {

class OutboxOnServer : public OnEachStore {
protected:
    void SetUp() override
    {
        OnEachStore::SetUp();
        const QString list = store.filePath(QStringLiteral("list.csv"));
        testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\nA-3,鈴木,鉢\n");
        shared = store.open();
        ASSERT_TRUE(shared->isAvailable()) << shared->problem().toStdString();
        const QStringList headers{"注文番号", "落札者名", "商品名"};
        ASSERT_TRUE(importSalesList(*shared, list, mappingByTitles(headers, defaultTitles())));
        stages = shared->stages().value();
        outbox = std::make_unique<ReplyOutbox>(localPath(), describeSharedStore(*shared->sharedAddress()));
    }

    QString localPath() const { return store.filePath(QStringLiteral("orders.sqlite")); }

    // Counted by another program: every reply, and the keys among them.
    std::pair<qint64, qint64> serverReplies() const
    {
        const std::unique_ptr<OrdersDatabase> other = store.open();
        QSqlQuery count(other->connection());
        EXPECT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT reply_key) FROM replies")));
        EXPECT_TRUE(count.next());
        return {count.value(0).toLongLong(), count.value(1).toLongLong()};
    }

    OutgoingReply reply(qint64 order, int stage, qint64 seenVersion)
    {
        return outgoingReply(order, stages[static_cast<std::size_t>(stage)].id,
                             QStringLiteral("返信 %1-%2").arg(order).arg(stage), QDateTime::currentDateTimeUtc(),
                             seenVersion);
    }

    std::unique_ptr<OrdersDatabase> shared;
    std::vector<Stage> stages;
    std::unique_ptr<ReplyOutbox> outbox;
};

} // namespace

TEST_P(OutboxOnServer, RepliesWaitWhileTheServerIsAwayAndAreSentOnceWhenItIsBack)
{
    for (qint64 order = 1; order <= 3; ++order) {
        const Result<OutboxOutcome> sent = outbox->record(*shared, reply(order, 0, 0));
        ASSERT_TRUE(sent) << sent.error().toStdString();
        ASSERT_TRUE(sent->recorded);
    }
    EXPECT_FALSE(QFileInfo::exists(localPath()));   // nothing had to wait

    // The server stops in the middle: each order gets two more stages' replies,
    // written on the order as read before.
    ASSERT_TRUE(stopTestServer());
    int kept = 0;
    for (int stage = 1; stage <= 2; ++stage) {
        for (qint64 order = 1; order <= 3; ++order) {
            const Result<OutboxOutcome> away = outbox->record(*shared, reply(order, stage, 1));
            if (away && !away->recorded)
                ++kept;
            else
                ADD_FAILURE() << (away ? "recorded with the server away" : away.error().toStdString());
        }
    }
    const bool started = startTestServer();
    ASSERT_TRUE(started);
    EXPECT_EQ(kept, 6);
    EXPECT_EQ(outbox->waiting().value().size(), 6u);
    EXPECT_EQ(outbox->waitingOrders(), QSet<qint64>({1, 2, 3}));

    const SentReplies drained = outbox->sendWaiting(*shared);
    EXPECT_FALSE(drained.serverAway);
    EXPECT_TRUE(drained.problem.isEmpty()) << drained.problem.toStdString();
    EXPECT_EQ(drained.sent, 6);
    for (const auto& [order, recorded] : drained.outcomes)
        EXPECT_FALSE(recorded.changedMeanwhile) << order;
    EXPECT_TRUE(outbox->waiting().value().empty());
    EXPECT_EQ(outbox->sendWaiting(*shared).sent, 0);

    EXPECT_EQ(serverReplies(), Counts(9, 9));
    // Each order moved on through its waiting replies in turn.
    for (qint64 order = 1; order <= 3; ++order) {
        EXPECT_EQ(shared->order(order).value()->stageId, stages[2].id) << order;
        const std::vector<ReplyRecord> record = shared->replies(order).value();
        ASSERT_EQ(record.size(), 3u);
        EXPECT_EQ(record[2].reply, QStringLiteral("返信 %1-2").arg(order));
    }
    // The file keeps working as this PC's orders.
    const OrdersDatabase file(localPath());
    EXPECT_TRUE(file.isAvailable()) << file.problem().toStdString();
    EXPECT_EQ(file.orderCount().value(), 0);
    EXPECT_EQ(file.stages().value().size(), defaultStageNames().size());
}

TEST_P(OutboxOnServer, AReplyWhoseAnswerWasLostIsNotRecordedAgainAndOneForADeletedOrderGoesWithIt)
{
    // The server recorded it, but the answer never came: it waits all the same.
    const OutgoingReply lost = reply(1, 0, 0);
    ASSERT_TRUE(shared->recordReplySeen(lost.orderId, lost.stageId, lost.reply, lost.sentAt, 0, lost.key));
    ASSERT_TRUE(outbox->keep(lost));
    ASSERT_TRUE(outbox->keep(lost));   // kept twice, waits once
    ASSERT_TRUE(outbox->keep(reply(2, 0, 0)));
    ASSERT_TRUE(shared->deleteOrders({2}));

    const SentReplies drained = outbox->sendWaiting(*shared);
    EXPECT_TRUE(drained.problem.isEmpty()) << drained.problem.toStdString();
    ASSERT_EQ(drained.sent, 1);
    EXPECT_TRUE(drained.outcomes[0].second.alreadyRecorded);
    EXPECT_EQ(drained.forDeletedOrders, 1);
    EXPECT_TRUE(outbox->waiting().value().empty());
    EXPECT_EQ(serverReplies(), Counts(1, 1));
    EXPECT_EQ(shared->order(1).value()->stageId, stages[0].id);
}

TEST_P(OutboxOnServer, AStoreOfTheEarlierSchemaTakesTheKeysOnceOpened)
{
    ASSERT_TRUE(store.makeEarlierSharedSchema(2));

    const std::unique_ptr<OrdersDatabase> upgraded = store.open();
    ASSERT_TRUE(upgraded->isAvailable()) << upgraded->problem().toStdString();
    const OutgoingReply once = reply(1, 0, 0);
    for (int time = 0; time < 2; ++time)
        ASSERT_TRUE(upgraded->recordReplySeen(once.orderId, once.stageId, once.reply, once.sentAt, 0, once.key));
    EXPECT_EQ(serverReplies(), Counts(1, 1));
    QSqlQuery version(upgraded->connection());
    ASSERT_TRUE(version.exec(QStringLiteral("SELECT version FROM schema_version")) && version.next());
    EXPECT_EQ(version.value(0).toInt(), OrdersDatabase::SharedSchemaVersion);
}

INSTANTIATE_TEST_SUITE_P(Server, OutboxOnServer, ::testing::Values(StoreKind::Shared), storeKindName);
