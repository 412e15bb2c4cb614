// larkpost-orders over 100,000 orders, each command beside a plain sqlite3
// command doing the same amount of work on the same data, in the same run:
// - import of a sales list of 100,000 rows (the whole command: reading,
//   mapping, keeping each row and its auction day, one transaction) beside
//   sqlite3's ".import --csv" of the same file into a table of its own;
// - todo over those orders (a third of them past their first stage, a tenth
//   cancelled) beside sqlite3 writing the same number of lines, sorted, from
//   one query over the orders table.
// CPU time (user and system) of the child processes, the middle of three
// runs; each import goes into a new file.
#include "bench/Benchmarks.h"
#include "bench/Measures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Rows = 100000;

QString writeSalesList(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sales.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("注文番号,落札者名,商品名,落札価格,発送料金,落札日,メモ\r\n");
    for (int row = 0; row < Rows; ++row)
        file.write(QStringLiteral("A-%1,山田 太郎%2,\"青い壺, 中古 (%1)\",%3,800,2026/%4/%5,ご入金ありがとうございました\r\n")
                       .arg(row)
                       .arg(row % 97)
                       .arg(1000 + row % 5000)
                       .arg(1 + row % 12)
                       .arg(1 + row % 28)
                       .toUtf8());
    return path;
}

struct Run {
    double cpu = 0;    // ms
    double wall = 0;   // ms
    bool ok = false;
};

Run runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    const double before = cpuMilliseconds(RUSAGE_CHILDREN);
    process.start(program, arguments);
    process.waitForFinished(-1);
    Run run{cpuMilliseconds(RUSAGE_CHILDREN) - before, static_cast<double>(timer.nsecsElapsed()) / 1e6,
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0};
    if (!run.ok)
        std::printf("  %s failed: %s\n", qPrintable(QDir(program).dirName()), process.readAllStandardError().constData());
    return run;
}

// The middle of three runs by CPU time; `arguments` gets the run's number.
Run middleOfThree(const QString& program, const std::function<QStringList(int)>& arguments)
{
    std::vector<Run> runs;
    for (int round = 0; round < 3; ++round)
        runs.push_back(runProgram(program, arguments(round)));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.cpu < b.cpu; });
    return runs[1];
}

void print(const char* what, const Run& ours, const char* anchor, const Run& theirs)
{
    std::printf("orders-cli: %-38s %8.1f ms CPU (%8.1f ms wall); %-28s %8.1f ms CPU (%8.1f ms wall); ratio %.2f\n",
                what, ours.cpu, ours.wall, anchor, theirs.cpu, theirs.wall, ours.cpu / theirs.cpu);
}

} // namespace

void runOrdersCliBench()
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::printf("orders-cli: sqlite3 not found (LARKPOST_WITH_BENCH=1 bash scripts/install-deps.sh)\n");
        return;
    }
    const QString orders = QStringLiteral(LARKPOST_ORDERS_PATH);
    QTemporaryDir dir;
    const QString list = writeSalesList(dir);
    auto file = [&dir](const char* name, int round) {
        return dir.filePath(QStringLiteral("%1-%2.sqlite").arg(QLatin1String(name)).arg(round));
    };

    const Run import = middleOfThree(orders, [&](int round) {
        return QStringList{QStringLiteral("--db"), file("orders", round), QStringLiteral("import"), list};
    });
    const Run plainImport = middleOfThree(sqlite3, [&](int round) {
        return QStringList{file("plain", round), QStringLiteral(".import --csv %1 t").arg(list)};
    });
    print("import, 100,000 rows", import, "sqlite3 .import --csv", plainImport);

    // The day's list needs progress: a third of the orders replied to their
    // first stage, a tenth cancelled.
    const QString db = file("orders", 0);
    const Run prepared = runProgram(sqlite3, {db,
        QStringLiteral("UPDATE orders SET stage_id = (SELECT MIN(id) FROM stages),"
                       " stage_reached_at = '2026-06-01T00:00:00Z', last_reply_at = '2026-06-01T00:00:00Z'"
                       " WHERE id % 3 = 0; UPDATE orders SET cancelled_at = '2026-06-02T00:00:00Z' WHERE id % 10 = 0")});
    if (!prepared.ok)
        return;
    const Run todo = middleOfThree(orders, [&](int) {
        return QStringList{QStringLiteral("--db"), db, QStringLiteral("todo"), QStringLiteral("--today"),
                           QStringLiteral("2026-07-01")};
    });
    const Run plainTodo = middleOfThree(sqlite3, [&](int) {
        return QStringList{QStringLiteral("-separator"), QStringLiteral("\t"), db,
                           QStringLiteral("SELECT identifier, auction_date, cw01, cw02 FROM orders"
                                          " WHERE cancelled_at IS NULL ORDER BY auction_date, id")};
    });
    print("todo, 100,000 orders", todo, "sqlite3 SELECT ... ORDER BY", plainTodo);
}
