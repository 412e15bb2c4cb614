// The shared store through the real window: choosing it in 保存先..., the
// password asked only when libpq has none and asked again when wrong, and
// back to the file on this PC.
#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"
#include "orders/OrderListModel.h"
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/tests/TestStores.h"
#include "orders/window/OrdersWindow.h"
#include "orders/window/StoreOpening.h"
#include "tests/support/TestFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

using namespace larkpost;
using namespace larkpost::orders::testing;

namespace {

// Drives the orders window by clicks and scripted dialogs against a running database server, while
// a second OrdersDatabase on the same store plays the other PC. A test opens the window on a file
// in a temporary folder, chooses the server through chooseServer, then fetches
// window->ordersWindow() again, because the choice makes the window open anew and earlier
// references belong to the old one. Answers to dialogs have to be registered before the click that
// opens them. Results are read both from what the window shows and from the other connection, so a
// test sees what was displayed as well as what was stored.
class SharedStoreWindow : public WindowTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    // EXPECT_TRUE is used because the ASSERT macros need a function returning void, and this one
    // returns a reference.
    orders::OrdersWindow& openOrders()
    {
        QTest::mouseClick(window->findChild<QToolButton*>("OrdersBtn"), Qt::LeftButton);
        orders::OrdersWindow* orders = window->ordersWindow();
        EXPECT_TRUE(orders && orders->isVisible());
        return *orders;
    }

    // Chooses the test server's store in 保存先... as the user types it;
    // `next` is set to answer the dialog that follows.
    void chooseServer(orders::OrdersWindow& orders, const SharedStoreAddress& server,
                      const std::function<void()>& next = {})
    {
        // The handler is registered before the click, since the dialog opens from inside that
        // click. It captures `server` and `next` by reference, so it has to run before this
        // function returns.
        whenModalOpens([&](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("SharedStore")->setChecked(true);
            dialog.findChild<QLineEdit*>("StoreHost")->setText(server.host);
            dialog.findChild<QSpinBox*>("StorePort")->setValue(server.port);
            dialog.findChild<QLineEdit*>("StoreDatabase")->setText(server.database);
            dialog.findChild<QLineEdit*>("StoreUser")->setText(server.user);
            dialog.findChild<QLineEdit*>("StoreStaffName")->setText(QStringLiteral("花子"));
            // The next answer is registered before accept(), because accepting can bring up the
            // following dialog, and its handler must already be waiting.
            if (next)
                next();
            dialog.accept();
        });
        QTest::mouseClick(orders.findChild<QPushButton*>("StoreBtn"), Qt::LeftButton);
        waitForReopening();
    }

    // The window opens again on the chosen store once the click is over.
    void waitForReopening()
    {
        // qWaitFor runs the event loop while it polls, which lets the queued reopening happen.
        // Callers take the pointer again afterwards instead of keeping the reference they passed
        // in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->ordersWindow() != nullptr; }));
    }

    // Answers the password dialog with `password`; gives what it said.
    static void answerPassword(const QString& password, QString& said, const std::function<void()>& next = {})
    {
        // `password` and `next` are copied because the handler runs after this function has
        // returned. `said` is held by reference, so the caller's string must live until the dialog
        // has been answered.
        whenModalOpens([&said, password, next](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "StorePasswordDialog");
            said = dialog.findChild<QLabel*>()->text();
            dialog.findChild<QLineEdit*>("StorePassword")->setText(password);
            if (next)
                next();
            dialog.accept();
        });
    }

    // Typed passwords are remembered outside the fixture, so one left over from a test could
    // answer for the next, which would then not be asked.
    void TearDown() override { orders::forgetTypedPasswords(); }

    // Another PC imports two orders and binds the first stage's template;
    // this window opens on the store and selects the first order.
    orders::OrdersWindow& selectFirstOrderOnTheServer(orders::OrdersDatabase& other)
    {
        // Set before the window opens, so that it starts on a file in the temporary folder.
        state.ordersDatabasePath = dir.filePath("orders.sqlite");
        const QString list = dir.filePath("list.csv");
        testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
        EXPECT_TRUE(orders::importSalesList(other, list,
                                            orders::mappingByTitles({"注文番号", "落札者名", "商品名"}, defaultTitles())));
        const QString thanks = dir.filePath("thanks.txt");
        testfiles::writeBytes(thanks, "$cw01$様 ありがとうございました\n");
        // Field 1 takes the 落札者名 column, so for order A-1 this template becomes "山田様
        // ありがとうございました\n", the text the reply tests look for in the store.
        EXPECT_TRUE(other.setStageTemplate(other.stages().value()[0].id, thanks));
        // The path of the store's address is the database name behind a slash; mid(1) drops the
        // slash, so "/abc" gives "abc".
        chooseServer(openOrders(), testServer(QUrl(store.address()).path().mid(1)));
        orders::OrdersWindow& orders = *window->ordersWindow();
        EXPECT_TRUE(orders.database().isAvailable()) << orders.database().problem().toStdString();
        auto& table = *orders.findChild<QTableView*>("OrderTable");
        // Making a row current is what selects the order, as a user's click on it would; the
        // column does not matter for that.
        table.setCurrentIndex(table.model()->index(0, 1));
        EXPECT_TRUE(orders.selectedOrder().has_value());
        clickTab(1);   // the reply, ready to copy
        return orders;
    }

    // The list's text for the order in that column.
    static QString listed(orders::OrdersWindow& orders, qint64 order, int column)
    {
        // Looks the row up by order id, so callers do not depend on where the list places the
        // order. An order that is not listed gives an empty text.
        const QAbstractItemModel& model = *orders.findChild<QTableView*>("OrderTable")->model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, orders::OrderListModel::OrderId).data().toLongLong() == order)
                return model.index(row, column).data().toString();
        return {};
    }

    static QString status(orders::OrdersWindow& orders) { return orders.findChild<QLabel*>("OrdersStatus")->text(); }

    // A fresh fixture is built for each test, and the store with it. Setting it up can fail
    // without stopping the constructor, which is why tests that need the server check
    // store.problem() first.
    TestStore store{StoreKind::Shared};
    QTemporaryDir dir;
};

} // namespace

TEST_P(SharedStoreWindow, IsChosenInTheWindowAndAsksForAPasswordOnlyWhenNoneIsFound)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const SharedStoreAddress server = testServer(QUrl(store.address()).path().mid(1));

    // With PGPASSWORD, libpq has the password: nothing is asked.
    chooseServer(openOrders(), server);
    orders::OrdersWindow* shared = window->ordersWindow();
    ASSERT_TRUE(shared);
    ASSERT_TRUE(shared->database().isShared());
    EXPECT_TRUE(shared->database().isAvailable()) << shared->database().problem().toStdString();
    EXPECT_EQ(shared->database().sharedAddress()->staffName, "花子");

    // Back to this PC, then to the server without libpq's password: it is
    // asked, asked again when wrong, and the window works once it is right.
    whenModalOpens([](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("LocalStore")->setChecked(true);
        dialog.accept();
    });
    QTest::mouseClick(shared->findChild<QPushButton*>("StoreBtn"), Qt::LeftButton);
    waitForReopening();
    ASSERT_FALSE(window->ordersWindow()->database().isShared());

    // Kept before the variable is removed: it is the right answer for the second password dialog
    // and the value to put back afterwards.
    const QByteArray password = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    QString firstAsk;
    QString secondAsk;
    // Three dialogs are answered in a chain, each handler registering the next before it accepts:
    // the store choice, then "wrong", then the real password. The inner lambda refers to locals of
    // this test, which outlive the chain because chooseServer waits for the window to open again.
    chooseServer(*window->ordersWindow(), server, [&] {
        answerPassword(QStringLiteral("wrong"), firstAsk,
                       [&] { answerPassword(QString::fromUtf8(password), secondAsk); });
    });
    // The environment belongs to the whole process, so the password goes back before anything else
    // connects; later tests count on libpq finding it there.
    qputenv("PGPASSWORD", password);
    EXPECT_TRUE(firstAsk.contains(u"パスワードが要ります")) << firstAsk.toStdString();
    EXPECT_TRUE(secondAsk.contains(u"パスワードが違います")) << secondAsk.toStdString();
    EXPECT_TRUE(window->ordersWindow()->database().isAvailable())
        << window->ordersWindow()->database().problem().toStdString();
}

TEST_P(SharedStoreWindow, ShowsWhatAnotherProgramChangesWithinTwoSeconds)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    chooseServer(openOrders(), testServer(QUrl(store.address()).path().mid(1)));
    orders::OrdersWindow& orders = *window->ordersWindow();
    ASSERT_TRUE(orders.database().isAvailable()) << orders.database().problem().toStdString();
    QAbstractItemModel& listed = *orders.findChild<QTableView*>("OrderTable")->model();
    // An empty list at the start means that the two rows seen later can only have come from the
    // other connection.
    ASSERT_EQ(listed.rowCount(), 0);

    // Another PC imports a list and adds a stage.
    const QString list = dir.filePath("list.csv");
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
    const std::unique_ptr<orders::OrdersDatabase> other = store.open();
    const QStringList headers{"注文番号", "落札者名", "商品名"};
    ASSERT_TRUE(orders::importSalesList(*other, list, orders::mappingByTitles(headers, defaultTitles())));
    ASSERT_TRUE(other->addStage(QStringLiteral("評価"), {}));

    // Nothing is clicked here: the window has to notice the change by itself while qWaitFor runs
    // the event loop. The wait for the stage below has its own 2000 ms, counted from the end of
    // this one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed.rowCount() == 2; }, 2000));
    auto* stages = orders.findChild<QComboBox*>("StageChoice");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stages->findText(QStringLiteral("評価")) >= 0; }, 2000));
}

TEST_P(SharedStoreWindow, AnOrderSomeoneElseTookLatelyShowsWhoAndStillOpens)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("list.csv");
    testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
    const std::unique_ptr<orders::OrdersDatabase> other = store.open();
    const QStringList headers{"注文番号", "落札者名", "商品名"};
    ASSERT_TRUE(orders::importSalesList(*other, list, orders::mappingByTitles(headers, defaultTitles())));
    const QDateTime taken = QDateTime::currentDateTimeUtc().addSecs(-120);
    // Order 1 was taken 2 minutes ago and order 2 a further 11 minutes earlier, 13 minutes ago in
    // all. The first counts as lately and is shown, the second is not, so the window's limit has
    // to lie between the two.
    ASSERT_TRUE(other->claimOrder(1, QStringLiteral("太郎"), taken));
    ASSERT_TRUE(other->claimOrder(2, QStringLiteral("太郎"), taken.addSecs(-11 * 60)));   // long ago

    chooseServer(openOrders(), testServer(QUrl(store.address()).path().mid(1)));
    orders::OrdersWindow& orders = *window->ordersWindow();
    auto& table = *orders.findChild<QTableView*>("OrderTable");
    auto* status = orders.findChild<QLabel*>("OrdersStatus");
    table.setCurrentIndex(table.model()->index(0, 1));
    // The claim is stored in UTC but shown in local time, hence toLocalTime() before formatting.
    EXPECT_EQ(status->text(), QStringLiteral("担当: 太郎 (%1 から)").arg(taken.toLocalTime().toString("HH:mm")));
    EXPECT_EQ(orders.selectedOrder(), 1);
    // The fields are filled in spite of the other person's claim: it informs the user and does not
    // lock the order.
    EXPECT_EQ(text(1), "山田");

    table.setCurrentIndex(table.model()->index(1, 1));
    EXPECT_FALSE(status->text().contains(u"担当")) << status->text().toStdString();
    // The other PC now sees this user on the order.
    const auto mine = other->claimByOthers(2, QStringLiteral("太郎"), QDateTime::currentDateTimeUtc()).value();
    // The question is put as 太郎, whose own claim is left out of the answer. What comes back is the
    // claim that selecting the row wrote under 花子, the name chooseServer typed.
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->staff, "花子");
}

TEST_P(SharedStoreWindow, TakesTheOrdersOfThisPcOnceFromItsButton)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    {
        // The inner block closes this connection before the window opens the same file.
        orders::OrdersDatabase file(state.ordersDatabasePath);
        const QString list = dir.filePath("list.csv");
        testfiles::writeBytes(list, "注文番号,落札者名,商品名\nA-1,山田,壺\nA-2,佐藤,皿\n");
        const QStringList headers{"注文番号", "落札者名", "商品名"};
        ASSERT_TRUE(orders::importSalesList(file, list, orders::mappingByTitles(headers, defaultTitles())));
    }
    orders::OrdersWindow& local = openOrders();
    EXPECT_FALSE(local.findChild<QPushButton*>("CopyToSharedBtn")->isVisible());
    chooseServer(local, testServer(QUrl(store.address()).path().mid(1)));
    orders::OrdersWindow& shared = *window->ordersWindow();
    auto* copy = shared.findChild<QPushButton*>("CopyToSharedBtn");
    ASSERT_TRUE(copy->isVisible());

    // Scripted before the click because the copy asks for confirmation; the second click further
    // down gets an answer of its own.
    platform.scriptConfirm(Answer::Yes);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(shared.findChild<QTableView*>("OrderTable")->model()->rowCount(), 2);
    EXPECT_TRUE(shared.findChild<QLabel*>("OrdersStatus")->text().contains(u"注文 2 件"));
    platform.scriptConfirm(Answer::Yes);
    QTest::mouseClick(copy, Qt::LeftButton);
    // The second copy finds both orders already there, so it reports 0 orders and 0 replies
    // written and 2 skipped, and the count below stays at 2 instead of growing to 4.
    EXPECT_TRUE(shared.findChild<QLabel*>("OrdersStatus")->text().contains(u"注文 0 件と返信 0 件を写しました (2 件はすでに"))
        << shared.findChild<QLabel*>("OrdersStatus")->text().toStdString();
    EXPECT_EQ(shared.database().orderCount().value(), 2);
}

TEST_P(SharedStoreWindow, AServerThatCannotBeReachedIsNamedAndTheStoreCanStillBeChosenAgain)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    SharedStoreAddress nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    // No server is expected to listen on port 1 of this machine, so the connection fails. The
    // fixture's own store plays no part, which is why its problem() is not checked here.
    nowhere.port = 1;
    chooseServer(openOrders(), nowhere);
    orders::OrdersWindow& orders = *window->ordersWindow();
    EXPECT_FALSE(orders.database().isAvailable());
    EXPECT_TRUE(orders.findChild<QLabel*>("OrdersStatus")->text().contains(u"127.0.0.1:1"));
    // Without a store there is nothing to import into, but the button for choosing another store
    // has to stay usable, or the user could not get out of this state.
    EXPECT_FALSE(orders.findChild<QPushButton*>("ImportBtn")->isEnabled());
    EXPECT_TRUE(orders.findChild<QPushButton*>("StoreBtn")->isEnabled());
    // The main window's own work goes on.
    EXPECT_TRUE(window->controls().OpenBtn->isEnabled());
}

TEST_P(SharedStoreWindow, AReplyOnAnOrderSomeoneMovedMeanwhileSaysSoShowsTheNewStageAndIsKept)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    const std::unique_ptr<orders::OrdersDatabase> other = store.open();
    orders::OrdersWindow& orders = selectFirstOrderOnTheServer(*other);
    const qint64 order = orders.selectedOrder().value_or(0);
    const std::vector<orders::Stage> stages = other->stages().value();
    // Another PC confirms the payment while this one writes its thanks.
    ASSERT_TRUE(other->recordReply(order, stages[1].id, QStringLiteral("入金を確認しました"),
                                   QDateTime::currentDateTimeUtc()));

    QTest::mouseClick(window->controls().AllCopyBtn, Qt::LeftButton);
    EXPECT_TRUE(status(orders).contains(u"ほかの人が「入金確認」に進めていました")) << status(orders).toStdString();
    EXPECT_EQ(listed(orders, order, orders::OrderListModel::StageReached), "入金確認");
    // The late reply is recorded without pulling the order back to the stage it was written for.
    // Both replies are kept, the other PC's first and this window's second.
    EXPECT_EQ(other->order(order).value()->stageId, stages[1].id);
    const std::vector<orders::ReplyRecord> record = other->replies(order).value();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1].reply, "山田様 ありがとうございました\n");
}

TEST_P(SharedStoreWindow, AReplyCopiedWhileTheServerIsAwayWaitsAsUnsentAndGoesOnceItIsBack)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    // The temporary connection lasts until the end of this statement, so it is closed before the
    // server is stopped.
    orders::OrdersWindow& orders = selectFirstOrderOnTheServer(*store.open());
    // A short interval lets the waiting reply go out soon after the restart.
    orders.setUnsentRetryInterval(200);
    const qint64 order = orders.selectedOrder().value_or(0);

    ASSERT_TRUE(stopTestServer());
    QTest::mouseClick(window->controls().AllCopyBtn, Qt::LeftButton);
    // Both texts are read while the server is down, since a retry could change them once it
    // answers. It is started again before they are checked, so a failed check does not leave it
    // stopped for the tests that follow.
    const QString said = status(orders);
    const QString marked = listed(orders, order, orders::OrderListModel::LastReply);
    const bool started = startTestServer();
    ASSERT_TRUE(started);
    EXPECT_TRUE(said.contains(u"この PC に残しました")) << said.toStdString();
    EXPECT_EQ(marked, "未送信");

    // The window sends it by itself once the server answers, and only once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listed(orders, order, orders::OrderListModel::LastReply) != u"未送信"; }, 10000));
    EXPECT_TRUE(status(orders).contains(u"返信 1 件を共有データベースに送りました")) << status(orders).toStdString();
    // Leaves time for two more retries at 200 ms, so a reply sent twice would show up as a second
    // record below.
    QTest::qWait(500);
    const std::unique_ptr<orders::OrdersDatabase> after = store.open();
    const std::vector<orders::ReplyRecord> record = after->replies(order).value();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].reply, "山田様 ありがとうございました\n");
    EXPECT_EQ(after->order(order).value()->stageId, after->stages().value()[0].id);
}

TEST_P(SharedStoreWindow, RepliesWaitingForTheServerGoAfterAnImportInsteadOfBreakingIt)
{
    ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    const std::unique_ptr<orders::OrdersDatabase> other = store.open();
    orders::OrdersWindow& orders = selectFirstOrderOnTheServer(*other);
    // One hour keeps the timer from firing during the test, so the reply is still waiting when the
    // import begins.
    orders.setUnsentRetryInterval(3600 * 1000);
    const qint64 order = orders.selectedOrder().value_or(0);
    ASSERT_TRUE(stopTestServer());
    QTest::mouseClick(window->controls().AllCopyBtn, Qt::LeftButton);
    ASSERT_TRUE(startTestServer());
    ASSERT_EQ(listed(orders, order, orders::OrderListModel::LastReply), "未送信");
    // The server is back: taking another order reads it at once.
    auto& table = *orders.findChild<QTableView*>("OrderTable");
    table.setCurrentIndex(table.model()->index(1, 1));
    // Row 1 holds whichever of the two orders was not selected first, so the check works for
    // either listing order.
    EXPECT_EQ(orders.selectedOrder(), std::optional<qint64>(order == 1 ? 2 : 1)) << status(orders).toStdString();

    QByteArray bytes = "注文番号,落札者名,商品名\n";
    // Enough rows, B-0 to B-2999, to keep the import busy while the window handles events in
    // between. With the two orders already stored, the count comes to 3002.
    for (int row = 0; row < 3000; ++row)
        bytes += "B-" + QByteArray::number(row) + ",山田,壺\n";
    const QString list = dir.filePath("more.csv");
    testfiles::writeBytes(list, bytes);
    platform.scriptOpenFileName(list);
    // From now on the retry is due whenever the window looks at its events,
    // as it does while the import reads the list.
    whenModalOpens([&](QDialog& mapping) {
        // Changed only once the column mapping is on screen, so that the retry falls due during
        // the import and not before it.
        orders.setUnsentRetryInterval(0);
        mapping.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    EXPECT_TRUE(status(orders).contains(u"3000 件の注文を追加しました")) << status(orders).toStdString();
    EXPECT_EQ(store.open()->orderCount().value(), 3002);

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listed(orders, order, orders::OrderListModel::LastReply) != u"未送信"; }, 10000));
    // Exactly one record: the reply went out after the import, and the constantly due retry did
    // not send it again.
    EXPECT_EQ(store.open()->replies(order).value().size(), 1u);
}

// With a single value, each TEST_P above runs once; storeKindName supplies the ending of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Server, SharedStoreWindow, ::testing::Values(StoreKind::Shared), storeKindName);
