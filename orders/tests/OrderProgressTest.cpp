// What an import keeps of each row and of itself, and an order's way through
// the stages: the day each stage was reached, cancelling, deleting, undoing
// an import, the stages' deadlines.
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/RowValues.h"
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace larkpost;
using namespace larkpost::orders;
using larkpost::testfiles::writeBytes;
using namespace larkpost::orders::testing;

namespace {

// An open store for each test, with short ways to import a list and to look up ids. The tests run
// once on each kind of store, so they must not rely on what only one of them does.
class Progress : public OnEachStore {
protected:
    QString list(const QByteArray& bytes)
    {
        // A fresh number for each list keeps the files apart and lets a test tell from the
        // import's record which list it came from: the first is list-1.csv.
        const QString file = store.filePath(QStringLiteral("list-%1.csv").arg(++lists));
        writeBytes(file, bytes);
        return file;
    }

    // Imports the list mapped by its titles; the import's record.
    ImportedOrders import(const QByteArray& bytes)
    {
        const QString file = list(bytes);
        // The header is cut at plain commas, so the lists given here need titles without quotes or
        // commas and lines that end in a bare line feed.
        const QStringList headers = QString::fromUtf8(bytes.left(bytes.indexOf('\n'))).split(u',');
        const auto outcome = importSalesList(database, file, mappingByTitles(headers, defaultTitles()));
        EXPECT_TRUE(outcome && !outcome->cancelled);
        // A failed import marks the test as failed but does not stop it; the empty record only
        // keeps the helper from reading a result that is not there.
        return outcome ? *outcome : ImportedOrders{};
    }

    // Gives the id of the stage at a position counted from 0. The tests go through it so that they
    // need not assume what ids a store hands out.
    qint64 stage(int index) { return database.stages().value().at(static_cast<std::size_t>(index)).id; }

    // Ids leave gaps on a server, where a row already there still uses one up.
    qint64 idOf(const QString& identifier)
    {
        const std::vector<OrderProgress> orders = database.orderProgress().value();
        for (const OrderProgress& order : orders)
            if (order.identifier == identifier)
                return order.id;
        // No order has this identifier; 0 is returned and the calls made with it are left to fail.
        return 0;
    }

    // The pointer owns the database and the reference below only names it, so the pointer has to
    // be declared first: members are initialised in that order.
    const std::unique_ptr<OrdersDatabase> opened = store.open();
    OrdersDatabase& database = *opened;
    int lists = 0;
};

const QDateTime Sent(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC);

// Days are kept in local time while the moments are in UTC. 03:00 UTC on 12/16 is still 12/15 at
// five hours behind UTC, so the expected days are worked out the same way instead of written down.
QDate localDay(const QDateTime& utc)
{
    return utc.toLocalTime().date();
}

} // namespace

// The row is kept as typed and the fields are cleaned beside it: "￥1,500" stays in the row while
// the price field holds 1500, and "800円" and " 500 " become 800 and 500. A date that cannot be
// read, or is blank, falls back to the day of the import and is counted.
TEST_P(Progress, AnImportKeepsTheWholeRowItsDateAndTheAmountsAsTyped)
{
    const ImportedOrders imported = import("注文番号,落札者名,商品名,落札価格,発送料金,終了日時,支払方法\n"
                                           "A-1,山田,壺,\"￥1,500\",800円,2026/12/10 21:05,銀行振込\n"
                                           "A-2,佐藤,皿,未定, 500 ,2026年2月30日,\n"
                                           "A-3,鈴木,椀,¥900,0,,代引き\n");
    EXPECT_EQ(imported.added, 3);
    EXPECT_EQ(imported.dateFallbacks, 2);   // no 2/30, and a blank
    const StoredOrder first = database.order(1).value().value();
    EXPECT_EQ(first.rowValues, QStringList({"A-1", "山田", "壺", "￥1,500", "800円", "2026/12/10 21:05", "銀行振込"}));
    EXPECT_EQ(first.headers.size(), 7);
    EXPECT_EQ(first.auctionDate, QDate(2026, 12, 10));
    EXPECT_EQ(first.fields[3], u"1500");
    EXPECT_EQ(first.fields[4], u"800");
    EXPECT_EQ(first.importId, imported.importId);
    const StoredOrder second = database.order(2).value().value();
    EXPECT_EQ(second.fields[3], u"未定");   // other text is kept for the field's rules
    EXPECT_EQ(second.fields[4], u"500");
    EXPECT_EQ(second.auctionDate, QDate::currentDate());
    // The mapping is stored with the import and is looked up by the header row, so a later list
    // with the same titles finds its date column again.
    EXPECT_EQ(database.storedMapping(first.headers).value()->dateHeader, u"終了日時");

    // Importing again adds nothing, and counts no fallback for rows already there.
    const ImportedOrders again = import("注文番号,落札者名,商品名,落札価格,発送料金,終了日時,支払方法\n"
                                        "A-2,佐藤,皿,未定,500,,\n");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.dateFallbacks, 0);
    const std::vector<ImportRecord> imports = database.imports().value();
    // The second import added no order and still leaves a record of its own.
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(imports[0].id, again.importId);   // newest first
    EXPECT_EQ(imports[1].added, 3);
    EXPECT_EQ(imports[1].fileName, u"list-1.csv");
}

// Tabs, line breaks, backslashes and \N all have a meaning in COPY's text format, so a store that
// loads rows that way has to escape them. The first row has a real CR LF followed by a backslash
// and an n as two characters, and the two must not be mixed up. Doubled quotes inside a quoted
// value read as one, so the price keeps a pair of quotes.
TEST_P(Progress, TextsWithTabsLineBreaksBackslashesAndQuotesAreKeptAsTheyStand)
{
    // The last row repeats the first order: it is known, and its blank date
    // is not counted as a fallback.
    const ImportedOrders imported = import("注文番号,落札者名,商品名,落札価格,終了日時\n"
                                           "A\\1,\"山田\t太郎\",\"一行目\r\n二行目\\n\",\"\"\"未定\"\"\",\n"
                                           "A-2,,\\,\\N,2026/12/10\n"
                                           "A\\1,別人,,,\n");
    EXPECT_EQ(imported.added, 2);
    EXPECT_EQ(imported.known, 1);
    EXPECT_EQ(imported.dateFallbacks, 1);

    const StoredOrder first = database.order(idOf(QStringLiteral("A\\1"))).value().value();
    EXPECT_EQ(first.rowValues, QStringList({"A\\1", "山田\t太郎", "一行目\r\n二行目\\n", "\"未定\"", ""}));
    EXPECT_EQ(first.fields[1], u"山田\t太郎");
    EXPECT_EQ(first.fields[2], u"一行目\r\n二行目\\n");
    EXPECT_EQ(first.auctionDate, QDate::currentDate());
    const StoredOrder second = database.order(idOf(QStringLiteral("A-2"))).value().value();
    EXPECT_EQ(second.fields[1], u"");   // empty, not missing
    EXPECT_EQ(second.fields[2], u"\\");
    EXPECT_EQ(second.fields[3], u"\\N");   // a text, not COPY's NULL
    EXPECT_EQ(second.auctionDate, QDate(2026, 12, 10));
}

// How well a title fits decides, not its place: 終了日時 and 落札日 both win from second place. 注文日 is
// taken when nothing better is there, and 発送日 is not taken at all, which leaves the date header
// empty.
TEST_P(Progress, MappingByTitlesPicksTheMostFittingDateColumn)
{
    struct Case {
        QStringList headers;
        const char* expected;
    };
    const Case cases[] = {
        {{"注文日", "終了日時", "落札者名"}, "終了日時"},
        {{"落札日時", "落札日"}, "落札日"},
        {{"注文日"}, "注文日"},
        {{"発送日", "落札者名"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mappingByTitles(c.headers, defaultTitles()).dateHeader, QString::fromUtf8(c.expected))
            << c.headers.join(u',').toStdString();
}

// Three replies are recorded, but only the first brings the order to a new stage. Sending again
// for the same stage, or replying without one, leaves the day reached as it was and the version at
// 1. The reply for the next stage moves both, and the day of the earlier stage can still be read
// by its name.
TEST_P(Progress, TheFirstReplyOfANewStageMarksTheDayItWasReached)
{
    import("注文番号,落札者名\nA-1,山田\n");
    ASSERT_TRUE(database.recordReply(1, stage(0), QStringLiteral("お礼"), Sent));
    ASSERT_TRUE(database.recordReply(1, stage(0), QStringLiteral("お礼 (再送)"), Sent.addDays(1)));
    ASSERT_TRUE(database.recordReply(1, std::nullopt, QStringLiteral("ひとこと"), Sent.addDays(2)));
    StoredOrder order = database.order(1).value().value();
    EXPECT_EQ(order.stageReachedAt, Sent);
    EXPECT_EQ(order.version, 1);
    ASSERT_TRUE(database.recordReply(1, stage(1), QStringLiteral("入金確認"), Sent.addDays(3)));
    order = database.order(1).value().value();
    EXPECT_EQ(order.stageReachedAt, Sent.addDays(3));
    EXPECT_EQ(order.version, 2);

    const QMap<QString, QDate> days = database.stageDays(1).value();
    EXPECT_EQ(days.value(QStringLiteral("落札お礼")), localDay(Sent));
    EXPECT_EQ(days.value(QStringLiteral("入金確認")), localDay(Sent.addDays(3)));
    EXPECT_EQ(days.size(), 2);

    const std::vector<OrderProgress> progress = database.orderProgress().value();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].stageId, stage(1));
    EXPECT_EQ(progress[0].stageReachedDay, localDay(Sent.addDays(3)));
    // This list has no date column, so the auction day is the day of the import.
    EXPECT_EQ(progress[0].auctionDay, QDate::currentDate());
    EXPECT_EQ(progress[0].bidder, u"山田");
}

// Cancelling keeps the order and its reason in the store; the day list is where it drops out,
// leaving order 1 alone. Cancelling an order that does not exist is a failure, not a silent
// success.
TEST_P(Progress, ACancelledOrderKeepsItsReasonAndLeavesTheDayList)
{
    import("注文番号,落札者名\nA-1,山田\nA-2,佐藤\n");
    ASSERT_TRUE(database.cancelOrder(2, QStringLiteral("落札者都合"), Sent));
    EXPECT_FALSE(database.cancelOrder(99, QStringLiteral("x"), Sent));
    const StoredOrder order = database.order(2).value().value();
    EXPECT_EQ(order.cancelledAt, Sent);
    EXPECT_EQ(order.cancelReason, u"落札者都合");
    const std::vector<OrderProgress> progress = database.orderProgress().value();
    const DayList list = makeDayList(progress, database.stages().value(), BusinessCalendar(), QDate::currentDate());
    ASSERT_EQ(list.orders.size(), 1u);
    EXPECT_EQ(list.orders[0].orderId, 1);
}

// The second import adds only A-3 and A-4, because A-2 is already there. A-3 has a reply, so
// undoing is refused and all 4 orders stay. Deleting A-3 and A-1 leaves 2, and the undo then takes
// A-4 alone, which leaves A-2.
TEST_P(Progress, DeletedOrdersTakeTheirRepliesAndAnImportIsUndoneOnlyWithoutReplies)
{
    const ImportedOrders first = import("注文番号,落札者名\nA-1,山田\nA-2,佐藤\n");
    const ImportedOrders second = import("注文番号,落札者名\nA-2,佐藤\nA-3,鈴木\nA-4,田中\n");
    const qint64 a1 = idOf(QStringLiteral("A-1"));
    const qint64 a2 = idOf(QStringLiteral("A-2"));
    const qint64 a3 = idOf(QStringLiteral("A-3"));
    ASSERT_TRUE(database.recordReply(a1, stage(0), QStringLiteral("お礼"), Sent));
    ASSERT_TRUE(database.recordReply(a3, stage(0), QStringLiteral("お礼"), Sent));

    const Result<void> refused = database.undoImport(second.importId);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(u"返信の記録")) << refused.error().toStdString();
    EXPECT_EQ(database.orderCount().value(), 4);
    // The newest import stands first, and its count covers only the orders it added: A-3 was
    // answered, while the reply to A-1 belongs to the first import.
    EXPECT_EQ(database.imports().value().at(0).replied, 1);

    ASSERT_TRUE(database.deleteOrders({a3, a1}));
    EXPECT_TRUE(database.replies(a3).value().empty());
    EXPECT_EQ(database.orderCount().value(), 2);

    // The order the second list shared with the first stays: the first import added it.
    ASSERT_TRUE(database.undoImport(second.importId));
    EXPECT_EQ(database.orderCount().value(), 1);
    EXPECT_TRUE(database.order(a2).value());
    // Undoing also removes the import's record, so a second undo finds nothing and fails.
    EXPECT_FALSE(database.undoImport(second.importId));
    ASSERT_EQ(database.imports().value().size(), 1u);
    EXPECT_EQ(database.imports().value()[0].id, first.importId);
}

TEST_P(Progress, ANewFileHasTheDefaultDeadlinesAndADeadlineTakesZeroTo365Days)
{
    const std::vector<Stage> stages = database.stages().value();
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[0].deadline, (Deadline{1, false, Deadline::From::AuctionDay}));
    EXPECT_EQ(stages[3].deadline, (Deadline{7, false, Deadline::From::PreviousStage}));

    const Deadline ten{10, true, Deadline::From::PreviousStage};
    // The values just outside the range on both sides. The changes that follow take 365, the last
    // allowed value, and no deadline at all.
    for (const int days : {-1, 366})
        EXPECT_FALSE(database.setStageDeadline(stage(0), Deadline{days, false, Deadline::From::AuctionDay}));
    ASSERT_TRUE(database.setStageDeadline(stage(0), ten));
    ASSERT_TRUE(database.setStageDeadline(stage(1), Deadline{365, false, Deadline::From::AuctionDay}));
    ASSERT_TRUE(database.setStageDeadline(stage(2), std::nullopt));
    const std::vector<Stage> changed = database.stages().value();
    EXPECT_EQ(changed[0].deadline, ten);
    EXPECT_EQ(changed[1].deadline->days, 365);
    EXPECT_FALSE(changed[2].deadline);
}

// The values cover what JSON has to escape (quotes, backslashes, control characters) and what it
// may carry as it is, such as an emoji made of two UTF-16 units. A null text comes back as an
// empty one, which QString counts as equal.
TEST(RowJson, EveryTextReadsBackAsItWas)
{
    const QStringList values = {QString(), QStringLiteral("青い壺, \"中古\""), QStringLiteral("C:\\path\\x"),
                                QStringLiteral("一行目\r\n二行目\tタブ"), QString(QChar(1)) + QChar(0x1f),
                                QStringLiteral("絵文字 😀 と \u2028")};
    // The buffer is reused from row to row, so writing must replace what it held. Text left over
    // from a longer row would spoil the JSON.
    QString json = QStringLiteral("left from the last row, longer than the next one");
    writeRowJson(values, json);
    EXPECT_EQ(rowValuesOfJson(json), values);
    writeRowJson({}, json);
    EXPECT_EQ(json, u"[]");
}

// An undo has to go by the import an order belongs to, not by a range of ids. In the file, A-1 and
// A-2 get 1 and 2, and A-3 then takes the freed 2; removing ids 1 to 2 would delete an order of
// the later import.
TEST_P(Progress, UndoingAnImportLeavesAnOrderOfALaterOneThatTookAFreedId)
{
    const ImportedOrders first = import("注文番号,落札者名\nA-1,山田\nA-2,佐藤\n");
    const qint64 a1 = idOf(QStringLiteral("A-1"));
    ASSERT_TRUE(database.deleteOrders({idOf(QStringLiteral("A-2"))}));
    import("注文番号,落札者名\nA-3,鈴木\n");   // takes the freed id again in the file
    const qint64 a3 = idOf(QStringLiteral("A-3"));
    ASSERT_TRUE(database.undoImport(first.importId));
    EXPECT_FALSE(database.order(a1).value());
    EXPECT_TRUE(database.order(a3).value());
    // Only the later import is left, and it still has its one order.
    EXPECT_EQ(database.imports().value().at(0).remaining, 1);
}

LARKPOST_ON_EACH_STORE(Progress);
