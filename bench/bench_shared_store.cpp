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
#include "bench/Measures.h"

#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/SharedStoreConnection.h"
#include "saleslist/FieldMapping.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>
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

// What a run cost, in milliseconds: the time waited, and the CPU time of the
// program and of the server's processes together, which other work on the
// machine does not add to. Negative when the run failed.
struct Cost {
    double wall = -1;
    double cpu = -1;
    double serverCpu = -1;   // of that, the server's
};

// A process's fields after its name in /proc/PID/stat: state (0), parent
// (1), ..., utime (11), stime, cutime, cstime.
QList<QByteArray> processFields(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The test server's postmaster: the parent of a process serving this bench
// (on a plain connection: the store would make its tables there).
QString postmasterPid()
{
    const QString name = QStringLiteral("larkpost-bench-postmaster");
    QString pid;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configureSharedStore(db, server(QStringLiteral("postgres")));
        QSqlQuery backend(db);
        if (db.open() && backend.exec(QStringLiteral("SELECT pg_backend_pid()")) && backend.next()) {
            const QList<QByteArray> fields = processFields(backend.value(0).toString());
            if (fields.size() > 1)
                pid = QString::fromLatin1(fields[1]);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return pid;
}

QString ServerPid;   // the postmaster of the server the bench runs beside

// The CPU time of the server's processes so far: those running, and through
// the postmaster those that ended (a process's time goes to its parent's once
// it is reaped).
double serverCpuMilliseconds()
{
    qint64 ticks = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> fields = processFields(pid);
        if (fields.size() < 15 || (pid != ServerPid && QString::fromLatin1(fields[1]) != ServerPid))
            continue;
        for (int field = 11; field <= 14; ++field)
            ticks += fields[field].toLongLong();
    }
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Measures `run` from the outside: its wall-clock time, and the CPU time of
// this process (`who`: RUSAGE_SELF) or of the children it ran
// (RUSAGE_CHILDREN) and of the server.
Cost measure(int who, const std::function<bool()>& run)
{
    // A server process ends a little after its program: the ones before
    // are gone first, this run's are awaited after.
    constexpr int EndingMs = 300;
    QThread::msleep(EndingMs);
    const double programBefore = cpuMilliseconds(who);
    const double serverBefore = serverCpuMilliseconds();
    QElapsedTimer clock;
    clock.start();
    if (!run())
        return {};
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QThread::msleep(EndingMs);
    const double server = serverCpuMilliseconds() - serverBefore;
    return {wall, cpuMilliseconds(who) - programBefore + server, server};
}

bool runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool ran = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ran)
        std::printf("  %s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return ran;
}

QStringList psqlArguments(const QString& database, const QString& command)
{
    return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-d"), database, QStringLiteral("-c"), command};
}

bool runPsql(const QString& database, const QString& command)
{
    return runCommand(QStringLiteral("psql"), psqlArguments(database, command));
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

// The middle of the runs, by CPU time.
Cost middle(std::vector<Cost> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Cost& a, const Cost& b) { return a.cpu < b.cpu; });
    return runs[runs.size() / 2];
}

void printBeside(const char* what, const Cost& ours, const Cost& anchor)
{
    std::printf("shared store: %-44s %5.0f ms wall (ratio %.2f), %5.0f ms CPU (ratio %.2f; the server's %.0f ms)\n",
                what, ours.wall, ours.wall / anchor.wall, ours.cpu, ours.cpu / anchor.cpu, ours.serverCpu);
}

// The import figures: false when a run failed.
bool measureImport(const QString& list)
{
    const FieldMapping mapping = mappingByTitles(ListHeaders, defaultTitles());
    std::vector<Cost> anchor, inWindow, command;
    for (int round = 0; round < 3; ++round) {
        const QString plain = newDatabase();
        if (plain.isEmpty()
            || !runPsql(plain, QStringLiteral("CREATE TABLE anchor (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT,"
                                              " g TEXT)")))
            return false;
        anchor.push_back(measure(RUSAGE_CHILDREN, [&] {
            return runPsql(plain, QStringLiteral("\\copy anchor FROM '%1' WITH (FORMAT csv, HEADER true)").arg(list));
        }));
        dropDatabase(plain);

        const QString window = newStore();
        if (window.isEmpty())
            return false;
        {
            OrdersDatabase store(server(window));
            inWindow.push_back(measure(RUSAGE_SELF, [&] {
                const auto imported = importSalesList(store, list, mapping);
                return imported && imported->added == Rows;
            }));
        }
        dropDatabase(window);

        const QString cli = newStore();
        if (cli.isEmpty())
            return false;
        const SharedStoreAddress address = server(cli);
        const QString db =
            QStringLiteral("postgresql://%1@%2:%3/%4").arg(address.user, address.host).arg(address.port).arg(cli);
        command.push_back(measure(RUSAGE_CHILDREN, [&] {
            return runCommand(QStringLiteral(LARKPOST_ORDERS_PATH),
                              {QStringLiteral("--db"), db, QStringLiteral("import"), list});
        }));
        dropDatabase(cli);
    }
    for (const auto* runs : {&anchor, &inWindow, &command})
        if (std::any_of(runs->begin(), runs->end(), [](const Cost& run) { return run.cpu < 0; }))
            return false;
    const Cost plain = middle(anchor);
    std::printf("shared store: import of %d rows; the anchor, psql \\copy (the whole command): %.0f ms wall,"
                " %.0f ms CPU (psql and the server; the server's %.0f ms)\n",
                Rows, plain.wall, plain.cpu, plain.serverCpu);
    printBeside("import in the window (goal <= 3)", middle(inWindow), plain);
    printBeside("larkpost-orders import, the whole command", middle(command), plain);
    return true;
}

} // namespace

void runSharedStoreBench()
{
    if (qEnvironmentVariable("LARKPOST_TEST_POSTGRES") != u"1") {
        std::printf("shared store: no server (run through scripts/with-postgres.sh)\n");
        return;
    }
    ServerPid = postmasterPid();
    QTemporaryDir dir;
    const QString list = writeList(dir);
    if (ServerPid.isEmpty() || !measureImport(list)) {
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
