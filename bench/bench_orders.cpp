// The orders: importing a sales list of 10,000 and 100,000 rows, and
// larkpost-render --csv writing 10,000 and 100,000 replies, each per row beside
// the rendering of one plain larkpost-render call (the whole command, as a
// script waits for it). The import stands beside the sqlite3 shell importing
// the same file into a table of its own (`.import --csv`), and the day's list
// read from the store beside a plain QSqlQueryModel over the same query. The growth from 10,000 to 100,000 rows shows whether
// the work per row stays the same. The figures are CPU time (user and system,
// of this program for the import and of larkpost-render for the commands): on
// a machine shared with other work, wall-clock time grows with every
// preemption a longer run suffers. The wall-clock times are printed beside.
// The orders window is measured last, over the 100,000 orders imported
// (bench_orders_window.cpp).
#include "bench/Benchmarks.h"
#include "bench/Measures.h"

#include "bench/BenchOrdersWindow.h"

#include "orders/DayList.h"
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "saleslist/FieldMapping.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace larkpost;

const QByteArray Header = "注文番号,落札者名,商品名,落札価格,発送料金,メモ,終了日時\r\n";

QString writeSalesList(const QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("sales-%1.csv").arg(rows));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Header);
    for (int row = 0; row < rows; ++row)
        file.write(QStringLiteral("A-%1,山田 太郎%2,\"青い壺, 中古 (%1)\",%3,800,ご入金ありがとうございました,"
                                  "2026/12/%4 21:05\r\n")
                       .arg(row)
                       .arg(row % 97)
                       .arg(1000 + row % 5000)
                       .arg(1 + row % 28)
                       .toUtf8());
    return path;
}

struct Cost {
    double cpu = 0;    // ms
    double wall = 0;   // ms
};

// One import into a new orders file (which stays for what follows).
Cost importCost(const QTemporaryDir& dir, const QString& list, int rows)
{
    const QString file = dir.filePath(QStringLiteral("orders-%1.sqlite").arg(rows));
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    orders::OrdersDatabase database(file);
    const QStringList headers = {"注文番号", "落札者名", "商品名", "落札価格", "発送料金", "メモ", "終了日時"};
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMilliseconds(RUSAGE_SELF);
    const auto imported =
        orders::importSalesList(database, list, orders::mappingByTitles(headers, defaultTitles()));
    const Cost cost{cpuMilliseconds(RUSAGE_SELF) - cpuBefore, static_cast<double>(timer.nsecsElapsed()) / 1e6};
    if (!imported) {
        const auto* problem = std::get_if<orders::SalesListProblem>(&imported.failure());
        std::printf("  import of %d rows failed: %s\n", rows,
                    qPrintable(problem ? orders::englishText(*problem) : std::get<Failure>(imported.failure()).reason));
    } else if (imported->cancelled || imported->added != rows) {
        std::printf("  import of %d rows added %lld\n", rows, static_cast<long long>(imported->added));
    }
    return cost;
}

Cost runCost(const QStringList& arguments, const QString& program = QStringLiteral(LARKPOST_RENDER_PATH))
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMilliseconds(RUSAGE_CHILDREN);
    process.start(program, arguments);
    process.waitForFinished(-1);
    const Cost cost{cpuMilliseconds(RUSAGE_CHILDREN) - cpuBefore, static_cast<double>(timer.nsecsElapsed()) / 1e6};
    if (process.exitCode() != 0 || process.exitStatus() != QProcess::NormalExit)
        std::printf("  %s failed: %s\n", qPrintable(QFileInfo(program).fileName()),
                    process.readAllStandardError().constData());
    return cost;
}

// The anchor of the import: the sqlite3 shell importing the same file into a
// new table of a new file.
std::optional<Cost> sqliteShellImport(const QTemporaryDir& dir, const QString& list)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return std::nullopt;
    const QString file = dir.filePath(QStringLiteral("shell.db"));
    QFile::remove(file);
    const Cost cost = runCost({file, QStringLiteral(".import --csv %1 t").arg(list)}, shell);
    QFile::remove(file);
    return cost;
}

// The day's list from the store (the progress read in one query, then the
// list made from it), beside a plain QSqlQueryModel reading every row of the
// same query; best of three each.
void dayListBench(const QString& ordersFile)
{
    orders::OrdersDatabase database(ordersFile);
    const std::vector<orders::Stage> stages = database.stages().value();
    const BusinessCalendar calendar;
    double list = 1e300;
    double plain = 1e300;
    std::size_t listed = 0;
    for (int run = 0; run < 3; ++run) {
        double before = cpuMilliseconds(RUSAGE_SELF);
        const auto progress = database.orderProgress();
        const orders::DayList day = orders::makeDayList(progress.value(), stages, calendar, QDate::currentDate());
        list = std::min(list, cpuMilliseconds(RUSAGE_SELF) - before);
        listed = day.orders.size();

        before = cpuMilliseconds(RUSAGE_SELF);
        QSqlQueryModel model;
        model.setQuery(orders::OrdersDatabase::orderProgressQuery(), database.connection());
        while (model.canFetchMore())
            model.fetchMore();
        plain = std::min(plain, cpuMilliseconds(RUSAGE_SELF) - before);
    }
    std::printf("orders: the day's list of %zu orders read and made %.1f ms CPU, a plain QSqlQueryModel over the same "
                "query %.1f ms: %.2fx (at most 1.5x)\n",
                listed, list, plain, list / plain);
}

} // namespace

void runOrdersBench()
{
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("template.txt"));
    {
        QFile file(templatePath);
        file.open(QIODevice::WriteOnly);
        file.write("$cw01$ 様\r\nこの度は「$cw02$」をご落札いただきありがとうございます。\r\n"
                   "お支払い合計は [$cw03$+$cw04$] 円（$cw05$ 円）です。\r\n");
    }

    // The anchor: one plain call, best of five.
    Cost plain{1e300, 1e300};
    for (int run = 0; run < 5; ++run) {
        const Cost call = runCost({"--cw01", "山田 太郎", "--cw02", "青い壺", "--cw03", "1500", "--cw04", "800",
                                   templatePath});
        plain.cpu = std::min(plain.cpu, call.cpu);
        plain.wall = std::min(plain.wall, call.wall);
    }
    std::printf("orders: one plain larkpost-render call %.1f ms CPU (%.1f ms wall)\n", plain.cpu, plain.wall);

    double importPerRow[2] = {};
    double batchPerRow[2] = {};
    const int sizes[2] = {10000, 100000};
    auto print = [&](const char* what, int rows, const Cost& cost) {
        const double perRow = cost.cpu / rows;
        std::printf("orders: %-9s %6d rows %8.1f ms CPU (%8.1f ms wall), %6.1f us a row = %.4f of a plain call\n",
                    what, rows, cost.cpu, cost.wall, perRow * 1e3, perRow / plain.cpu);
        return perRow;
    };
    for (int i = 0; i < 2; ++i) {
        const int rows = sizes[i];
        const QString list = writeSalesList(dir, rows);
        // The best of three each, taken in turns, so that both see the
        // machine's load alike.
        Cost imported{1e300, 1e300};
        std::optional<Cost> shell;
        for (int run = 0; run < 3; ++run) {
            const Cost ours = importCost(dir, list, rows);
            imported = {std::min(imported.cpu, ours.cpu), std::min(imported.wall, ours.wall)};
            if (const std::optional<Cost> theirs = sqliteShellImport(dir, list))
                shell = Cost{std::min(shell ? shell->cpu : 1e300, theirs->cpu),
                             std::min(shell ? shell->wall : 1e300, theirs->wall)};
        }
        importPerRow[i] = print("import", rows, imported);
        if (shell)
            std::printf("orders: sqlite3 .import --csv of the same %d rows %.1f ms CPU (%.1f ms wall): the import "
                        "takes %.2fx (at most 3x)\n",
                        rows, shell->cpu, shell->wall, imported.cpu / shell->cpu);
        else
            std::printf("orders: no sqlite3 shell to import the same rows beside\n");
        const QString outDir = dir.filePath(QStringLiteral("out-%1").arg(rows));
        batchPerRow[i] = print("--csv", rows, runCost({"--csv", list, "--out-dir", outDir, templatePath}));
        QDir(outDir).removeRecursively();
    }
    std::printf("orders: growth 10,000 -> 100,000 rows: import %.2fx, --csv %.2fx (at most 11x)\n",
                importPerRow[1] * sizes[1] / (importPerRow[0] * sizes[0]),
                batchPerRow[1] * sizes[1] / (batchPerRow[0] * sizes[0]));

    // A sales list of 100 MB is read in pieces and imported in one transaction:
    // the memory the program takes stays where it was.
    const int manyRows = 1000000;
    const QString large = writeSalesList(dir, manyRows);
    const double peakBefore = peakMegabytes();
    const Cost largeImport = importCost(dir, large, manyRows);
    std::printf("orders: import of a %.0f MB list (%d rows) %.1f s CPU (%.1f s wall); peak memory %.0f MB before, "
                "%.0f MB after\n",
                static_cast<double>(QFileInfo(large).size()) / (1024 * 1024), manyRows, largeImport.cpu / 1e3,
                largeImport.wall / 1e3, peakBefore, peakMegabytes());

    dayListBench(dir.filePath(QStringLiteral("orders-%1.sqlite").arg(sizes[1])));

    // The window over the 100,000 orders imported above; last, as its list
    // raises the peak memory.
    runOrdersWindowBench(dir.filePath(QStringLiteral("orders-%1.sqlite").arg(sizes[1])));
}
