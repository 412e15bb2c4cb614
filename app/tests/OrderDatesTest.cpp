// Dates counted from an order's own days: a column of its row, its 落札日 and
// the day a stage's reply was recorded, in the window while the order is
// selected; without an order selected they stay as written.
#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"
#include "app/OrderDays.h"
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/window/OrdersWindow.h"
#include "tests/support/TestFiles.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace larkpost;
using larkpost::testfiles::writeBytes;

namespace {

class OrderDates : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MainWindowTestAccess::setClock(*window, [] { return QDate(2026, 12, 16); });
        state.ordersDatabasePath = dir.filePath("orders.sqlite");
    }

    orders::OrdersWindow& openOrdersWithList(const QByteArray& list)
    {
        const QString path = dir.filePath("sales.csv");
        writeBytes(path, list);
        QTest::mouseClick(window->findChild<QToolButton*>("OrdersBtn"), Qt::LeftButton);
        orders::OrdersWindow& orders = *window->ordersWindow();
        platform.scriptOpenFileName(path);
        whenModalOpens([](QDialog& mapping) { mapping.accept(); });
        QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
        return orders;
    }

    static void selectRow(orders::OrdersWindow& orders, int row)
    {
        auto* view = orders.findChild<QTableView*>("OrderTable");
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    QString replyShown()
    {
        clickTab(0);
        clickTab(1);
        return reply();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(OrderDates, ColumnsAndStagesOfTheSelectedOrderNameDays)
{
    orders::OrdersWindow& orders = openOrdersWithList("注文番号,落札者名,終了日時,入金日\n"
                                                      "A-1,山田,2026/12/16 22:15,2026年12月24日\n"
                                                      "A-2,佐藤,2027-01-30,\n");
    orders::OrdersDatabase& database = orders.database();
    ASSERT_EQ(database.orderCount().value(), 2);
    // The first order's payment was confirmed on the 21st (noon in UTC: the
    // same local day almost everywhere).
    const orders::Stage paid = database.stages().value().at(1);
    ASSERT_EQ(paid.name, "入金確認");
    ASSERT_TRUE(database.recordReply(1, paid.id, QStringLiteral("x"),
                                     QDateTime(QDate(2026, 12, 21), QTime(12, 0), Qt::UTC)));

    ui().RichEdit1->setPlainText(QStringLiteral(
        "$cw01$ $date(終了日時)+5$ $bdate(入金日)+2$ $date(入金確認)+1$ $date(発送連絡)$ $date$"));
    const struct {
        int row;
        const char* reply;
    } cases[] = {
        {0, "山田 12月21日(月) 12月28日(月) 12月22日(火) $date(発送連絡)$ 12月16日(水)\n"},
        // No payment day written and no stage replied: those stay as written.
        {1, "佐藤 2月4日(木) $bdate(入金日)+2$ $date(入金確認)+1$ $date(発送連絡)$ 12月16日(水)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        selectRow(orders, c.row);
        QApplication::setActiveWindow(window.get());
        EXPECT_EQ(replyShown().toStdString(), c.reply);
    }

    // With the orders window closed no order is chosen: only the fields and today remain.
    orders.close();
    EXPECT_EQ(replyShown().toStdString(), "佐藤 $date(終了日時)+5$ $bdate(入金日)+2$ "
                                          "$date(入金確認)+1$ $date(発送連絡)$ 12月16日(水)\n");
}

TEST(OrderDays, NameColumnsTheAuctionDayAndStagesColumnsFirst)
{
    QTemporaryDir dir;
    orders::OrdersDatabase database(dir.filePath("orders.sqlite"));
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    const QString list = dir.filePath("sales.csv");
    writeBytes(list, "注文番号,終了日時,入金確認,発送日\nA-1,2026/12/16 22:15,済,2026-12-20\n");
    orders::FieldMapping mapping;
    mapping.idHeader = QStringLiteral("注文番号");
    mapping.dateHeader = QStringLiteral("終了日時");
    const auto imported = orders::importSalesList(database, list, mapping);
    ASSERT_TRUE(imported);
    const orders::Stage paid = database.stages().value().at(1);
    const orders::Stage shipped = database.stages().value().at(2);
    ASSERT_TRUE(database.recordReply(1, paid.id, QStringLiteral("x"), QDateTime(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC)));
    ASSERT_TRUE(database.recordReply(1, shipped.id, QStringLiteral("x"), QDateTime(QDate(2026, 12, 21), QTime(12, 0), Qt::UTC)));
    ASSERT_TRUE(database.recordReply(1, shipped.id, QStringLiteral("x"), QDateTime(QDate(2026, 12, 22), QTime(12, 0), Qt::UTC)));

    const NamedDays days = orderDays(database, 1);
    const struct {
        const char* name;
        QDate day;
    } cases[] = {
        {"終了日時", QDate(2026, 12, 16)},
        {"落札日", QDate(2026, 12, 16)},   // the order's own, though no column has that name
        {"発送日", QDate(2026, 12, 20)},
        {"入金確認", QDate()},              // the column of that name, which is no date, keeps it
        {"発送連絡", QDate(2026, 12, 21)},  // the first reply of the stage
        {"受取お礼", QDate()},              // no reply yet
        {"注文番号", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> day = days.dayOf(QString::fromUtf8(c.name));
        EXPECT_EQ(day.value_or(QDate()), c.day) << c.name;
    }
    EXPECT_TRUE(orderDays(database, 99).isEmpty());
}
