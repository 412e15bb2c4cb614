// The shared store on a PostgreSQL server: importing 100,000 rows beside
// psql's \copy of the same file into a table of the same columns (the anchor,
// in the same run), and recording one reply while 8 writers record at once
// (median and 99th percentile). Wall-clock times: the server's work is done in
// its own processes. Run beside a server: scripts/with-postgres.sh
// build/bench/larkpost-bench shared-store
#include "bench/Benchmarks.h"

#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/SharedStoreConnection.h"
#include "saleslist/FieldMapping.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace larkpost;
using namespace larkpost::orders;

// Also the upper bound of the order numbers the writers pick, so both uses have to change
// together.
constexpr int Rows = 100000;
constexpr int Writers = 8;
constexpr int RepliesEach = 200;

// The port is 0 when PGPORT is unset or not a number. Only the database name varies between
// callers.
SharedStoreAddress server(const QString& database)
{
    SharedStoreAddress address;
    address.host = qEnvironmentVariable("PGHOST");
    address.port = qEnvironmentVariableIntValue("PGPORT");
    address.user = qEnvironmentVariable("PGUSER");
    address.database = database;
    return address;
}

// True only if psql started, ended normally and returned 0. It inherits this process's
// environment, so the PG variables that server() reads steer it too. The wait has no limit,
// because Qt's default of 30 seconds could cut off a long copy.
bool runPsql(const QString& database, const QString& command)
{
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                        QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), database,
                                        QStringLiteral("-c"), command});
    return psql.waitForFinished(-1) && psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
}

QString writeList(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sales.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("注文番号,落札者名,商品名,落札価格,発送料金,メモ,終了日時\r\n");
    // The item name holds a comma and so stands in quotes. Both %1 take the row number, and the
    // day stays within 1 to 28, valid in December. Row 100 gives bidder 3, price 1100 and day 17.
    for (int row = 0; row < Rows; ++row)
        file.write(QStringLiteral("A-%1,山田 太郎%2,\"青い壺, 中古 (%1)\",%3,800,ご入金ありがとうございました,"
                                  "2026/12/%4 21:05\r\n")
                       .arg(row)
                       .arg(row % 97)
                       .arg(1000 + row % 5000)
                       .arg(1 + row % 28)
                       .toUtf8());
    return path;
}

// Takes its own copy to sort and rounds the rank down, without interpolating: of 1600 values, a
// share of 0.5 reads index 799 and 0.99 reads index 1583. The list must hold at least one value.
double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

void runSharedStoreBench()
{
    if (qEnvironmentVariable("LARKPOST_TEST_POSTGRES") != u"1") {
        std::printf("shared store: no server (run through scripts/with-postgres.sh)\n");
        return;
    }
    // Id128 is 32 hex digits without braces or dashes, so the name needs no quoting in the SQL and
    // each run gets its own database.
    const QString database = QStringLiteral("larkpost_bench_") + QUuid::createUuid().toString(QUuid::Id128);
    if (!runPsql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database))) {
        std::printf("shared store: the bench database could not be made\n");
        return;
    }
    QTemporaryDir dir;
    const QString list = writeList(dir);

    QElapsedTimer clock;
    clock.start();
    // The anchor's time covers two psql starts and this CREATE TABLE besides the copy. If the
    // table cannot be made, the copy fails too and `copied` reports it.
    runPsql(database, QStringLiteral("CREATE TABLE anchor (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT)"));
    const bool copied = runPsql(database, QStringLiteral("\\copy anchor FROM '%1' WITH (FORMAT csv, HEADER true)").arg(list));
    const double anchorMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    double importMs = 0;
    {
        // Opened before the clock restarts, so connecting and preparing the store stay out of the
        // import's time.
        OrdersDatabase store(server(database));
        const QStringList headers = {"注文番号", "落札者名", "商品名", "落札価格", "発送料金", "メモ", "終了日時"};
        clock.restart();
        const auto imported = importSalesList(store, list, mappingByTitles(headers, defaultTitles()));
        importMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!imported || imported->added != Rows || !copied) {
            std::printf("shared store: the import failed\n");
            return;
        }
    }
    std::printf("shared store: import of %d rows %.0f ms; psql \\copy %.0f ms; ratio %.1f (goal <= 3)\n", Rows,
                importMs, anchorMs, importMs / anchorMs);

    // One list per writer, all made before the threads start: each thread appends only to its own,
    // so no lock is needed.
    std::vector<std::vector<double>> latencies(Writers);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer)
        writers.emplace_back([&, writer] {
            // Each thread opens its own store, since Qt allows a database connection to be used
            // only in the thread that created it.
            OrdersDatabase store(server(database));
            QElapsedTimer each;
            for (int reply = 0; reply < RepliesEach; ++reply) {
                // The product is taken modulo Rows before 1 is added. Writer 1's first reply gives
                // 200 * 37 + 1 = 7401. The largest product, 1599 * 37 = 59163, stays below Rows,
                // so no order is picked twice.
                const qint64 order = 1 + (writer * RepliesEach + reply) * 37 % Rows;
                each.start();
                // A reply that fails adds no time; it shows only as a lower recorded count in the
                // printed line.
                if (store.recordReply(order, std::nullopt, QStringLiteral("ありがとうございました"),
                                      QDateTime::currentDateTimeUtc()))
                    latencies[writer].push_back(static_cast<double>(each.nsecsElapsed()) / 1e6);
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    std::vector<double> all;
    for (const auto& some : latencies)
        all.insert(all.end(), some.begin(), some.end());
    std::printf("shared store: one reply with %d writers: median %.2f ms, 99th percentile %.2f ms (%zu of %d recorded; "
                "goal <= 20 ms)\n",
                Writers, percentile(all, 0.5), percentile(all, 0.99), all.size(), Writers * RepliesEach);
    // Sent from the postgres database because a session cannot drop the one it is connected to;
    // FORCE ends connections still open there.
    runPsql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
}
