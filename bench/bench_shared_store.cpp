// The shared store on a PostgreSQL server:
// - importing 100,000 rows beside psql's \copy of the same file into a table
//   of the same columns (the anchor, in the same run): the import as the
//   orders window runs it (the store already open) and the whole
//   `larkpost-orders import` command, beside the whole psql command; each the
//   middle of three runs, each run into a new database whose tables were made
//   beforehand;
// - recording one reply while 8 writers record at once (median and 99th
//   percentile).
// Wall-clock times: the server's work is done in its own processes. Run
// beside a server with durable commits, as a real one has:
// scripts/with-postgres.sh -o fsync=on build/bench/larkpost-bench shared-store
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

constexpr int Rows = 100000;
constexpr int Writers = 8;
constexpr int RepliesEach = 200;

SharedStoreAddress server(const QString& database)
{
    SharedStoreAddress address;
    address.host = qEnvironmentVariable("PGHOST");
    address.port = qEnvironmentVariableIntValue("PGPORT");
    address.user = qEnvironmentVariable("PGUSER");
    address.database = database;
    return address;
}

// Wall-clock milliseconds of the whole command; negative when it failed.
double runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    const bool ran = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ran)
        std::printf("  %s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return ran ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}

// The whole psql command, in milliseconds; negative when it failed.
double timedPsql(const QString& database, const QString& command)
{
    return runCommand(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                               QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), database,
                                               QStringLiteral("-c"), command});
}

bool runPsql(const QString& database, const QString& command)
{
    return timedPsql(database, command) >= 0;
}

QString newDatabase()
{
    const QString database = QStringLiteral("larkpost_bench_") + QUuid::createUuid().toString(QUuid::Id128);
    return runPsql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database)) ? database
                                                                                                  : QString();
}

void dropDatabase(const QString& database)
{
    runPsql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
}

// A new database holding the store's tables, made by opening it once.
QString newStore()
{
    const QString database = newDatabase();
    if (database.isEmpty() || !OrdersDatabase(server(database)).isAvailable())
        return {};
    return database;
}

const QStringList ListHeaders = {"注文番号", "落札者名", "商品名", "落札価格", "発送料金", "メモ", "終了日時"};

QString writeList(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sales.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("注文番号,落札者名,商品名,落札価格,発送料金,メモ,終了日時\r\n");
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

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

double middle(const std::vector<double>& runs)
{
    return percentile(runs, 0.5);
}

// The import figures: false when a run failed.
bool measureImport(const QString& list)
{
    const FieldMapping mapping = mappingByTitles(ListHeaders, defaultTitles());
    std::vector<double> anchor, inWindow, command;
    for (int round = 0; round < 3; ++round) {
        const QString plain = newDatabase();
        if (plain.isEmpty()
            || !runPsql(plain, QStringLiteral("CREATE TABLE anchor (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT,"
                                              " g TEXT)")))
            return false;
        anchor.push_back(
            timedPsql(plain, QStringLiteral("\\copy anchor FROM '%1' WITH (FORMAT csv, HEADER true)").arg(list)));
        dropDatabase(plain);

        const QString window = newStore();
        if (window.isEmpty())
            return false;
        {
            OrdersDatabase store(server(window));
            QElapsedTimer clock;
            clock.start();
            const auto imported = importSalesList(store, list, mapping);
            inWindow.push_back(imported && imported->added == Rows ? static_cast<double>(clock.nsecsElapsed()) / 1e6
                                                                   : -1);
        }
        dropDatabase(window);

        const QString cli = newStore();
        if (cli.isEmpty())
            return false;
        const SharedStoreAddress address = server(cli);
        command.push_back(runCommand(QStringLiteral(LARKPOST_ORDERS_PATH),
                                     {QStringLiteral("--db"),
                                      QStringLiteral("postgresql://%1@%2:%3/%4")
                                          .arg(address.user, address.host)
                                          .arg(address.port)
                                          .arg(cli),
                                      QStringLiteral("import"), list}));
        dropDatabase(cli);
    }
    for (const auto* runs : {&anchor, &inWindow, &command})
        if (std::any_of(runs->begin(), runs->end(), [](double ms) { return ms < 0; }))
            return false;
    const double plain = middle(anchor);
    std::printf("shared store: import of %d rows, psql \\copy (the whole command) %.0f ms (the anchor)\n", Rows, plain);
    std::printf("shared store: import in the window %.0f ms: ratio %.2f; larkpost-orders import (the whole command)"
                " %.0f ms: ratio %.2f (goal <= 3)\n",
                middle(inWindow), middle(inWindow) / plain, middle(command), middle(command) / plain);
    return true;
}

} // namespace

void runSharedStoreBench()
{
    if (qEnvironmentVariable("LARKPOST_TEST_POSTGRES") != u"1") {
        std::printf("shared store: no server (run through scripts/with-postgres.sh)\n");
        return;
    }
    QTemporaryDir dir;
    const QString list = writeList(dir);
    if (!measureImport(list)) {
        std::printf("shared store: the import failed\n");
        return;
    }

    const QString database = newStore();
    if (database.isEmpty()) {
        std::printf("shared store: the bench database could not be made\n");
        return;
    }
    {
        // The orders the writers reply to.
        OrdersDatabase store(server(database));
        if (!importSalesList(store, list, mappingByTitles(ListHeaders, defaultTitles()))) {
            std::printf("shared store: the import failed\n");
            return;
        }
    }
    std::vector<std::vector<double>> latencies(Writers);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer)
        writers.emplace_back([&, writer] {
            OrdersDatabase store(server(database));
            QElapsedTimer each;
            for (int reply = 0; reply < RepliesEach; ++reply) {
                const qint64 order = 1 + (writer * RepliesEach + reply) * 37 % Rows;
                each.start();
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
    dropDatabase(database);
}
