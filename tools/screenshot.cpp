// larkpost-screenshot OUTPUT_FOLDER: draws the main window with a filled-in
// reply sheet and template, once on the edit page and once on the result page,
// into edit-page.png and result-page.png, and the orders window with a few
// imported orders into orders.png (the pictures in the README). Run it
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

const char SalesList[] =
    "注文番号,落札者名,商品名,落札価格,発送料金\r\n"
    "A-1001,山田 太郎,青い染付の壺（中古）,15800,1200\r\n"
    "A-1002,佐藤 花子,漆塗りの椀 五客,8400,900\r\n"
    "A-1003,鈴木 一郎,古伊万里の皿,23000,1500\r\n"
    "A-1004,高橋 美咲,竹細工の花籠,4200,700\r\n";

// The orders window over a file of its own with four imported orders, two of
// them answered.
bool drawOrders(TLarkpostFrm& window, LarkpostState& state, const QDir& output)
{
    QTemporaryDir folder;
    state.ordersDatabasePath = folder.filePath(QStringLiteral("orders.sqlite"));
    const QString list = folder.filePath(QStringLiteral("sales.csv"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly) || file.write(SalesList) < 0)
        return false;
    file.close();
    {
        using namespace larkpost::orders;
        OrdersDatabase database(state.ordersDatabasePath);
        const QStringList headers = {"注文番号", "落札者名", "商品名", "落札価格", "発送料金"};
        (void)importSalesList(database, list, mappingByTitles(headers, larkpost::defaultTitles()));
        const std::vector<Stage> stages = database.stages().value();
        const QDateTime morning = QDateTime::currentDateTime().addSecs(-3 * 3600);
        (void)database.recordReply(1, stages[1].id, QStringLiteral("ご入金を確認しました。"), morning);
        (void)database.recordReply(3, stages[0].id, QStringLiteral("ご落札ありがとうございます。"), morning);
    }
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("OrdersBtn")), Qt::LeftButton);
    larkpost::orders::OrdersWindow* orders = window.ordersWindow();
    if (!orders || !QTest::qWaitForWindowExposed(orders))
        return false;
    auto* table = orders->findChild<QTableView*>(QStringLiteral("OrderTable"));
    table->selectRow(1);
    table->resizeColumnsToContents();
    QTest::qWait(100);
    return save(*orders, output.filePath(QStringLiteral("orders.png")));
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
