// larkpost-screenshot OUTPUT_FOLDER: draws the main window with a filled-in
// reply sheet and template, once on the edit page and once on the result page,
// into edit-page.png and result-page.png, and the orders window with a few
// imported orders into orders.png (the day's list with the overview) and
// orders-overview.png (the overview alone): the pictures in the README. Run it
// under a display (for example xvfb-run) so that the fonts are the real ones.
#include "app/LarkpostApplication.h"
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "editor/TemplateEditor.h"
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/window/OrdersWindow.h"
#include "platform/QtPlatform.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTextEdit>
#include <cstdio>

namespace {

const char16_t* const Fields[] = {u"山田 太郎", u"青い染付の壺（中古）", u"15,800", u"1,200", u"17,000"};

const char16_t* const Template =
    u"$cw01$ 様\n"
    u"\n"
    u"この度は「$cw02$」をご落札いただき、ありがとうございます。\n"
    u"\n"
    u"　落札価格　$cw03$ 円\n"
    u"　発送料金　$cw04$ 円\n"
    u"　合計　　　[$cw03$+$cw04$] 円（うち消費税 [$cw05$*10/110] 円）\n"
    u"\n"
    u"お手数ですが、合計 $cw05$ 円を下記の口座へお振り込みください。\n";

bool save(QWidget& window, const QString& path)
{
    if (window.grab().save(path))
        return true;
    std::fprintf(stderr, "larkpost-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

// Eight orders from the last days' auctions; some thanked, one paid.
QByteArray salesList()
{
    const QDate today = QDate::currentDate();
    const struct {
        const char* id;
        const char* bidder;
        const char* item;
        int price, fee, daysAgo;
    } rows[] = {
        {"A-1001", "山田 太郎", "青い染付の壺（中古）", 15800, 1200, 9},
        {"A-1002", "佐藤 花子", "漆塗りの椀 五客 共箱付き 未使用に近い美品", 8400, 900, 7},
        {"A-1003", "鈴木 一郎", "古伊万里の皿", 23000, 1500, 6},
        {"A-1004", "高橋 美咲", "竹細工の花籠", 4200, 700, 4},
        {"A-1005", "田中 誠", "ＢＯＳＥ ワイヤレススピーカー", 12800, 800, 3},
        {"A-1006", "伊藤 さくら", "南部鉄器の急須", 9600, 1000, 2},
        {"A-1007", "渡辺 健", "備前焼の徳利と猪口", 6500, 800, 1},
        {"A-1008", "中村 陽子", "京友禅の風呂敷", 3200, 370, 0},
    };
    QByteArray list = "注文番号,落札者名,商品名,落札価格,発送料金,落札日\r\n";
    for (const auto& row : rows)
        list += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n")
                    .arg(QString::fromUtf8(row.id), QString::fromUtf8(row.bidder), QString::fromUtf8(row.item))
                    .arg(row.price)
                    .arg(row.fee)
                    .arg(today.addDays(-row.daysAgo).toString(QStringLiteral("yyyy/MM/dd")))
                    .toUtf8();
    return list;
}

// The orders window over a file of its own with eight imported orders, some
// of them answered over the last days: the day's list with its overview.
bool drawOrders(TLarkpostFrm& window, LarkpostState& state, const QDir& output)
{
    QTemporaryDir folder;
    state.ordersDatabasePath = folder.filePath(QStringLiteral("orders.sqlite"));
    const QString list = folder.filePath(QStringLiteral("sales.csv"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly) || file.write(salesList()) < 0)
        return false;
    file.close();
    {
        using namespace larkpost::orders;
        OrdersDatabase database(state.ordersDatabasePath);
        const QStringList headers = {"注文番号", "落札者名", "商品名", "落札価格", "発送料金", "落札日"};
        (void)importSalesList(database, list, mappingByTitles(headers, larkpost::defaultTitles()));
        const std::vector<Stage> stages = database.stages().value();
        const QDateTime now = QDateTime::currentDateTime();
        const auto reply = [&](qint64 order, int stage, int daysAgo) {
            (void)database.recordReply(order, stages[std::size_t(stage)].id, QStringLiteral("返信"),
                                       now.addDays(-daysAgo).addSecs(-3600));
        };
        for (const auto& [order, daysAgo] : {std::pair{1, 8}, {2, 6}, {3, 5}, {4, 3}, {6, 1}, {7, 0}})
            reply(order, 0, daysAgo);
        reply(1, 1, 4);
        reply(3, 1, 2);
        reply(3, 2, 1);
    }
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("OrdersBtn")), Qt::LeftButton);
    larkpost::orders::OrdersWindow* orders = window.ordersWindow();
    if (!orders || !QTest::qWaitForWindowExposed(orders))
        return false;
    orders->resize(larkpost::orders::OrdersWindow::defaultSize());
    auto* table = orders->findChild<QTableView*>(QStringLiteral("OrderTable"));
    table->selectRow(1);
    QTest::qWait(200);
    auto* overview = orders->findChild<QWidget*>(QStringLiteral("OrdersOverview"));
    return save(*orders, output.filePath(QStringLiteral("orders.png")))
        && overview && save(*overview, output.filePath(QStringLiteral("orders-overview.png")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: larkpost-screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    prepareApplication(application);
    larkpost::initResources();
    QApplication::setWindowIcon(larkpost::programIcon());

    larkpost::QtPlatform platform;
    LarkpostState state;
    TLarkpostFrm window(platform, state);   // no settings file: the defaults
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const LarkpostControls& ui = window.controls();
    for (int index = 1; index <= 5; ++index)
        ui.field(index)->setEditText(QString::fromUtf16(Fields[index - 1]));
    ui.RichEdit1->setPlainText(QString::fromUtf16(Template));
    window.templateEditor().HighlightTemplate();
    QTest::qWait(100);
    if (!save(window, output.filePath(QStringLiteral("edit-page.png"))))
        return 1;

    QTest::mouseClick(ui.PageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      ui.PageControl1->tabBar()->tabRect(1).center());
    QTest::qWait(100);
    if (!save(window, output.filePath(QStringLiteral("result-page.png"))))
        return 1;
    return drawOrders(window, state, output) ? 0 : 1;
}
