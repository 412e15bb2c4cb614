// Many larkpost-orders processes on one store at once: eight writers record
// replies for the same orders while two importers bring the same sales list
// in. Nothing may be lost, nothing added twice, and no process may fail or
// complain: a write that meets another one waits for it.
#include "orders/tests/TestStores.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

using larkpost::orders::OrdersDatabase;
using namespace larkpost::orders::testing;
using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;

namespace {

constexpr int ListRows = 10000;
constexpr int Writers = 8;
constexpr int RepliesEach = 500;   // each writer answers the orders O-1 .. O-500 once
constexpr int Importers = 2;
constexpr int TimeoutMs = 1500000;   // a slow machine shared with others: never the figure itself

const char* const Stages[] = {"落札お礼", "入金確認", "発送連絡", "受取お礼"};

// One writer: a larkpost-orders run per reply, each reply a text of its own.
const QByteArray WriterScript = R"(#!/bin/bash
program=$1 db=$2 writer=$3 stage=$4 count=$5
for ((i = 1; i <= count; i++)); do
    printf 'writer %s, order %s\n' "$writer" "$i" | "$program" --db "$db" record "O-$i" --stage "$stage" - || exit
done
)";

QByteArray salesList(int rows)
{
    QByteArray text = "注文番号,落札者名,商品名,落札価格,発送料金\n";
    for (int row = 1; row <= rows; ++row)
        text += QStringLiteral("O-%1,買い手%1,品物%1,%2,500\n").arg(row).arg(1000 + row).toUtf8();
    return text;
}

qint64 countOf(const OrdersDatabase& database, const QString& statement)
{
    QSqlQuery query(database.connection());
    if (!query.exec(statement) || !query.next()) {
        ADD_FAILURE() << statement.toStdString();
        return -1;
    }
    return query.value(0).toLongLong();
}

struct Started {
    std::unique_ptr<QProcess> process;
    QString out;   // files: a full pipe would hold a process up
    QString err;
};

class OrdersUnderLoad : public OnEachStore {
protected:
    Started start(const QString& name, const QString& program, const QStringList& arguments)
    {
        Started started{std::make_unique<QProcess>(), files.filePath(name + ".out"), files.filePath(name + ".err")};
        started.process->setStandardOutputFile(started.out);
        started.process->setStandardErrorFile(started.err);
        started.process->start(program, arguments);
        EXPECT_TRUE(started.process->waitForStarted()) << name.toStdString();
        return started;
    }

    QTemporaryDir files;
};

TEST_P(OrdersUnderLoad, EightWritersAndTwoImportersAtOnce)
{
    const QString program = QStringLiteral(LARKPOST_ORDERS_PATH);
    const QString db = store.address();
    const QString list = files.filePath("sales.csv");
    const QString firstOrders = files.filePath("first.csv");
    const QString script = files.filePath("writer.sh");
    writeBytes(list, salesList(ListRows));
    writeBytes(firstOrders, salesList(RepliesEach));
    writeBytes(script, WriterScript);

    // The orders the writers answer are there before they start.
    QProcess first;
    first.start(program, {"--db", db, "import", firstOrders});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

    QElapsedTimer took;
    took.start();
    std::vector<Started> processes;
    for (int writer = 0; writer < Writers; ++writer)
        processes.push_back(start(QStringLiteral("writer%1").arg(writer), QStringLiteral("bash"),
                                  {script, program, db, QString::number(writer),
                                   QString::fromUtf8(Stages[writer % 4]), QString::number(RepliesEach)}));
    // The imports start once the writers are well under way, so that they meet.
    const std::unique_ptr<OrdersDatabase> watching = store.open();
    ASSERT_TRUE(watching->isAvailable()) << watching->problem().toStdString();
    while (countOf(*watching, "SELECT COUNT(*) FROM replies") < Writers * RepliesEach / 10
           && processes.front().process->state() == QProcess::Running)
        QThread::msleep(50);
    for (int importer = 0; importer < Importers; ++importer)
        processes.push_back(start(QStringLiteral("importer%1").arg(importer), program, {"--db", db, "import", list}));

    for (Started& started : processes) {
        SCOPED_TRACE(started.err.toStdString());
        ASSERT_TRUE(started.process->waitForFinished(TimeoutMs));
        EXPECT_EQ(started.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(started.process->exitCode(), 0);
        EXPECT_EQ(readBytes(started.err), QByteArray());
    }
    std::cout << "[ load     ] " << Writers * RepliesEach << " replies and " << Importers << " imports of "
              << ListRows << " rows: " << took.elapsed() << " ms" << std::endl;

    // The two imports add the other orders between them, each once, and
    // count the rest as there already.
    static const QRegularExpression counted(QStringLiteral("^(\\d+) added, (\\d+) already there\n$"));
    int added = 0;
    for (int importer = 0; importer < Importers; ++importer) {
        const QString out = QString::fromUtf8(readBytes(files.filePath(QStringLiteral("importer%1.out").arg(importer))));
        const QRegularExpressionMatch match = counted.match(out);
        ASSERT_TRUE(match.hasMatch()) << out.toStdString();
        EXPECT_EQ(match.captured(1).toInt() + match.captured(2).toInt(), ListRows) << out.toStdString();
        added += match.captured(1).toInt();
    }
    EXPECT_EQ(added, ListRows - RepliesEach);

    const std::unique_ptr<OrdersDatabase> database = store.open();
    EXPECT_EQ(countOf(*database, "SELECT COUNT(*) FROM orders"), ListRows);
    EXPECT_EQ(countOf(*database, "SELECT COUNT(DISTINCT identifier) FROM orders"), ListRows);
    EXPECT_EQ(countOf(*database, "SELECT COUNT(*) FROM replies"), Writers * RepliesEach);
    EXPECT_EQ(countOf(*database, "SELECT COUNT(DISTINCT reply) FROM replies"), Writers * RepliesEach);
    // Every order the writers answered holds each writer's reply, and only those.
    EXPECT_EQ(countOf(*database, "SELECT COUNT(*) FROM (SELECT order_id FROM replies"
                                 " GROUP BY order_id HAVING COUNT(*) = 8) answered"),
              RepliesEach);
    // "_": the line break that ends each reply.
    EXPECT_EQ(countOf(*database, "SELECT COUNT(*) FROM replies r JOIN orders o ON o.id = r.order_id"
                                 " WHERE r.reply NOT LIKE '%, order ' || SUBSTR(o.identifier, 3) || '_'"),
              0);
}

// Four thousand processes take minutes: on the server only, where the writes
// of many programs meet in earnest (the file's writers wait on one lock, as
// the process tests show).
INSTANTIATE_TEST_SUITE_P(Stores, OrdersUnderLoad, ::testing::Values(StoreKind::Shared), storeKindName);

} // namespace
