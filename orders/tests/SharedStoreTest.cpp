// Reaching the shared store: the addresses the user gives, the server's
// answers (no server, a password wanted, a wrong one), and what both kinds of
// store do alike when several programs use one store.
#include "orders/CopyToSharedStore.h"
#include "orders/OrdersImport.h"
#include "orders/SharedStoreConnection.h"
#include "orders/SqlDialect.h"
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace larkpost;
using namespace larkpost::orders;
using namespace larkpost::orders::testing;

namespace {

QString problemOf(const Result<SharedStoreAddress>& parsed)
{
    return parsed ? QString() : parsed.error();
}

} // namespace

TEST(SharedStoreAddressTest, ReadsTheAddressesTheCommandLineTakes)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* database;
        const char* user;
        const char* sslMode;
        const char* service;
    };
    const Case cases[] = {
        {"postgresql://hanako@db.example:5433/shop?sslmode=verify-full", "db.example", 5433, "shop", "hanako",
         "verify-full", ""},
        {"postgres://db.example/shop", "db.example", 0, "shop", "", "", ""},
        {"postgresql://%E8%8A%B1%E5%AD%90@[::1]/shop", "::1", 0, "shop", "花子", "", ""},
        {"service=shop", "", 0, "", "", "", "shop"},
        {"host=10.0.0.5 dbname=shop user=taro sslmode=require", "10.0.0.5", 0, "shop", "taro", "require", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(namesSharedStore(text));
        const Result<SharedStoreAddress> parsed = parseSharedStoreAddress(text);
        ASSERT_TRUE(parsed) << parsed.error().toStdString();
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host));
        EXPECT_EQ(parsed->port, c.port);
        EXPECT_EQ(parsed->database, QString::fromUtf8(c.database));
        EXPECT_EQ(parsed->user, QString::fromUtf8(c.user));
        EXPECT_EQ(parsed->sslMode, QString::fromUtf8(c.sslMode));
        EXPECT_EQ(parsed->service, QString::fromUtf8(c.service));
    }
    EXPECT_FALSE(namesSharedStore(QStringLiteral("/home/hanako/orders.sqlite")));
    EXPECT_FALSE(namesSharedStore(QStringLiteral("/home/hanako/a=b/orders.sqlite")));
    EXPECT_FALSE(namesSharedStore(QStringLiteral("./x=1.sqlite")));
}

TEST(SharedStoreAddressTest, RefusesAPasswordAndWhatLibpqWouldTakeBeyondTheServer)
{
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"postgresql://hanako:secret@db.example/shop", "パスワード"},
        {"host=db password=secret", "パスワード"},
        // Unreadable, and libpq would echo a part of it: the password stays unsaid.
        {"host=db password='secret", "パスワード"},
        {"postgresql://hanako:se%zzcret@db/shop", "パスワード"},
        {"postgresql://db/shop?sslmode=sometimes", "sslmode sometimes"},
        {"postgresql://db/shop?sslrootcert=/etc/x", "sslrootcert"},
        {"postgresql://db:http/shop", "http"},
        {"service='a;sslmode=disable'", "a;sslmode=disable"},
        {"host=db dbname='unclosed", "読めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString problem = problemOf(parseSharedStoreAddress(QString::fromUtf8(c.text)));
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
        EXPECT_FALSE(problem.contains(u"secret"));
    }
}

TEST(SharedStoreAddressTest, TheUserReadsTheServerNeverAPassword)
{
    SharedStoreAddress address;
    address.host = QStringLiteral("db.example");
    address.port = 5433;
    address.database = QStringLiteral("shop");
    address.user = QStringLiteral("hanako");
    EXPECT_EQ(describeSharedStore(address), QStringLiteral("hanako@db.example:5433/shop"));
    address = {};
    address.service = QStringLiteral("shop");
    EXPECT_EQ(describeSharedStore(address), QStringLiteral("サービス shop"));
    address.staffName = QStringLiteral(" 花子 ");
    EXPECT_EQ(staffName(address), QStringLiteral("花子"));
}

// The test server itself: these run only beside it.
class SharedServer : public OnEachStore {};

TEST_P(SharedServer, SaysWhetherItAnswersAndWhetherAPasswordIsWanted)
{
    SharedStoreAddress address = testServer(QStringLiteral("postgres"));
    EXPECT_EQ(checkSharedStore(address).outcome, ConnectionCheck::Outcome::Connected);

    const QByteArray password = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    const ConnectionCheck needs = checkSharedStore(address);
    const ConnectionCheck wrong = checkSharedStore(address, QStringLiteral("not the password"));
    const ConnectionCheck right = checkSharedStore(address, QString::fromUtf8(password));
    qputenv("PGPASSWORD", password);
    EXPECT_EQ(needs.outcome, ConnectionCheck::Outcome::NeedsPassword) << needs.message.toStdString();
    EXPECT_EQ(wrong.outcome, ConnectionCheck::Outcome::WrongPassword) << wrong.message.toStdString();
    EXPECT_FALSE(wrong.message.contains(u"not the password"));
    EXPECT_EQ(right.outcome, ConnectionCheck::Outcome::Connected) << right.message.toStdString();

    address.host = QStringLiteral("127.0.0.1");
    address.port = 1;   // nothing listens there
    const ConnectionCheck unreachable = checkSharedStore(address);
    EXPECT_EQ(unreachable.outcome, ConnectionCheck::Outcome::Unreachable);
    EXPECT_TRUE(unreachable.message.contains(u"127.0.0.1:1")) << unreachable.message.toStdString();

    const OrdersDatabase database(address);
    EXPECT_FALSE(database.isAvailable());
    EXPECT_TRUE(database.problem().contains(u"127.0.0.1:1")) << database.problem().toStdString();
}

TEST_P(SharedServer, AServerThatStopsSaysSoAndIsUsedAgainOnceItIsBack)
{
    const SharedStoreAddress address = testServer(QStringLiteral("postgres"));
    OrdersDatabase database(address);
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    ASSERT_TRUE(database.addStage(QStringLiteral("評価"), {}));

    ASSERT_TRUE(stopTestServer());
    const Result<qint64> away = database.addStage(QStringLiteral("発送準備"), {});
    ASSERT_TRUE(startTestServer());
    ASSERT_FALSE(away);
    EXPECT_TRUE(away.error().contains(u"つながっていません")) << away.error().toStdString();

    const Result<qint64> back = database.addStage(QStringLiteral("発送準備"), {});
    EXPECT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(database.stages().value().size(), defaultStageNames().size() + 2);
}

TEST_P(SharedServer, AStoreOfTheEarlierSchemaLeavesTheOrdersReferencesToTheProgramOnceOpened)
{
    const QString list = store.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\n");
    const QStringList headers{"注文番号", "落札者名", "商品名"};
    {
        const std::unique_ptr<OrdersDatabase> earlier = store.open();
        ASSERT_TRUE(importSalesList(*earlier, list, mappingByTitles(headers, defaultTitles())));
    }
    ASSERT_TRUE(store.makeEarlierSharedSchema(3));

    const std::unique_ptr<OrdersDatabase> upgraded = store.open();
    ASSERT_TRUE(upgraded->isAvailable()) << upgraded->problem().toStdString();
    QSqlQuery schema(upgraded->connection());
    ASSERT_TRUE(schema.exec(QStringLiteral("SELECT (SELECT version FROM schema_version),"
                                           " (SELECT string_agg(conname, ',') FROM pg_constraint"
                                           "  WHERE conrelid = 'orders'::regclass AND contype = 'f')"))
                && schema.next());
    EXPECT_EQ(schema.value(0).toInt(), OrdersDatabase::SharedSchemaVersion);
    EXPECT_EQ(schema.value(1).toString(), QString());

    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
    const auto again = importSalesList(*upgraded, list, mappingByTitles(headers, defaultTitles()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->added, 1);
    EXPECT_EQ(again->known, 1);
    EXPECT_EQ(upgraded->order(2).value()->identifier, QStringLiteral("A-2"));
}

TEST_P(SharedServer, StaffWithOnlyTheRightsTheHelpGrantsDoTheirWholeDay)
{
    ASSERT_TRUE(store.open()->isAvailable());   // the owner makes the tables
    // The name is made here, never taken from outside.
    const QString staff = QStringLiteral("staff_") + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(store.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'staff-password'").arg(staff)));
    // Not even the rights every role has by default.
    ASSERT_TRUE(store.execute(QStringLiteral("DO $$ BEGIN EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC',"
                                             " current_database()); END $$")));
    ASSERT_TRUE(store.execute(
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(staff)));

    {
        const std::unique_ptr<OrdersDatabase> hanako = store.openAs(staff, QStringLiteral("staff-password"));
        ASSERT_TRUE(hanako->isAvailable()) << hanako->problem().toStdString();
        const QString list = store.filePath(QStringLiteral("list.csv"));
        testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
        const auto imported =
            importSalesList(*hanako, list, mappingByTitles({"注文番号", "落札者名", "商品名"}, defaultTitles()));
        ASSERT_TRUE(imported);
        EXPECT_EQ(imported->added, 2);
        const qint64 firstStage = hanako->stages().value().front().id;
        const auto recorded = hanako->recordReplySeen(1, firstStage, QStringLiteral("ありがとうございました"),
                                                      QDateTime::currentDateTimeUtc(), 0, QStringLiteral("key-1"));
        ASSERT_TRUE(recorded) << recorded.error().toStdString();
        EXPECT_EQ(recorded->stageId, firstStage);
        EXPECT_TRUE(hanako->claimOrder(2, QStringLiteral("花子"), QDateTime::currentDateTimeUtc()));
        EXPECT_TRUE(hanako->cancelOrder(2, QStringLiteral("お客様のご都合"), QDateTime::currentDateTimeUtc()));
        EXPECT_EQ(hanako->replies(1).value().size(), 1u);
    }

    // Tables of an earlier Larkpost: only their owner can bring them up to date.
    ASSERT_TRUE(store.makeEarlierSharedSchema(3));
    {
        const std::unique_ptr<OrdersDatabase> hanako = store.openAs(staff, QStringLiteral("staff-password"));
        EXPECT_FALSE(hanako->isAvailable());
        EXPECT_TRUE(hanako->problem().contains(u"持ち主")) << hanako->problem().toStdString();
    }
    ASSERT_TRUE(store.open()->isAvailable());
    EXPECT_TRUE(store.openAs(staff, QStringLiteral("staff-password"))->isAvailable());

    EXPECT_TRUE(store.execute(QStringLiteral("DROP OWNED BY %1").arg(staff)));
    EXPECT_TRUE(store.execute(QStringLiteral("DROP ROLE %1").arg(staff)));
}

TEST_P(SharedServer, AValueNoServerTextCanHoldFailsTheImportWithItsLine)
{
    const std::unique_ptr<OrdersDatabase> database = store.open();
    const QString list = store.filePath(QStringLiteral("list.csv"));
    static constexpr char Bytes[] = "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐\0藤,皿\n";
    testfiles::writeBytes(list, QByteArray(Bytes, sizeof Bytes - 1));
    const auto imported =
        importSalesList(*database, list, mappingByTitles({"注文番号", "落札者名", "商品名"}, defaultTitles()));
    ASSERT_FALSE(imported);
    const auto* failure = std::get_if<Failure>(&imported.failure());
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->reason.startsWith(u"行 3: ") && failure->reason.contains(u"NUL"))
        << failure->reason.toStdString();
    EXPECT_EQ(database->orderCount().value(), 0);
}

TEST_P(SharedServer, ACopyOfThisPcsOrdersWaitsForAnImportUnderTheSameHeaders)
{
    const QStringList headers{"注文番号", "落札者名", "商品名"};
    const std::unique_ptr<OrdersDatabase> importer = store.open();
    const QString list = store.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\n");
    ASSERT_TRUE(importSalesList(*importer, list, mappingByTitles(headers, defaultTitles())));
    TestStore local(StoreKind::Local);
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
    ASSERT_TRUE(importSalesList(*local.open(), list, mappingByTitles(headers, defaultTitles())));

    // Another PC's import of a list of these headers is under way.
    std::optional<OrdersDatabase::WriteTransaction> importing(std::in_place, *importer);
    ASSERT_TRUE(importing->started());
    ASSERT_TRUE(lockOrdersOf(importer->connection(), 1));

    std::atomic<bool> done{false};
    Result<CopiedOrders> copied = Failure{QStringLiteral("not run")};
    std::thread copy([&] {   // a connection stays in the thread that made it
        copied = copyToSharedStore(*local.open(), *store.open());
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool waited = !done;
    importing.reset();   // the import ends
    copy.join();
    EXPECT_TRUE(waited);
    ASSERT_TRUE(copied) << copied.error().toStdString();
    EXPECT_EQ(copied->orders, 1);
    EXPECT_EQ(copied->known, 1);
}

namespace {

// A listener on the test server's port that takes connections and never
// answers, as a server whose host hangs.
class SilentServer {
public:
    SilentServer()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(qEnvironmentVariableIntValue("PGPORT")));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listening_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(socket_, 16) == 0;
    }
    ~SilentServer() { ::close(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return listening_; }

private:
    int socket_ = -1;
    bool listening_ = false;
};

} // namespace

TEST_P(SharedServer, AReaderWaitsOnceForAServerThatDoesNotAnswerAndAWriterStillTries)
{
    const std::unique_ptr<OrdersDatabase> opened = store.open();
    OrdersDatabase& database = *opened;
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    ASSERT_TRUE(stopTestServer());
    EXPECT_FALSE(database.stages());   // the connection is found lost
    bool waitedLong = false;
    qint64 secondMs = 0;
    {
        const SilentServer silent;
        ASSERT_TRUE(silent.listening());
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(database.reconnectForReading());
        waitedLong = clock.elapsed() >= 1000;
        clock.restart();
        EXPECT_FALSE(database.reconnectForReading());
        secondMs = clock.elapsed();
    }
    ASSERT_TRUE(startTestServer());
    EXPECT_TRUE(waitedLong);
    EXPECT_LT(secondMs, 500);
    // Within the pause a reader still does not try; a write does.
    EXPECT_FALSE(database.reconnectForReading());
    const Result<qint64> added = database.addStage(QStringLiteral("評価"), {});
    EXPECT_TRUE(added) << (added ? std::string() : added.error().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Server, SharedServer, ::testing::Values(StoreKind::Shared), storeKindName);

// Both kinds of store, used by several programs at once.
class StoreTogether : public OnEachStore {};

TEST_P(StoreTogether, ProgramsOpeningANewStoreAtOnceMakeItOnce)
{
    // A connection stays in the thread that made it.
    std::vector<QString> outcomes(3);
    std::vector<std::thread> threads;
    for (QString& outcome : outcomes)
        threads.emplace_back([&] {
            const std::unique_ptr<OrdersDatabase> database = store.open();
            outcome = database->isAvailable() ? QString::number(database->stages().value().size())
                                              : database->problem();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& outcome : outcomes)
        EXPECT_EQ(outcome, QString::number(defaultStageNames().size())) << outcome.toStdString();
}

TEST_P(StoreTogether, AStoreOfANewerSchemaIsRefusedUntouched)
{
    const std::unique_ptr<OrdersDatabase> made = store.open();
    ASSERT_TRUE(made->isAvailable());
    ASSERT_TRUE(made->addStage(QStringLiteral("評価"), {}));
    const QString newer = store.kind() == StoreKind::Local ? QStringLiteral("PRAGMA user_version = 99")
                                                           : QStringLiteral("UPDATE schema_version SET version = 99");
    ASSERT_TRUE(QSqlQuery(made->connection()).exec(newer));

    const std::unique_ptr<OrdersDatabase> refused = store.open();
    EXPECT_FALSE(refused->isAvailable());
    EXPECT_TRUE(refused->problem().contains(u"新しい版")) << refused->problem().toStdString();
    EXPECT_FALSE(refused->addStage(QStringLiteral("x"), {}));
    EXPECT_EQ(made->stages().value().size(), defaultStageNames().size() + 1);
}

TEST_P(StoreTogether, RepliesRecordedAtOnceAreAllKept)
{
    const QString list = store.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\n");
    {
        const std::unique_ptr<OrdersDatabase> database = store.open();
        const QStringList headers{"注文番号", "落札者名", "商品名"};
        ASSERT_TRUE(importSalesList(*database, list, mappingByTitles(headers, defaultTitles())));
    }
    constexpr int Writers = 4;
    constexpr int Each = 10;
    std::vector<std::thread> threads;
    std::vector<QString> failures(Writers);
    for (int writer = 0; writer < Writers; ++writer)
        threads.emplace_back([&, writer] {
            const std::unique_ptr<OrdersDatabase> database = store.open();
            for (int reply = 0; reply < Each; ++reply)
                if (const Result<void> kept = database->recordReply(1, std::nullopt, QString::number(reply),
                                                                   QDateTime::currentDateTimeUtc());
                    !kept)
                    failures[writer] = kept.error();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(store.open()->replies(1).value().size(), std::size_t(Writers * Each));
}

LARKPOST_ON_EACH_STORE(StoreTogether);

namespace {

// Imports `list` into a store of its own connection and gives the orders it added.
qsizetype importInto(const TestStore& store, const QString& list, QString& failure)
{
    const std::unique_ptr<OrdersDatabase> database = store.open();
    const QStringList headers{"注文番号", "落札者名", "商品名"};
    const auto imported = importSalesList(*database, list, mappingByTitles(headers, defaultTitles()));
    if (!imported) {
        failure = QStringLiteral("the import failed");
        return 0;
    }
    return imported->added;
}

} // namespace

TEST_P(StoreTogether, TheSameListImportedTwiceAtOnceAddsEachOrderOnce)
{
    QByteArray bytes = "注文番号,落札者名,商品名\n";
    constexpr int Rows = 2000;
    for (int row = 0; row < Rows; ++row)
        bytes += "A-" + QByteArray::number(row) + ",山田,壺\n";
    const QString list = store.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, bytes);

    qsizetype added[2] = {};
    QString failures[2];
    std::thread one([&] { added[0] = importInto(store, list, failures[0]); });
    std::thread two([&] { added[1] = importInto(store, list, failures[1]); });
    one.join();
    two.join();
    EXPECT_TRUE(failures[0].isEmpty() && failures[1].isEmpty()) << failures[0].toStdString() << failures[1].toStdString();
    EXPECT_EQ(added[0] + added[1], Rows);
    EXPECT_EQ(store.open()->orderCount().value(), Rows);
}

TEST_P(StoreTogether, AStageMovedByAnotherProgramMeanwhileIsKeptAndTheReplyToo)
{
    const QString list = store.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\n");
    QString failure;
    ASSERT_EQ(importInto(store, list, failure), 1);
    const std::unique_ptr<OrdersDatabase> mine = store.open();
    const std::unique_ptr<OrdersDatabase> theirs = store.open();
    const std::vector<Stage> stages = mine->stages().value();
    const qint64 seen = mine->order(1).value()->version;
    const QDateTime now = QDateTime::currentDateTimeUtc();

    const Result<RecordedReply> first = theirs->recordReplySeen(1, stages[1].id, QStringLiteral("入金確認しました"), now, seen);
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_FALSE(first->changedMeanwhile);
    EXPECT_EQ(first->stageId, stages[1].id);

    const Result<RecordedReply> second = mine->recordReplySeen(1, stages[0].id, QStringLiteral("ありがとうございました"), now, seen);
    ASSERT_TRUE(second) << second.error().toStdString();
    EXPECT_TRUE(second->changedMeanwhile);
    EXPECT_EQ(second->stageId, stages[1].id);
    EXPECT_EQ(mine->order(1).value()->stageId, stages[1].id);
    EXPECT_EQ(mine->replies(1).value().size(), 2u);

    // Read again, the order moves on as usual.
    const Result<RecordedReply> third =
        mine->recordReplySeen(1, stages[2].id, QStringLiteral("発送しました"), now, second->version);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->changedMeanwhile);
    EXPECT_EQ(theirs->order(1).value()->stageId, stages[2].id);
}

// Copying the orders of this PC's file into a store: all or nothing, once.
class CopyToStore : public OnEachStore {};

TEST_P(CopyToStore, CopiesOrdersStagesMappingsAndRepliesOnceAndAllOrNothing)
{
    // The file on this PC: two orders, one with two replies, a stage of its own.
    TestStore local(StoreKind::Local);
    const std::unique_ptr<OrdersDatabase> file = local.open();
    const QString list = local.filePath(QStringLiteral("list.csv"));
    testfiles::writeBytes(list, "注文番号,落札者名,商品名,落札価格\nA-1,山田,壺,\nA-2,佐藤,皿,1500\n");
    const QStringList headers{"注文番号", "落札者名", "商品名", "落札価格"};
    ASSERT_TRUE(importSalesList(*file, list, mappingByTitles(headers, defaultTitles())));
    const Result<qint64> rated = file->addStage(QStringLiteral("評価"), QStringLiteral("/t/rate.txt"));
    ASSERT_TRUE(rated);
    const QDateTime sent(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC);
    ASSERT_TRUE(file->recordReply(2, file->stages().value()[0].id, QStringLiteral("お礼"), sent));
    ASSERT_TRUE(file->recordReply(2, *rated, QStringLiteral("評価しました"), sent.addSecs(60)));

    const std::unique_ptr<OrdersDatabase> shared = store.open();
    // A copy that fails on its way adds nothing.
    ASSERT_TRUE(store.execute(QStringLiteral("ALTER TABLE replies RENAME TO taken_away")));
    EXPECT_FALSE(copyToSharedStore(*file, *shared));
    ASSERT_TRUE(store.execute(QStringLiteral("ALTER TABLE taken_away RENAME TO replies")));
    EXPECT_EQ(shared->orderCount().value(), 0);
    EXPECT_EQ(shared->stages().value().size(), defaultStageNames().size());

    const Result<CopiedOrders> first = copyToSharedStore(*file, *shared);
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(first->orders, 2);
    EXPECT_EQ(first->replies, 2);
    const Result<CopiedOrders> second = copyToSharedStore(*file, *shared);
    ASSERT_TRUE(second) << second.error().toStdString();
    EXPECT_EQ(second->orders, 0);
    EXPECT_EQ(second->known, 2);
    EXPECT_EQ(shared->orderCount().value(), 2);
    EXPECT_EQ(shared->imports().value().size(), 1u);

    qint64 sato = 0;
    for (const OrderProgress& order : std::vector<OrderProgress>(shared->orderProgress().value()))
        if (order.identifier == u"A-2")
            sato = order.id;
    const std::optional<StoredOrder> order = shared->order(sato).value();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->fields[1], "佐藤");
    EXPECT_EQ(order->rowValues, QStringList({"A-2", "佐藤", "皿", "1500"}));
    const std::vector<Stage> stages = shared->stages().value();
    ASSERT_EQ(stages.size(), defaultStageNames().size() + 1);
    EXPECT_EQ(stages.back().templatePath, "/t/rate.txt");
    EXPECT_EQ(order->stageId, stages.back().id);
    const std::vector<ReplyRecord> record = shared->replies(sato).value();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1].reply, "評価しました");
    EXPECT_EQ(record[1].sentAt, sent.addSecs(60));
    EXPECT_TRUE(shared->storedMapping(headers).value());
}

LARKPOST_ON_EACH_STORE(CopyToStore);
