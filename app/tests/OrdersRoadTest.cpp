// The road through the real window: a sales list imported and mapped, an
// order selected, its reply as typing it by hand gives, copying it records it,
// and the record is there after a restart.
#include "ModalDialog.h"
#include "OrderListModel.h"
#include "OrdersDatabase.h"
#include "OrdersWindow.h"
#include "TemplateEditor.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QPushButton>

using namespace larkpost;
using larkpost::testfiles::writeBytes;

namespace {

class OrdersRoad : public WindowTest {
protected:
    orders::OrdersWindow& openOrders()
    {
        QTest::mouseClick(window->findChild<QToolButton*>("OrdersBtn"), Qt::LeftButton);
        orders::OrdersWindow* orders = window->ordersWindow();
        EXPECT_TRUE(orders && orders->isVisible());
        return *orders;
    }

    static QTableView& table(orders::OrdersWindow& orders) { return *orders.findChild<QTableView*>("OrderTable"); }

    static void clickRow(QTableView& view, int row)
    {
        const QRect cell = view.visualRect(view.model()->index(row, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    void backToMainWindow()
    {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(OrdersRoad, ImportMapSelectCopyAndRestart)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("sales.csv");
    // "送料" is not the title of field 4: it is mapped by hand.
    writeBytes(list, "注文番号,落札者名,商品名,落札価格,送料\r\n"
                     "A-1,山田,壺,1500,800\r\n"
                     "A-2,佐藤,\"皿, 大\",12000,500\r\n"
                     "A-3,鈴木,椀,900,300\r\n");
    const QString templatePath = dir.filePath("shipped.txt");
    writeBytes(templatePath, "$cw01$様 $cw02$ 合計[$cw03$+$cw04$]円（$cw05$）\r\n");

    orders::OrdersWindow& orders = openOrders();
    platform.scriptOpenFileName(list);
    whenModalOpens([](QDialog& mapping) {
        auto* shipping = mapping.findChild<QComboBox*>("MapCw04");
        ASSERT_TRUE(shipping);
        EXPECT_EQ(mapping.findChild<QComboBox*>("MapCw01")->currentText(), "落札者名");
        shipping->setCurrentIndex(shipping->findText("送料"));
        mapping.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    ASSERT_EQ(table(orders).model()->rowCount(), 3);
    // The list shows the amounts as the sheet writes them: separators and the total.
    const QAbstractItemModel& listed = *table(orders).model();
    EXPECT_EQ(listed.index(1, orders::OrderListModel::Price).data().toString(), "12,000");
    EXPECT_EQ(listed.index(1, orders::OrderListModel::ShippingFee).data().toString(), "500");
    EXPECT_EQ(listed.index(1, orders::OrderListModel::Total).data().toString(), "12,500");

    // The shipping stage's template, chosen as the user chooses a stage.
    const qint64 shipped = orders.database().stages()[2].id;
    ASSERT_TRUE(orders.database().setStageTemplate(shipped, templatePath));
    auto* stage = orders.findChild<QComboBox*>("StageChoice");
    const int shippedItem = stage->findText("発送連絡");
    stage->setCurrentIndex(shippedItem);
    emit stage->activated(shippedItem);
    EXPECT_EQ(window->templateEditor().currentFileName(), templatePath);

    // The second order's values typed by hand...
    backToMainWindow();
    const QStringList typed = {"佐藤", "皿, 大", "12000", "500"};
    typeInto(1, typed[0]);
    for (int index = 2; index <= 4; ++index) {
        press(Qt::Key_Tab);
        type(typed[index - 1]);
    }
    press(Qt::Key_Tab);
    clickTab(1);
    const QString byHand = reply();
    EXPECT_EQ(byHand, "佐藤様 皿, 大 合計12,500円（12,500）\n");

    // ...and the same order selected in the list.
    clickTab(0);
    for (int index = 1; index <= 5; ++index)
        field(index)->setEditText({});
    clickRow(table(orders), 1);
    EXPECT_EQ(text(3), "12,000");
    backToMainWindow();
    clickTab(1);
    EXPECT_EQ(reply(), byHand);

    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    const qint64 order = *orders.selectedOrder();
    ASSERT_EQ(orders.database().replies(order).size(), 1u);
    // The mail program records the reply only when it starts.
    platform.scriptOpenUrl(false);
    QTest::mouseClick(ui().MailBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(order).size(), 1u);
    platform.scriptOpenUrl(true);
    QTest::mouseClick(ui().MailBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(order).size(), 2u);

    // A restart shows the order at its stage, with its reply.
    window.reset();
    window = std::make_unique<TLarkpostFrm>(platform, state);
    window->show();
    orders::OrdersWindow& reopened = openOrders();
    const QAbstractItemModel& rows = *table(reopened).model();
    EXPECT_EQ(rows.index(1, orders::OrderListModel::Bidder).data().toString(), "佐藤");
    EXPECT_EQ(rows.index(1, orders::OrderListModel::StageReached).data().toString(), "発送連絡");
    EXPECT_FALSE(rows.index(1, orders::OrderListModel::LastReply).data().toString().isEmpty());
    EXPECT_TRUE(rows.index(0, orders::OrderListModel::StageReached).data().toString().isEmpty());
    const std::vector<orders::ReplyRecord> record = reopened.database().replies(order);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].reply, byHand);
    EXPECT_EQ(record[0].stageName, "発送連絡");
}

TEST_F(OrdersRoad, TheListSortsAmountsAsNumbersAndSearchesBidderAndItem)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("sales.csv");
    writeBytes(list, "落札者名,商品名,落札価格\n山田,壺,900\n佐藤,山の絵,\"12,000\"\n鈴木,椀,1500\n");
    orders::OrdersWindow& orders = openOrders();
    platform.scriptOpenFileName(list);
    whenModalOpens([](QDialog& mapping) { mapping.accept(); });
    QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    table(orders).sortByColumn(orders::OrderListModel::Price, Qt::AscendingOrder);
    const QAbstractItemModel& rows = *table(orders).model();
    QStringList bidders;
    for (int row = 0; row < rows.rowCount(); ++row)
        bidders << rows.index(row, orders::OrderListModel::Bidder).data().toString();
    EXPECT_EQ(bidders, (QStringList{"山田", "鈴木", "佐藤"}));

    clickRow(table(orders), 2);
    EXPECT_EQ(text(1), "佐藤");
    auto* search = orders.findChild<QLineEdit*>("OrderSearch");
    search->setText("山");
    EXPECT_EQ(table(orders).model()->rowCount(), 2);
    EXPECT_EQ(orders.selectedOrder(), 2) << "a search that keeps the chosen order keeps it chosen";
    search->setText("椀");
    EXPECT_EQ(table(orders).model()->rowCount(), 1);
    EXPECT_FALSE(orders.selectedOrder()) << "a search that hides it leaves no order chosen";
    EXPECT_EQ(text(1), "佐藤") << "and the sheet as it was";
    // Nothing is recorded while no order is selected.
    ui().RichEdit1->setPlainText("$cw01$");
    clickTab(1);
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    for (const qint64 id : {1, 2, 3})
        EXPECT_EQ(orders.database().replies(id).size(), 0u) << id;
}

TEST_F(OrdersRoad, AnUnusableOrdersFileLeavesTheWindowWorking)
{
    state.ordersDatabasePath = dir.path();   // a folder
    orders::OrdersWindow& orders = openOrders();
    EXPECT_FALSE(orders.findChild<QPushButton*>("ImportBtn")->isEnabled());
    EXPECT_TRUE(orders.findChild<QLabel*>("OrdersStatus")->text().contains("フォルダ"));
    backToMainWindow();
    typeInto(3, "1500");
    press(Qt::Key_Tab);
    EXPECT_EQ(text(3), "1,500");
}
