// The orders worked from the keyboard: each order goes on to its own stage,
// one key copies its reply and moves on, and the keys never act on what an
// input method is still composing.
#include "app/tests/OrdersFixture.h"
#include "editor/TemplateEditor.h"
#include "tests/support/TestFiles.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>

using namespace larkpost;
using larkpost::testfiles::writeBytes;

namespace {

// Works the orders by keys sent to whichever widget has the focus, and counts them. No calendar is
// set, so the machine's own day is in force and the tests check stages and the order of the list,
// not dates.
class OrdersKeys : public OrdersWindowTest {
protected:
    // Ten orders, a template bound to each stage that names the stage and
    // the bidder, and the orders window open and active.
    orders::OrdersWindow& openTenOrders()
    {
        state.ordersDatabasePath = dir.filePath("orders.sqlite");
        QByteArray list = "注文番号,落札者名\n";
        // Order n gets id n, the number A-n and the bidder Bn, so a reply can be traced to its
        // order by the name in it.
        for (int n = 1; n <= 10; ++n)
            list += "A-" + QByteArray::number(n) + ",B" + QByteArray::number(n) + "\n";
        writeBytes(dir.filePath("sales.csv"), list);
        orders::OrdersWindow& orders = openOrders();
        importList(orders, dir.filePath("sales.csv"));
        stages = orders.database().stages().value();
        for (const orders::Stage& stage : stages) {
            const QString path = dir.filePath(QString::number(stage.id) + ".txt");
            writeBytes(path, (stage.name + QStringLiteral(" $cw01$様")).toUtf8());
            // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not
            // compile in a function that returns a reference.
            EXPECT_TRUE(orders.database().setStageTemplate(stage.id, path));
        }
        // Read a second time so that the copies hold the template paths just bound; the tests
        // compare the loaded file with them.
        stages = orders.database().stages().value();
        QApplication::setActiveWindow(&orders);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&orders));
        return orders;
    }

    // The key lands where a user's would, so some widget must have the focus. Pending events are
    // run afterwards, so that the next key meets the finished state.
    void keyInOrders(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ++keysPressed;
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Records a reply at this one stage. The next stage is counted from there even when earlier
    // ones have no reply: order 5, answered at index 2, goes on to index 3.
    void reachStage(orders::OrdersWindow& orders, qint64 order, int stageIndex)
    {
        ASSERT_TRUE(orders.database().recordReply(order, stages[std::size_t(stageIndex)].id, "before",
                                                  QDateTime::currentDateTimeUtc()));
    }

    std::vector<orders::Stage> stages;
    int keysPressed = 0;
};

} // namespace

TEST_F(OrdersKeys, TenOrdersWithKeysOnlyEachRecordedAtItsOwnNextStage)
{
    orders::OrdersWindow& orders = openTenOrders();
    // Orders 3 and 7 were thanked already, order 5 was shipped.
    reachStage(orders, 3, 0);
    reachStage(orders, 7, 0);
    reachStage(orders, 5, 2);

    // The list has the focus, on the first order, which Enter takes.
    ASSERT_EQ(QApplication::focusWidget(), &table(orders));
    EXPECT_FALSE(orders.selectedOrder()) << "the focus alone fills nothing";
    keyInOrders(Qt::Key_Return);
    ASSERT_EQ(orders.selectedOrder(), 1);
    keyInOrders(Qt::Key_Return, Qt::ControlModifier);
    // Two keys so far: Enter to take the order, Ctrl+Enter to copy its reply.
    const int keysForTheFirst = keysPressed;
    // The day's list: due tomorrow (by number), then 3 and 7 (payment),
    // then 5 (receipt).
    const qint64 dayListOrder[] = {1, 2, 4, 6, 8, 9, 10, 3, 7, 5};
    // Starts at 1 because order 1 is already copied. One Ctrl+Enter for each of the others makes 9
    // keys, within the 27 allowed below.
    for (int place = 1; place < 10; ++place) {
        ASSERT_EQ(orders.selectedOrder(), dayListOrder[place]) << "moved on to the next order";
        keyInOrders(Qt::Key_Return, Qt::ControlModifier);
    }
    const int keysAfterTheFirst = keysPressed - keysForTheFirst;
    std::cout << "keys: " << keysForTheFirst << " for the first order, " << keysAfterTheFirst
              << " for the nine others\n";
    EXPECT_LE(keysAfterTheFirst, 3 * 9);

    for (qint64 order = 1; order <= 10; ++order) {
        SCOPED_TRACE(order);
        // The stage the order was due to be answered at: one past its earlier reply, or the first
        // stage if it had none.
        const int next = order == 3 || order == 7 ? 1 : order == 5 ? 3 : 0;
        const std::vector<orders::ReplyRecord> record = orders.database().replies(order).value();
        ASSERT_EQ(record.size(), order == 3 || order == 7 || order == 5 ? 2u : 1u) << "each order once";
        // The newest record is the last. For order 3 the one before it is the reply written by
        // reachStage, which is why two are expected there.
        EXPECT_EQ(record.back().stageName, stages[std::size_t(next)].name);
        EXPECT_EQ(record.back().reply, QStringLiteral("%1 B%2様\n").arg(stages[std::size_t(next)].name).arg(order));
    }
    // Order 5 comes last in the day's list, so its reply is the one left on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("%1 B5様\n").arg(stages[3].name));
}

TEST_F(OrdersKeys, SelectingAnOrderLoadsItsStagesTemplateAndArrowsOnTheClosedStageBoxLoadNone)
{
    orders::OrdersWindow& orders = openTenOrders();
    reachStage(orders, 2, 1);
    auto* stageBox = orders.findChild<QComboBox*>("StageChoice");
    // Row 1 is order 2, answered at index 1, so the click brings up the stage at index 2 and its
    // template.
    clickRow(table(orders), 1);
    EXPECT_EQ(stageBox->currentText(), stages[2].name);
    EXPECT_EQ(window->templateEditor().currentFileName(), stages[2].templatePath);
    clickRow(table(orders), 0);
    EXPECT_EQ(stageBox->currentText(), stages[0].name);
    EXPECT_EQ(window->templateEditor().currentFileName(), stages[0].templatePath);

    stageBox->setFocus();
    keyInOrders(Qt::Key_Down);
    keyInOrders(Qt::Key_Down);
    EXPECT_EQ(window->templateEditor().currentFileName(), stages[0].templatePath) << "no template per key";
    EXPECT_EQ(stageBox->currentText(), stages[0].name);
    // The arrows opened the list, where Enter chooses once.
    QAbstractItemView* list = stageBox->view();
    ASSERT_TRUE(list->isVisible());
    // The item is looked up by name, so the test does not depend on its place in the box. Enter is
    // sent to the opened list itself, where the choice is made.
    list->setCurrentIndex(list->model()->index(stageBox->findText(stages[3].name), 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->templateEditor().currentFileName(), stages[3].templatePath);
}

TEST_F(OrdersKeys, AReplyWithAnEmptyFieldsPlaceholderAsksOnceForAnOrderOnly)
{
    orders::OrdersWindow& orders = openTenOrders();
    // Overwritten before the order is selected, so the new text is what gets loaded. The imported
    // list has two columns, which leaves $cw07$ and $cw08$ without a value, and they stay in the
    // reply as written.
    writeBytes(stages[0].templatePath, "$cw01$様 $cw07$ $cw08$");
    clickRow(table(orders), 0);
    backToMainWindow();
    clickTab(1);
    ASSERT_EQ(reply(), "B1様 $cw07$ $cw08$\n");
    // Emptied first, so that an empty clipboard after the No shows that nothing was copied.
    QApplication::clipboard()->clear();

    platform.scriptConfirm(Answer::No);
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(orders.database().replies(1).value().empty());
    // A single question names both placeholders, and answering No leaves neither a copy nor a
    // record.
    const QStringList asked = platform.textsOf(ScriptedPlatform::CallKind::Confirm);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("$cw07$") && asked[0].contains("$cw08$")) << asked[0].toStdString();

    platform.scriptConfirm(Answer::Yes);
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(1).value().size(), 1u);
    // The same reply for the same order is not asked about again.
    platform.scriptOpenUrl(true);
    QTest::mouseClick(ui().MailBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(1).value().size(), 2u);
    // The two questions are the ones answered No and Yes above; mailing recorded a second reply
    // without adding a third.
    EXPECT_EQ(platform.textsOf(ScriptedPlatform::CallKind::Confirm).size(), 2);

    // Without an order the copy is the documented one: no question.
    orders.close();
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "B1様 $cw07$ $cw08$\n");
    EXPECT_EQ(platform.textsOf(ScriptedPlatform::CallKind::Confirm).size(), 2);
}

TEST_F(OrdersKeys, EnterThatConfirmsAConversionNeitherMovesNorCopies)
{
    orders::OrdersWindow& orders = openTenOrders();
    clickRow(table(orders), 0);
    auto* search = orders.findChild<QLineEdit*>("OrderSearch");
    search->setFocus();
    // The first argument is text still being composed: the line edit displays it, but it is not
    // yet part of its text.
    QInputMethodEvent composing(QStringLiteral("びー"), {});
    QApplication::sendEvent(search, &composing);
    keyInOrders(Qt::Key_Return, Qt::ControlModifier);
    keyInOrders(Qt::Key_Return);
    EXPECT_TRUE(orders.database().replies(1).value().empty()) << "nothing copied";
    EXPECT_EQ(QApplication::focusWidget(), search) << "the focus stays";
    EXPECT_EQ(orders.selectedOrder(), 1);

    // An event with a commit string and no composing text ends the composition and puts B1 into
    // the box.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("B1"));
    QApplication::sendEvent(search, &commit);
    EXPECT_EQ(table(orders).model()->rowCount(), 2) << "B1 and B10";
    keyInOrders(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &table(orders)) << "a committed search goes on to the list";
    // Order 1 is still selected, so the key that did nothing during the composition now records
    // its reply.
    keyInOrders(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(orders.database().replies(1).value().size(), 1u);
}

TEST_F(OrdersKeys, TheOrdersAndTheCopyAllCommandHaveKeysNamedInTheirHints)
{
    // Set before the key further down opens the orders window.
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    EXPECT_TRUE(window->findChild<QToolButton*>("OrdersBtn")->toolTip().contains("Ctrl+Shift+O"));
    // Field 1 fills $cw01$, so the reply becomes abc様 and a line end. No order is selected at any
    // point here, so the copy records nothing against one.
    ui().RichEdit1->setPlainText("$cw01$様");
    typeInto(1, "abc");
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window->ordersWindow() && window->ordersWindow()->isVisible());
    backToMainWindow();
    // From the edit page the key shows the reply and copies it.
    QTest::mouseClick(field(1)->lineEdit(), Qt::LeftButton);
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui().PageControl1->currentIndex(), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "abc様\n");
}
