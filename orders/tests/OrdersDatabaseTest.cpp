// The orders file: importing, re-importing, stages, the record of replies, and
// files that cannot be used.
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>
#include <unistd.h>

using namespace larkpost;
using namespace larkpost::orders;
using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;
using namespace larkpost::orders::testing;

namespace {

const QByteArray ThreeOrders = "注文番号,落札者名,商品名,落札価格,発送料金\n"
                               "A-1,山田,壺,1500,800\n"
                               "A-2,佐藤,皿,12000,500\n"
                               "A-3,鈴木,椀,未定,300\n";

FieldMapping byTitles(const QStringList& headers)
{
    return mappingByTitles(headers, defaultTitles());
}

// The titles of ThreeOrders in the same order. A mapping is looked up by its header row, so the
// two must be changed together.
const QStringList& headers()
{
    static const QStringList list{"注文番号", "落札者名", "商品名", "落札価格", "発送料金"};
    return list;
}

// Writes sales lists beside the store.
class SalesLists {
protected:
    virtual ~SalesLists() = default;
    // Each fixture says where its files go, because the two hold their temporary folders
    // differently.
    virtual QString besideStore(const QString& name) const = 0;

    // Writing again under the same name replaces the file, which lets a test import a changed list
    // from the same path.
    QString writeList(const QByteArray& bytes, const QString& name = QStringLiteral("list.csv")) const
    {
        const QString file = besideStore(name);
        writeBytes(file, bytes);
        return file;
    }
};

// What only the SQLite file has: its path, its companions, its damage.
class OrdersFile : public ::testing::Test, protected SalesLists {
protected:
    QString path() const { return dir.filePath(QStringLiteral("orders.sqlite")); }
    QString besideStore(const QString& name) const override { return dir.filePath(name); }

    QTemporaryDir dir;
};

// What both kinds of store do alike.
class OrdersStore : public OnEachStore, protected SalesLists {
protected:
    QString besideStore(const QString& name) const override { return store.filePath(name); }
};

using Imported = Result<ImportedOrders, ImportProblem>;

// An import fails either because of the list itself, worded here in English, or for another reason
// that brings its own text. Gives an empty text when the import did not fail.
std::string failureText(const Imported& outcome)
{
    if (outcome)
        return {};
    // Asking for the list problem by pointer gives null when the variant holds the other kind,
    // which the last line then reads.
    if (const auto* list = std::get_if<SalesListProblem>(&outcome.failure()))
        return englishText(*list).toStdString();
    return std::get<Failure>(outcome.failure()).reason.toStdString();
}

// The import went through: it neither failed nor was cancelled.
::testing::AssertionResult imported(const Imported& outcome)
{
    // Failure has to be ruled out first, as the cancelled flag is only there to read when the
    // import gave a result. A cancelled import is not a failure, so checking for success alone
    // would let it pass.
    if (!outcome)
        return ::testing::AssertionFailure() << failureText(outcome);
    if (outcome->cancelled)
        return ::testing::AssertionFailure() << "cancelled";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_P(OrdersStore, ANewStoreHasTheDefaultStages)
{
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    const Result<std::vector<Stage>> stages = database.stages();
    ASSERT_TRUE(stages) << stages.error().toStdString();
    QStringList names;
    for (const Stage& stage : *stages)
        names << stage.name;
    EXPECT_EQ(names, defaultStageNames());
}

// The list is written again with a fourth row and imported from the same path. The three known
// order numbers are counted and skipped, so only A-4 is added. A field that no title matches, such
// as the one at 5, keeps an empty header.
TEST_P(OrdersStore, ImportsMapsByTitleAndAddsOnlyNewRowsAgain)
{
    const QString list = writeList(ThreeOrders);
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    const FieldMapping mapping = byTitles(headers());
    EXPECT_EQ(mapping.idHeader, "注文番号");
    EXPECT_EQ(mapping.headers[1], "落札者名");
    EXPECT_TRUE(mapping.headers[5].isEmpty());

    const Imported first = importSalesList(database, list, mapping);
    ASSERT_TRUE(imported(first));
    EXPECT_EQ(first->added, 3);

    writeList(ThreeOrders + "A-4,田中,箱,900,0\n");
    const Imported second = importSalesList(database, list, mapping);
    ASSERT_TRUE(imported(second));
    EXPECT_EQ(second->added, 1);
    EXPECT_EQ(second->known, 3);
    EXPECT_EQ(database.orderCount().value(), 4);

    // The text in the price column is kept as it stands.
    const std::optional<StoredOrder> third = database.order(3).value();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->identifier, "A-3");
    EXPECT_EQ(third->fields[3], "未定");
    EXPECT_EQ(database.storedMapping(headers()).value(), mapping);
}

// With no number column, rows are told apart by all their values. The first and third are the
// same, so the third counts as known: 2 added, 1 known.
TEST_P(OrdersStore, WithoutAnOrderNumberTheWholeRowIdentifiesTheOrder)
{
    const QString list = writeList("落札者名,商品名\n山田,壺\n山田,皿\n山田,壺\n");
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    const Imported outcome = importSalesList(database, list, byTitles({"落札者名", "商品名"}));
    ASSERT_TRUE(imported(outcome));
    EXPECT_EQ(outcome->added, 2);
    EXPECT_EQ(outcome->known, 1);
}

TEST_P(OrdersStore, AFailedOrCancelledImportAddsNothing)
{
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    const FieldMapping mapping = byTitles(headers());
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    const Case cases[] = {
        {"ragged row", ThreeOrders + "A-9,x\n", "line 5: the row holds 2 values where the header has 5"},
        {"header only", "注文番号,落札者名,商品名,落札価格,発送料金\n", "the file holds a header but no rows"},
        {"unclosed quote", ThreeOrders + "A-9,\"x\n", "line 5: a quoted value is not closed"},
        {"mapped column missing", "注文番号,落札者名\nA-1,山田\n", "the file has no column headed \"商品名\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported outcome = importSalesList(database, writeList(c.bytes), mapping);
        EXPECT_FALSE(outcome);
        EXPECT_EQ(failureText(outcome), c.error);
        EXPECT_EQ(database.orderCount().value(), 0);
    }

    QByteArray large = "注文番号,落札者名,商品名,落札価格,発送料金\n";
    // Enough rows for the progress callback to be called while the import is under way. It returns
    // false once half the file is done, and that asks the import to stop.
    for (int row = 0; row < 20000; ++row)
        large += QByteArray::number(row) + ",山田,壺,1500,800\n";
    const Imported cancelled = importSalesList(
        database, writeList(large), mapping, [](qint64 done, qint64 total) { return done < total / 2; });
    // Stopping on request is a result with its flag set, not a failure.
    ASSERT_TRUE(cancelled) << failureText(cancelled);
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_EQ(database.orderCount().value(), 0);
    // None of the attempts above, failed or cancelled, may leave its mapping behind.
    EXPECT_FALSE(database.storedMapping(headers()).value());
}

// The inner block closes the store before it is opened again, so what is read afterwards comes
// from the store and not from memory.
TEST_P(OrdersStore, RepliesAreRecordedAndReadBackAfterAReopen)
{
    const QString list = writeList(ThreeOrders);
    const QDateTime sent(QDate(2026, 12, 16), QTime(5, 30), Qt::UTC);
    {
        const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
        FieldMapping mapping = byTitles(headers());
        // The note goes into the field the mapping names. Setting 7 here is what makes the note
        // come back as fields[7].
        mapping.noteField = 7;
        ASSERT_TRUE(imported(importSalesList(database, list, mapping)));
        const qint64 shipped = database.stages().value()[2].id;
        const Result<void> noted = database.setNote(2, QStringLiteral("追跡 1234"));
        ASSERT_TRUE(noted) << noted.error().toStdString();
        ASSERT_TRUE(database.recordReply(2, database.stages().value()[0].id, QStringLiteral("お礼"), sent));
        // The stage in between is skipped, which is allowed: the order takes the stage of its
        // latest reply.
        ASSERT_TRUE(database.recordReply(2, shipped, QStringLiteral("発送しました"), sent.addSecs(60)));
        // A reply to an order that does not exist has to fail.
        EXPECT_FALSE(database.recordReply(99, shipped, QStringLiteral("x"), sent));
    }
    const std::unique_ptr<OrdersDatabase> reopened_ = store.open();
    OrdersDatabase& reopened = *reopened_;
    const std::optional<StoredOrder> order = reopened.order(2).value();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->fields[7], "追跡 1234");
    EXPECT_EQ(order->stageId, reopened.stages().value()[2].id);
    // The replies come back in the order they were sent, each with the name of its stage.
    const std::vector<ReplyRecord> record = reopened.replies(2).value();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].stageName, "落札お礼");
    EXPECT_EQ(record[1].stageName, "発送連絡");
    EXPECT_EQ(record[1].reply, "発送しました");
    EXPECT_EQ(record[1].sentAt, sent.addSecs(60));
}

// Four default stages plus one added and minus one removed make four again, with the new one last.
// Removing a stage leaves its orders without one. The record of a reply keeps the name the stage
// had when the reply was sent, so neither the new name nor the removal changes it.
TEST_P(OrdersStore, StagesCanBeRenamedAddedAndRemovedAndOrdersKeepTheirRecord)
{
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    ASSERT_TRUE(imported(importSalesList(database, writeList(ThreeOrders), byTitles(headers()))));
    const qint64 first = database.stages().value()[0].id;
    ASSERT_TRUE(database.recordReply(1, first, QStringLiteral("r"), QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(database.renameStage(first, QStringLiteral("お礼")));
    ASSERT_TRUE(database.setStageTemplate(first, QStringLiteral("/t/orei.txt")));
    const Result<qint64> added = database.addStage(QStringLiteral("評価"), {});
    ASSERT_TRUE(added);
    EXPECT_FALSE(database.addStage(QStringLiteral("評価"), {}));   // names are unique
    // A name made only of spaces counts as empty and is refused.
    EXPECT_FALSE(database.renameStage(first, QStringLiteral("  ")));
    ASSERT_TRUE(database.removeStage(first));

    const std::vector<Stage> stages = database.stages().value();
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages.back().name, "評価");
    EXPECT_FALSE(database.order(1).value()->stageId);
    EXPECT_EQ(database.replies(1).value().at(0).stageName, "落札お礼");
}

// An empty list and a read that failed must not look alike, or a caller would take a broken store
// for one without orders.
TEST_P(OrdersStore, AReadThatFailsSaysWhyInsteadOfGivingNothing)
{
    const std::unique_ptr<OrdersDatabase> database_ = store.open();
    OrdersDatabase& database = *database_;
    ASSERT_TRUE(imported(importSalesList(database, writeList(ThreeOrders), byTitles(headers()))));
    ASSERT_TRUE(database.recordReply(1, std::nullopt, QStringLiteral("お礼"), QDateTime::currentDateTimeUtc()));

    // Each table taken away under the open store in turn: the reads that need
    // it fail with a reason, and work again once it is back.
    struct Case {
        const char* table;
        // Runs the read and gives its error text, which is empty when the read succeeds. That way
        // one check serves reads with different result types.
        std::function<QString()> readError;
    };
    const Case cases[] = {
        {"stages", [&] { return database.stages().error(); }},
        {"orders", [&] { return database.order(1).error(); }},
        {"orders", [&] { return database.orderCount().error(); }},
        {"replies", [&] { return database.replies(1).error(); }},
        {"field_mappings", [&] { return database.storedMapping(headers()).error(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        QSqlQuery change(database.connection());
        // Renaming instead of dropping keeps the rows, so the table can be put back and the same
        // read tried again on the same open connection.
        ASSERT_TRUE(change.exec(QStringLiteral("ALTER TABLE %1 RENAME TO taken_away").arg(c.table)));
        EXPECT_FALSE(c.readError().isEmpty());
        ASSERT_TRUE(change.exec(QStringLiteral("ALTER TABLE taken_away RENAME TO %1").arg(c.table)));
        EXPECT_TRUE(c.readError().isEmpty());
    }
}

// Each case prepares a file that cannot be used, and opening it must give the matching reason and
// leave its bytes alone. Recording a reply on such a database fails with a reason too.
TEST_F(OrdersFile, AFileThatCannotBeUsedIsLeftAsItIs)
{
    struct Case {
        const char* name;
        std::function<QByteArray(const QString&)> prepare;   // gives the bytes to find again
        // A part of the message shown to the user, enough to tell one reason from another.
        const char* problem;
    };
    const Case cases[] = {
        {"a folder", [](const QString& file) { QDir().mkpath(file); return QByteArray(); }, "フォルダ"},
        {"not a database", [](const QString& file) { writeBytes(file, "注文番号,落札者\n"); return readBytes(file); },
         "壊れて"},
        {"truncated",
         [this](const QString& file) {
             {
                 // The database is closed at the end of this block, before the file is cut;
                 // otherwise it could still write to the file.
                 OrdersDatabase database(file);
                 (void)importSalesList(database, writeList(ThreeOrders), byTitles(headers()));
             }
             // The companions go as well, so that the log cannot supply pages that the cut
             // removes.
             QFile::remove(file + "-wal");
             QFile::remove(file + "-shm");
             QFile f(file);
             f.resize(f.size() / 2);
             return readBytes(file);
         },
         "壊れて"},
        {"newer schema",
         [](const QString& file) {
             { OrdersDatabase database(file); }
             {
                 OrdersDatabase database(file);
                 // SQLite keeps user_version in the file for the application's use. 99 stands for
                 // a schema newer than this program knows.
                 QSqlQuery(database.connection()).exec(QStringLiteral("PRAGMA user_version = 99"));
             }
             return readBytes(file);
         },
         "新しい版"},
        {"read-only",
         [](const QString& file) {
             { OrdersDatabase database(file); }
             QFile::setPermissions(file, QFileDevice::ReadOwner);
             return readBytes(file);
         },
         "読み取り専用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view compares the characters of the name; comparing the bare pointer with a literal
        // would compare addresses.
        if (std::string_view(c.name) == "read-only" && geteuid() == 0)
            continue;   // the superuser writes read-only files
        const QString file = dir.filePath(QString::fromUtf8(c.name) + ".sqlite");
        // The bytes are taken once the case has finished preparing the file, and are compared
        // after the database below is closed, so a change made while closing would show as well.
        const QByteArray before = c.prepare(file);
        {
            OrdersDatabase database(file);
            EXPECT_FALSE(database.isAvailable());
            EXPECT_TRUE(database.problem().contains(QString::fromUtf8(c.problem))) << database.problem().toStdString();
            const Result<void> recorded = database.recordReply(1, std::nullopt, QStringLiteral("x"), {});
            EXPECT_FALSE(recorded);
            EXPECT_FALSE(recorded.error().isEmpty());
        }
        // A folder has no bytes to compare.
        if (!QFileInfo(file).isDir()) {
            EXPECT_EQ(readBytes(file), before);
        }
    }
}

// Two connections to one store take turns, ten replies each, from a single thread. Each must see
// all 20, those the other wrote included.
TEST_P(OrdersStore, TwoProgramsRecordingAtOnceLoseNoRecord)
{
    const std::unique_ptr<OrdersDatabase> one_ = store.open();
    OrdersDatabase& one = *one_;
    ASSERT_TRUE(imported(importSalesList(one, writeList(ThreeOrders), byTitles(headers()))));
    const std::unique_ptr<OrdersDatabase> two_ = store.open();
    OrdersDatabase& two = *two_;
    ASSERT_TRUE(two.isAvailable());
    for (int turn = 0; turn < 20; ++turn) {
        OrdersDatabase& database = turn % 2 ? two : one;
        const Result<void> recorded =
            database.recordReply(1, std::nullopt, QString::number(turn), QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(recorded) << recorded.error().toStdString();
    }
    EXPECT_EQ(one.replies(1).value().size(), 20u);
    EXPECT_EQ(two.replies(1).value().size(), 20u);
}

// The first connection holds the write transaction open, so the second cannot write. Both run in
// this one thread, so no wait could end the block, and the short timeout only keeps the test
// quick. Once the transaction is committed, the same call goes through.
TEST_F(OrdersFile, AWriteBlockedByAnotherProgramSaysSoAndKeepsNothingHalfDone)
{
    OrdersDatabase one(path());
    ASSERT_TRUE(imported(importSalesList(one, writeList(ThreeOrders), byTitles(headers()))));
    OrdersDatabase two(path(), /*busyTimeoutMs=*/50);
    OrdersDatabase::WriteTransaction holding(one);
    ASSERT_TRUE(holding.started());
    const Result<void> blocked = two.recordReply(1, std::nullopt, QStringLiteral("x"), QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().contains(QStringLiteral("書き込み中"))) << blocked.error().toStdString();
    EXPECT_TRUE(holding.commit());
    EXPECT_TRUE(two.recordReply(1, std::nullopt, QStringLiteral("x"), QDateTime::currentDateTimeUtc()));
}

// Takes a damaged copy through its whole way: found damaged, left untouched, set aside together
// with its log, and replaced by a new file at the old path.
TEST_F(OrdersFile, ADamagedFileIsSetAsideWithItsCompanionsAndANewOneStarted)
{
    // A copy taken while another Larkpost is open: the last reply is still in
    // the write-ahead log, and pages of the file itself are damaged.
    const QString damagedPath = dir.filePath("damaged.sqlite");
    {
        OrdersDatabase running(path());
        ASSERT_TRUE(imported(importSalesList(running, writeList(ThreeOrders), byTitles(headers()))));
        // Moves the whole log into the file and empties it. The reply recorded next is then only
        // in the log, which is why losing the companions would lose it.
        ASSERT_TRUE(QSqlQuery(running.connection()).exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(running.recordReply(1, std::nullopt, QStringLiteral("お礼"), QDateTime::currentDateTimeUtc()));
        QByteArray file = readBytes(path());
        // The damage ends at 4 * 4096, so the file has to be longer than that for the bytes to be
        // replaced in place.
        ASSERT_GT(file.size(), 4 * 4096);
        // Overwrites bytes 8192 to 16383. The start of the file with its SQLite header stays
        // whole, so it still looks like a database and the damage lies further in.
        file.replace(2 * 4096, 2 * 4096, QByteArray(2 * 4096, '\x55'));
        writeBytes(damagedPath, file);
        // The copies are made while the database is open, because closing the last connection
        // writes the log into the file and removes it.
        writeBytes(damagedPath + "-wal", readBytes(path() + "-wal"));
        writeBytes(damagedPath + "-shm", readBytes(path() + "-shm"));
    }
    const QByteArray damaged = readBytes(damagedPath);
    const QByteArray log = readBytes(damagedPath + "-wal");
    ASSERT_FALSE(log.isEmpty());
    // The day is handed in, not read from the clock, so the name the file gets is known
    // beforehand.
    const QDate today(2026, 12, 16);
    // A name already taken by an earlier damaged file is not reused.
    writeBytes(damagedPath + ".damaged-2026-12-16", "earlier");

    OrdersDatabase database(damagedPath);
    ASSERT_TRUE(database.isDamaged()) << database.problem().toStdString();
    EXPECT_EQ(database.problem(), QStringLiteral("注文の記録 %1 を使えません: 壊れています。")
                                      .arg(QDir::toNativeSeparators(damagedPath)));
    // Finding the damage changed nothing.
    EXPECT_EQ(readBytes(damagedPath), damaged);
    EXPECT_EQ(readBytes(damagedPath + "-wal"), log);

    const Result<QString> aside = database.setDamagedFileAside(today);
    ASSERT_TRUE(aside) << aside.error().toStdString();
    // The plain name for that day is taken, so the next one gets -2. The log is found under the
    // new name, since SQLite looks for it by the name of its database.
    EXPECT_EQ(*aside, damagedPath + ".damaged-2026-12-16-2");
    EXPECT_EQ(readBytes(*aside), damaged);
    EXPECT_EQ(readBytes(*aside + "-wal"), log);
    EXPECT_TRUE(QFileInfo::exists(*aside + "-shm"));
    EXPECT_EQ(readBytes(damagedPath + ".damaged-2026-12-16"), "earlier");

    // The same object goes on with a new file: default stages, no orders, and ready for an import.
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    EXPECT_FALSE(database.isDamaged());
    EXPECT_EQ(database.stages().value().size(), defaultStageNames().size());
    EXPECT_EQ(database.orderCount().value(), 0);
    EXPECT_TRUE(imported(importSalesList(database, writeList(ThreeOrders), byTitles(headers()))));
}

// A database in good order refuses to be set aside, stays open and leaves no file under the
// damaged name.
TEST_F(OrdersFile, OnlyADamagedFileIsSetAside)
{
    OrdersDatabase database(path());
    ASSERT_TRUE(database.isAvailable());
    EXPECT_FALSE(database.isDamaged());
    EXPECT_FALSE(database.setDamagedFileAside(QDate(2026, 12, 16)));
    EXPECT_TRUE(database.isAvailable());
    EXPECT_FALSE(QFileInfo::exists(path() + ".damaged-2026-12-16"));
}

// Runs the tests on what both kinds of store share once per kind. Those on OrdersFile are left
// out, as they work on the path, the log and the bytes that only the SQLite file has.
LARKPOST_ON_EACH_STORE(OrdersStore);
