// larkpost-orders run as a process over an orders file in a temporary folder:
// what each command prints, its exit code, and that a failure changes nothing.
#include "calendar/BusinessCalendar.h"
#include "orders/OrdersDatabase.h"
#include "orders/SharedStoreConnection.h"
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;
using larkpost::orders::testing::StoreKind;
using larkpost::orders::testing::TestStore;

namespace {

struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

const QByteArray SalesList = "注文番号,落札者名,商品名,落札価格,発送料金\n"
                             "A-1,山田,\"青い壺, 中古\",1500,800\n"
                             "A-2,佐藤,皿,未定,500\n";

// larkpost-orders' processes over one store: the window's folders lie in a
// temporary folder, the store is the test's own.
class ProcessFixture {
protected:
    explicit ProcessFixture(StoreKind kind)
        : store(kind)
        , db(store.address())
        , list(dir.filePath("sales.csv"))
    {
        writeBytes(list, SalesList);
    }

    // `extra` adds to the environment; a variable given empty is left out.
    ProcessRun run(const QStringList& arguments, const QByteArray& input = {},
                   const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        for (const QString& name : extra.keys()) {
            if (extra.value(name).isEmpty())
                environment.remove(name);
            else
                environment.insert(name, extra.value(name));
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LARKPOST_ORDERS_PATH), arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // With --db the test's store.
    ProcessRun orders(QStringList arguments, const QByteArray& input = {})
    {
        arguments.prepend(db);
        arguments.prepend("--db");
        return run(arguments, input);
    }

    void importList()
    {
        const ProcessRun imported = orders({"import", list});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }

    std::string listed() { return orders({"list"}).out.toStdString(); }

    QTemporaryDir dir;
    TestStore store;
    QString db;
    QString list;
};

// The commands as they work on the orders file and on the shared store alike.
class OrdersProcessOnEachStore : public ::testing::TestWithParam<StoreKind>, public ProcessFixture {
protected:
    OrdersProcessOnEachStore()
        : ProcessFixture(GetParam())
    {
    }
    void SetUp() override { ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString(); }
};
LARKPOST_ON_EACH_STORE(OrdersProcessOnEachStore);

// What only an orders file has: the window's own file, its damage, its lock.
class OrdersProcess : public ::testing::Test, public ProcessFixture {
protected:
    OrdersProcess()
        : ProcessFixture(StoreKind::Local)
    {
    }
};

TEST_P(OrdersProcessOnEachStore, ImportsListsRecordsAndShows)
{
    ProcessRun result = orders({"import", list});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), "2 added, 0 already there\n");
    result = orders({"import", list});
    EXPECT_EQ(result.out.toStdString(), "0 added, 2 already there\n");

    // The total as the sheet writes it: computed from price and fee, or left
    // empty where the price is no amount.
    EXPECT_EQ(listed(), "id\tstage\tlast_reply\tbidder\titem\ttotal\n"
                        "A-1\t\t\t山田\t青い壺, 中古\t2,300\n"
                        "A-2\t\t\t佐藤\t皿\t\n");

    result = orders({"record", "A-1", "--stage", "落札お礼", "-"}, "ありがとうございました。\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString replyFile = dir.filePath("reply.txt");
    writeBytes(replyFile, "\xEF\xBB\xBFご入金を確認しました。\n");
    result = orders({"record", "A-1", "--stage", "入金確認", "--reply", replyFile});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

    result = orders({"list", "--format", "json"});
    EXPECT_EQ(result.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(result.out).array();
    ASSERT_EQ(rows.size(), 2) << result.out.toStdString();
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{"bidder", "id", "item", "last_reply", "stage", "total"}));
    EXPECT_EQ(first["id"].toString(), "A-1");
    EXPECT_EQ(first["stage"].toString(), "入金確認");
    EXPECT_TRUE(QDateTime::fromString(first["last_reply"].toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(first["last_reply"].toString().endsWith('Z'));
    EXPECT_EQ(first["total"].toString(), "2,300");
    EXPECT_EQ(rows[1].toObject()["stage"].toString(), "");

    result = orders({"show", "A-1"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString shown = QString::fromUtf8(result.out);
    EXPECT_TRUE(shown.contains("落札お礼\n    ありがとうございました。\n")) << result.out.toStdString();
    EXPECT_TRUE(shown.contains("入金確認\n    ご入金を確認しました。\n")) << result.out.toStdString();
    EXPECT_LT(shown.indexOf("落札お礼\n    "), shown.indexOf("入金確認\n    "));
}

TEST_F(OrdersProcess, ImportsIntoTheWindowsFileWithoutDb)
{
    const ProcessRun result = run({"import", list});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("data/Larkpost/orders.sqlite")));
    EXPECT_EQ(run({"list"}).out.count('\n'), 3);
}

TEST_P(OrdersProcessOnEachStore, TodoListsWhatIsDueOverdueFirst)
{
    writeBytes(list, "注文番号,落札者名,商品名,落札日\n"
                     "A-1,山田,壺,2026/12/01\n"
                     "A-2,佐藤,皿,2026-12-09\n"
                     "A-3,鈴木,鉢,2026年12月20日\n"
                     "A-4,高橋,杯,2026/12/01\n"
                     "A-5,伊藤,箸,2026/12/01\n"
                     "A-6,渡辺,椀,2026/12/03\n");
    importList();
    const QString reply = dir.filePath("reply.txt");
    writeBytes(reply, "返信\n");
    for (const char* stage : {"落札お礼", "入金確認", "発送連絡", "受取お礼"})
        ASSERT_EQ(orders({"record", "A-5", "--stage", stage, "--reply", reply}).exitCode, 0);
    ASSERT_EQ(orders({"record", "A-6", "--stage", "落札お礼", "--reply", reply}).exitCode, 0);
    ASSERT_EQ(orders({"cancel", "A-4", "--reason", "入金なし"}).exitCode, 0);

    // Cancelled and complete orders are left out; the due day is
    // the auction day's plus the stage's days; the day itself is not overdue.
    const std::string expected = "id\tdue\tstage\toverdue\tbidder\titem\n"
                                 "A-1\t2026-12-02\t落札お礼\t1\t山田\t壺\n"
                                 "A-6\t2026-12-08\t入金確認\t1\t渡辺\t椀\n"
                                 "A-2\t2026-12-10\t落札お礼\t0\t佐藤\t皿\n"
                                 "A-3\t2026-12-21\t落札お礼\t0\t鈴木\t鉢\n";
    ProcessRun result = orders({"todo", "--today", "2026-12-10"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), expected);

    result = orders({"todo", "--today", "2026-12-10", "--format", "json"});
    const QJsonArray rows = QJsonDocument::fromJson(result.out).array();
    ASSERT_EQ(rows.size(), 4) << result.out.toStdString();
    EXPECT_EQ(rows[1].toObject(), (QJsonObject{{"id", "A-6"}, {"due", "2026-12-08"}, {"stage", "入金確認"},
                                               {"overdue", true}, {"bidder", "渡辺"}, {"item", "椀"}}));
    EXPECT_EQ(rows[2].toObject()["overdue"], QJsonValue(false));

    // A stage without a deadline is never overdue and comes last.
    {
        const std::unique_ptr<larkpost::orders::OrdersDatabase> window = store.open();
        const auto stages = window->stages();
        ASSERT_TRUE(stages.ok());
        for (const larkpost::orders::Stage& stage : *stages) {
            if (stage.name == "入金確認") {
                ASSERT_TRUE(window->setStageDeadline(stage.id, std::nullopt).ok());
            }
        }
    }
    result = orders({"todo", "--today", "2026-12-10"});
    EXPECT_TRUE(result.out.endsWith("A-3\t2026-12-21\t落札お礼\t0\t鈴木\t鉢\nA-6\t\t入金確認\t0\t渡辺\t椀\n"))
        << result.out.toStdString();
    const QJsonArray last = QJsonDocument::fromJson(orders({"todo", "--today", "2026-12-10", "--format", "json"}).out).array();
    ASSERT_EQ(last.size(), 4);
    EXPECT_TRUE(last[3].toObject()["due"].isNull());

}

TEST_P(OrdersProcessOnEachStore, AnEmptyStoreListsNothing)
{
    (void)store.open();
    EXPECT_EQ(orders({"todo", "--format", "json"}).out.toStdString(), "[]\n");
    EXPECT_EQ(listed(), "id\tstage\tlast_reply\tbidder\titem\ttotal\n");
}

TEST_F(OrdersProcess, TodoCountsBusinessDaysWithTheUsersDaysOff)
{
    // 発送連絡 is due two business days after the day 入金確認 was recorded,
    // which is today; the settings file takes the next ten days off.
    writeBytes(list, "注文番号,落札者名\nA-1,山田\n");
    importList();
    const QString reply = dir.filePath("reply.txt");
    writeBytes(reply, "返信\n");
    for (const char* stage : {"落札お礼", "入金確認"})
        ASSERT_EQ(orders({"record", "A-1", "--stage", stage, "--reply", reply}).exitCode, 0);
    const QDate today = QDate::currentDate();
    QList<QDate> daysOff;
    QStringList written;
    for (int day = 1; day <= 10; ++day) {
        daysOff << today.addDays(day);
        written << today.addDays(day).toString(Qt::ISODate);
    }
    const QString settings = dir.filePath("larkpost.ini");
    writeBytes(settings, "[Date]\r\nDaysOff=" + written.join(',').toLatin1() + "\r\n");
    const ProcessRun result = orders({"--settings", settings, "todo", "--today", today.toString(Qt::ISODate)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QDate due = larkpost::BusinessCalendar(daysOff).businessDayAfter(today, 2);
    EXPECT_GT(due, today.addDays(10));
    EXPECT_EQ(result.out.toStdString(), "id\tdue\tstage\toverdue\tbidder\titem\nA-1\t"
                                        + due.toString(Qt::ISODate).toStdString() + "\t発送連絡\t0\t山田\t\n");
}

TEST_P(OrdersProcessOnEachStore, CancelKeepsTheReasonOnce)
{
    importList();
    ProcessRun result = orders({"cancel", "A-1", "--reason", "入金がありません"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(orders({"show", "A-1"}).out.contains("入金がありません"));
    const QByteArray todo = orders({"todo"}).out;
    EXPECT_FALSE(todo.contains("A-1")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("A-2")) << todo.toStdString();

    const QByteArray shown = orders({"show", "A-1"}).out;
    result = orders({"cancel", "A-1", "--reason", "別の理由"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("order A-1: it was cancelled already")) << result.err.toStdString();
    EXPECT_EQ(orders({"show", "A-1"}).out, shown);
}

TEST_F(OrdersProcess, TsvKeepsEveryValueOnItsLine)
{
    writeBytes(list, "注文番号,落札者名,商品名\nA-1,\"山田\t太郎\",\"壺\n(大)\\箱\"\n");
    importList();
    EXPECT_EQ(listed(), "id\tstage\tlast_reply\tbidder\titem\ttotal\n"
                        "A-1\t\t\t山田\\t太郎\t壺\\n(大)\\\\箱\t\n");
    const QJsonArray rows = QJsonDocument::fromJson(orders({"list", "--format", "json"}).out).array();
    EXPECT_EQ(rows[0].toObject()["item"].toString(), "壺\n(大)\\箱");
}

TEST_P(OrdersProcessOnEachStore, ImportFollowsTheKeptMappingThenTheOptions)
{
    writeBytes(list, "番号,名前,品物,価格\nX-1,山田,壺,1500\n");
    // Without a column titled like a field, the whole row names the order.
    ProcessRun result = orders({"import", "--map", "cw01=名前", "--map", "cw03=価格", "--id", "番号", list});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(listed(), "id\tstage\tlast_reply\tbidder\titem\ttotal\nX-1\t\t\t山田\t\t\n");
    // The same headers again: the mapping kept at the first import applies.
    writeBytes(list, "番号,名前,品物,価格\nX-2,佐藤,皿,2000\n");
    result = orders({"import", list});
    EXPECT_EQ(result.out.toStdString(), "1 added, 0 already there\n");
    EXPECT_EQ(listed(), "id\tstage\tlast_reply\tbidder\titem\ttotal\nX-1\t\t\t山田\t\t\nX-2\t\t\t佐藤\t\t\n");
}

TEST_F(OrdersProcess, TitlesAndCommaFlagsComeFromTheSettingsFile)
{
    const QString settings = dir.filePath("larkpost.ini");
    writeBytes(settings, "[SetText]\r\nLabel1=Buyer\r\n");
    writeBytes(list, "注文番号,Buyer,落札価格,発送料金\nA-1,Yamada,1000,200\n");
    EXPECT_EQ(orders({"--settings", settings, "import", list}).exitCode, 0);
    EXPECT_EQ(orders({"--settings", settings, "list"}).out.toStdString(),
              "id\tstage\tlast_reply\tbidder\titem\ttotal\nA-1\t\t\tYamada\t\t1,200\n");
    const ProcessRun missing = orders({"--settings", dir.filePath("none.ini"), "list"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.ini")) << missing.err.toStdString();
}

TEST_P(OrdersProcessOnEachStore, AFailedImportAddsNothingAndNamesTheLine)
{
    importList();
    const std::string before = listed();
    struct Case {
        QByteArray file;
        QStringList options;
        const char* message;
    };
    const Case cases[] = {
        {"注文番号,落札者名\nB-1,x\nB-2,y,z\n", {}, "line 3: the row holds 3 values where the header has 2"},
        {"注文番号,落札者名\nB-1,x\n", {"--map", "cw02=商品"}, "no column headed \"商品\""},
        {"注文番号,落札者名\n", {}, "a header but no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeBytes(list, c.file);
        const ProcessRun result = orders(QStringList{"import"} + c.options + QStringList{list});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("sales.csv")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(listed(), before);
    }
    const ProcessRun missing = orders({"import", dir.filePath("none.csv")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.csv"));
}

TEST_F(OrdersProcess, UsageErrorsChangeNothing)
{
    importList();
    const QByteArray before = readBytes(db);
    const QStringList cases[] = {
        {},
        {"frob"},
        {"list", "extra"},
        {"list", "--stage", "落札お礼"},
        {"list", "--format", "xml"},
        {"todo", "--today", "2026-02-30"},
        {"import"},
        {"import", "--map", "cw11=x", "sales.csv"},
        {"import", "--map", "memo", "sales.csv"},
        {"show"},
        {"show", "A-1", "A-2"},
        {"record", "A-1", "-"},
        {"record", "A-1", "--stage", "落札お礼"},
        {"cancel", "A-1"},
        {"cancel", "A-1", "--reason", " "},
        {"--db", "other.sqlite", "list"},
        {"--unknown", "list"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessRun result = orders(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.startsWith("larkpost-orders: ")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(readBytes(db), before);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other.sqlite")));

    for (const char* answer : {"--help", "--version"}) {
        const ProcessRun result = run({answer});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out.contains("larkpost-orders")) << answer;
    }
}

TEST_P(OrdersProcessOnEachStore, AnUnknownOrderOrStageChangesNothing)
{
    importList();
    const QString replyFile = dir.filePath("reply.txt");
    writeBytes(replyFile, "お礼\n");
    const std::string before = listed();
    struct Case {
        QStringList arguments;
        QByteArray input;
        const char* message;
    };
    const Case cases[] = {
        {{"show", "A-9"}, {}, "order A-9: there is no such order"},
        {{"record", "A-9", "--stage", "落札お礼", "--reply", replyFile}, {}, "order A-9"},
        {{"record", "A-1", "--stage", "入金", "--reply", replyFile}, {}, "no stage \"入金\""},
        {{"record", "A-1", "--stage", "落札お礼", "-"}, "\xFF\xFE", "not UTF-8"},
        {{"record", "A-1", "--stage", "落札お礼", "-"}, "\n", "empty"},
        {{"record", "A-1", "--stage", "落札お礼", "--reply", dir.filePath("none.txt")}, {}, "none.txt"},
        {{"show", "A-1@99"}, {}, "order A-1@99"},
        {{"cancel", "A-9", "--reason", "x"}, {}, "order A-9: there is no such order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProcessRun result = orders(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_EQ(listed(), before);
    }
    EXPECT_TRUE(QString::fromUtf8(orders({"show", "A-1"}).out).contains("replies:\n")); // and none below
    EXPECT_FALSE(orders({"show", "A-1"}).out.contains("お礼\n"));
}

TEST_P(OrdersProcessOnEachStore, IdentifiersSharedBySalesListsAreToldApart)
{
    importList();
    // Another marketplace's list: other headers, the same order number.
    const QString other = dir.filePath("other.csv");
    writeBytes(other, "注文番号,落札者名,メモ\nA-1,鈴木,x\nB@7,高橋,y\n");
    ASSERT_EQ(orders({"import", other}).exitCode, 0);

    const QStringList lines = QString::fromUtf8(orders({"list"}).out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    QStringList ids;
    for (const QString& line : lines.mid(1))
        ids << line.section('\t', 0, 0);
    EXPECT_EQ(ids, (QStringList{"A-1@1", "A-2", "A-1@2", "B@7@2"}));
    // The day's list names them the same way.
    QStringList dueIds;
    for (const QString& line : QString::fromUtf8(orders({"todo"}).out).split('\n', Qt::SkipEmptyParts).mid(1))
        dueIds << line.section('\t', 0, 0);
    dueIds.sort();
    EXPECT_EQ(dueIds, (QStringList{"A-1@1", "A-1@2", "A-2", "B@7@2"}));

    // Each ID printed names its own order; the bare shared one names none.
    const char* bidders[] = {"山田", "佐藤", "鈴木", "高橋"};
    for (int i = 0; i < ids.size(); ++i) {
        const ProcessRun shown = orders({"show", ids[i]});
        EXPECT_EQ(shown.exitCode, 0) << ids[i].toStdString() << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(bidders[i])) << ids[i].toStdString();
    }
    const ProcessRun shared = orders({"show", "A-1"});
    EXPECT_EQ(shared.exitCode, 1);
    EXPECT_TRUE(shared.err.contains("A-1@1, A-1@2")) << shared.err.toStdString();
}

TEST_F(OrdersProcess, AStoreItCannotUseStaysUntouched)
{
    const QString notADatabase = dir.filePath("notes.sqlite");
    writeBytes(notADatabase, "これは注文の記録ではありません\n");
    const QString newer = dir.filePath("newer.sqlite");
    {
        QSqlDatabase made = QSqlDatabase::addDatabase("QSQLITE", "newer");
        made.setDatabaseName(newer);
        ASSERT_TRUE(made.open());
        QSqlQuery(made).exec("CREATE TABLE orders (id INTEGER PRIMARY KEY)");
        QSqlQuery(made).exec("PRAGMA user_version = 99");
        made.close();
    }
    QSqlDatabase::removeDatabase("newer");
    QDir(dir.path()).mkdir("folder.sqlite");
    const QString replyFile = dir.filePath("reply.txt");
    writeBytes(replyFile, "お礼\n");

    for (const QString& unusable : {notADatabase, newer, dir.filePath("folder.sqlite")}) {
        const QByteArray before = QFileInfo(unusable).isFile() ? readBytes(unusable) : QByteArray();
        for (const QStringList& command : {QStringList{"list"}, QStringList{"import", list},
                                           QStringList{"record", "A-1", "--stage", "落札お礼", "--reply", replyFile}}) {
            SCOPED_TRACE((unusable + ' ' + command.first()).toStdString());
            const ProcessRun result = run(QStringList{"--db", unusable} + command);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.err.contains(QFileInfo(unusable).fileName().toUtf8())) << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
        if (QFileInfo(unusable).isFile()) {
            EXPECT_EQ(readBytes(unusable), before);
        }
        EXPECT_FALSE(QFileInfo::exists(unusable + "-wal"));
    }
    // Reading commands start no file.
    const ProcessRun missing = orders({"list"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(db));
}

TEST_F(OrdersProcess, TheWindowMayHoldTheFileMeanwhile)
{
    importList();
    // The window's connection, open through the whole test.
    larkpost::orders::OrdersDatabase window(db);
    ASSERT_TRUE(window.isAvailable()) << window.problem().toStdString();
    ASSERT_EQ(*window.orderCount(), 2);

    const QString replyFile = dir.filePath("reply.txt");
    writeBytes(replyFile, "お礼\n");
    // The window writes meanwhile: the command waits for the write to end
    // instead of failing.
    {
        larkpost::orders::OrdersDatabase::WriteTransaction writing(window);
        ASSERT_TRUE(writing.started().ok());
        QProcess process;
        process.start(QStringLiteral(LARKPOST_ORDERS_PATH),
                      {"--db", db, "record", "A-2", "--stage", "落札お礼", "--reply", replyFile});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(500);
        EXPECT_EQ(process.state(), QProcess::Running);
        ASSERT_TRUE(writing.commit().ok());
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    writeBytes(list, SalesList + "A-3,伊藤,鉢,900,300\n");
    EXPECT_EQ(orders({"import", list}).out.toStdString(), "1 added, 2 already there\n");

    // The window sees both changes.
    EXPECT_EQ(*window.orderCount(), 3);
    QSqlQuery query(window.connection());
    ASSERT_TRUE(query.exec("SELECT id FROM orders WHERE identifier = 'A-2'") && query.next());
    const auto replies = window.replies(query.value(0).toLongLong());
    ASSERT_EQ(replies->size(), 1u);
    EXPECT_EQ((*replies)[0].reply, "お礼\n");
    EXPECT_EQ((*replies)[0].stageName, "落札お礼");
}


TEST_F(OrdersProcess, ASharedStoreItCannotReachOrReadIsNamed)
{
    // An address it cannot read is a usage error that never repeats a password.
    struct Case {
        const char* address;
        const char* says;
    };
    const Case unreadable[] = {
        {"postgresql://hanako:secret@db.example/shop", "パスワード"},
        {"host=db.example password=secret", "パスワード"},
        {"postgresql://db.example/shop?sslmode=sometimes", "sometimes"},
    };
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.address);
        const ProcessRun result = run({"--db", c.address, "list"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(QString::fromUtf8(c.says))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("secret")) << result.err.toStdString();
    }
    // No server on that port: a failure naming the server and what libpq said.
    for (const QStringList& command : {QStringList{"list"}, QStringList{"import", list}}) {
        const ProcessRun result = run(QStringList{"--db", "postgresql://hanako@127.0.0.1:1/shop"} + command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("hanako@127.0.0.1:1/shop")) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("refused")) << result.err.toStdString();
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data")));
}

// The ways of naming the test server that only a server has.
class OrdersProcessOnTheServer : public OrdersProcessOnEachStore {};
INSTANTIATE_TEST_SUITE_P(Stores, OrdersProcessOnTheServer, ::testing::Values(StoreKind::Shared),
                         larkpost::orders::testing::storeKindName);

TEST_P(OrdersProcessOnTheServer, NamedByServiceOrByTheWindowsSettings)
{
    importList();
    const larkpost::Result<larkpost::SharedStoreAddress> server = larkpost::orders::parseSharedStoreAddress(db);
    ASSERT_TRUE(server);
    const QString services = dir.filePath("pg_service.conf");
    writeBytes(services, QStringLiteral("[larkpost_shop]\nhost=%1\nport=%2\nuser=%3\ndbname=%4\n")
                             .arg(server->host)
                             .arg(server->port)
                             .arg(server->user, server->database)
                             .toUtf8());
    QProcessEnvironment withServices;
    withServices.insert("PGSERVICEFILE", services);
    const std::string expected = listed();
    ProcessRun result = run({"--db", "service=larkpost_shop", "list"}, {}, withServices);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), expected);

    // Without --db, the store the window's settings choose.
    const QString settings = dir.filePath("larkpost.ini");
    writeBytes(settings, QStringLiteral("[Orders]\r\nStore=shared\r\nService=larkpost_shop\r\n").toUtf8());
    result = run({"--settings", settings, "record", "A-2", "--stage", "落札お礼", "-"}, "ありがとうございました。\n",
                 withServices);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    result = run({"--settings", settings, "list"}, {}, withServices);
    EXPECT_TRUE(result.out.contains("A-2\t落札お礼\t")) << result.out.toStdString() << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/Larkpost/orders.sqlite")));
}

TEST_P(OrdersProcessOnTheServer, ThePasswordComesFromLibpqsOwnSources)
{
    const QString password = qEnvironmentVariable("PGPASSWORD");
    ASSERT_FALSE(password.isEmpty()) << "the test server wants a password";
    QProcessEnvironment withoutPassword;
    withoutPassword.insert("PGPASSWORD", QString());
    withoutPassword.insert("PGPASSFILE", dir.filePath("none"));
    ProcessRun result = run({"--db", db, "import", list}, {}, withoutPassword);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(larkpost::orders::describeSharedStore(
                                        *larkpost::orders::parseSharedStoreAddress(db))
                                        .toUtf8()))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("password")) << result.err.toStdString();

    const QString passwords = dir.filePath("pgpass");
    writeBytes(passwords, "*:*:*:*:" + password.toUtf8() + "\n");
    QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcessEnvironment withPasswordFile;
    withPasswordFile.insert("PGPASSWORD", QString());
    withPasswordFile.insert("PGPASSFILE", passwords);
    result = run({"--db", db, "import", list}, {}, withPasswordFile);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), "2 added, 0 already there\n");
    EXPECT_FALSE(result.err.contains(password.toUtf8()));
}

} // namespace
