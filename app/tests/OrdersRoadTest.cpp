// The road through the real window: a sales list imported and mapped, an
// order selected, its reply as typing it by hand gives, copying it records it,
// and the record is there after a restart.
#include "app/tests/ModalDialog.h"
#include "app/tests/OrdersFixture.h"
#include "editor/TemplateEditor.h"
#include "orders/OrderListModel.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/OrdersWindow.h"
#include "tests/support/TestFiles.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>

using namespace larkpost;
using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;

namespace {

// Drives the orders window from the main window as a seller would, with clicks and keys, a
// temporary SQLite file and scripted answers to the file and confirm dialogs. Each test sets the
// path of the orders file before it opens the orders window, and scripts or schedules its answers
// before the click that needs them. An imported row becomes an order, selecting it fills the
// sheet's fields, the result page renders the reply from them, and copying it or starting the mail
// program adds a record to the database. The tests then read fields, table and records back, also
// after a restart and with unusable files.
class OrdersRoad : public OrdersWindowTest {};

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
    // The total appears twice by different routes: the bracket adds fields 3 and 4 itself, while
    // $cw05$ takes the sheet's total field. For the second order both must give 12000 + 500 =
    // 12,500.
    const QString templatePath = dir.filePath("shipped.txt");
    writeBytes(templatePath, "$cw01$様 $cw02$ 合計[$cw03$+$cw04$]円（$cw05$）\r\n");

    orders::OrdersWindow& orders = openOrders();
    platform.scriptOpenFileName(list);
    // The handler is set up before the click, because the mapping dialog runs its own event loop
    // and the click returns only once the dialog is closed.
    whenModalOpens([](QDialog& mapping) {
        auto* shipping = mapping.findChild<QComboBox*>("MapCw04");
        ASSERT_TRUE(shipping);
        // Field 1 was matched by its column title without help, so only the shipping fee needs a
        // choice by hand.
        EXPECT_EQ(mapping.findChild<QComboBox*>("MapCw01")->currentText(), "落札者名");
        shipping->setCurrentIndex(shipping->findText("送料"));
        mapping.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    ASSERT_EQ(table(orders).model()->rowCount(), 3);
    // The list shows the amounts as the sheet writes them: separators and the total.
    const QAbstractItemModel& listed = *table(orders).model();
    // Row 1 is A-2, as the list keeps the order of the file here. The file has 12000 and 500
    // without separators; the total 12,500 is in no column of the file and must be worked out.
    EXPECT_EQ(listed.index(1, orders::OrderListModel::Price).data().toString(), "12,000");
    EXPECT_EQ(listed.index(1, orders::OrderListModel::ShippingFee).data().toString(), "500");
    EXPECT_EQ(listed.index(1, orders::OrderListModel::Total).data().toString(), "12,500");

    // The shipping stage's template, chosen as the user chooses a stage.
    const qint64 shipped = orders.database().stages().value()[2].id;
    // The template has to be set before the stage is chosen, because choosing the stage is what
    // loads it into the editor, as the check of the file name below shows.
    ASSERT_TRUE(orders.database().setStageTemplate(shipped, templatePath));
    auto* stage = orders.findChild<QComboBox*>("StageChoice");
    const int shippedItem = stage->findText("発送連絡");
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is emitted by hand to take the path of a real choice.
    stage->setCurrentIndex(shippedItem);
    emit stage->activated(shippedItem);
    EXPECT_EQ(window->templateEditor().currentFileName(), templatePath);

    // The second order's values typed by hand...
    backToMainWindow();
    const QStringList typed = {"佐藤", "皿, 大", "12000", "500"};
    typeInto(1, typed[0]);
    // Fields are numbered from 1 and the list from 0, hence index - 1. Each Tab leaves the field
    // before, and the one after the loop leaves the shipping fee, so both amounts are entered when
    // the result page is selected.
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
    // All five fields are emptied, the total included. Otherwise the values typed above would
    // still stand there and the replies would match even if selecting a row filled in nothing.
    for (int index = 1; index <= 5; ++index)
        field(index)->setEditText({});
    clickRow(table(orders), 1);
    EXPECT_EQ(text(3), "12,000");
    // The order goes on to its first stage; the seller chooses shipping for it.
    stage->setCurrentIndex(shippedItem);
    emit stage->activated(shippedItem);
    backToMainWindow();
    clickTab(1);
    EXPECT_EQ(reply(), byHand);

    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    // The id is kept because it must find the same order again after the restart, when the
    // selection is gone.
    const qint64 order = *orders.selectedOrder();
    ASSERT_EQ(orders.database().replies(order).value().size(), 1u);
    // The mail program records the reply only when it starts.
    platform.scriptOpenUrl(false);
    QTest::mouseClick(ui().MailBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(order).value().size(), 1u);
    platform.scriptOpenUrl(true);
    QTest::mouseClick(ui().MailBtn, Qt::LeftButton);
    EXPECT_EQ(orders.database().replies(order).value().size(), 2u);

    // A restart shows the order at its stage, with its reply.
    window.reset();
    // The first window is destroyed before the second is made, so what the second shows can come
    // only from the file. The earlier references to the orders window and its stage box must not
    // be used from here on; the state still carries the database path.
    window = std::make_unique<TLarkpostFrm>(platform, state);
    window->show();
    orders::OrdersWindow& reopened = openOrders();
    showEveryOrder(reopened);
    const QAbstractItemModel& rows = *table(reopened).model();
    EXPECT_EQ(rows.index(1, orders::OrderListModel::Bidder).data().toString(), "佐藤");
    EXPECT_EQ(rows.index(1, orders::OrderListModel::StageReached).data().toString(), "発送連絡");
    EXPECT_FALSE(rows.index(1, orders::OrderListModel::LastReply).data().toString().isEmpty());
    // The first order was never replied to, so it has no stage, although the shipping stage was
    // chosen in the window during the first run.
    EXPECT_TRUE(rows.index(0, orders::OrderListModel::StageReached).data().toString().isEmpty());
    const std::vector<orders::ReplyRecord> record = reopened.database().replies(order).value();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].reply, byHand);
    EXPECT_EQ(record[0].stageName, "発送連絡");
}

TEST_F(OrdersRoad, TheListSortsAmountsAsNumbersAndSearchesBidderAndItem)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("sales.csv");
    // The third field of 佐藤 is quoted because its comma would otherwise split the price into two
    // columns. 山 stands in one bidder's name and in another's item, which the search below relies
    // on.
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
    // By number the order is 900, 1500, 12000. Sorted as the displayed text, "1,500" and "12,000"
    // would come before "900" and 山田 would be last.
    EXPECT_EQ(bidders, (QStringList{"山田", "鈴木", "佐藤"}));

    clickRow(table(orders), 2);
    EXPECT_EQ(text(1), "佐藤");
    auto* search = orders.findChild<QLineEdit*>("OrderSearch");
    // 山 matches 山田 by bidder and 佐藤 by the item 山の絵, so two rows stay. The chosen order has id 2
    // because it was the second row imported into a new database; sorting moved its row but not
    // its id.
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
    // The ids 1 to 3 are the three imported orders, so this covers the order that was chosen
    // before the search hid it as well as the other two.
    for (const qint64 id : {1, 2, 3})
        EXPECT_EQ(orders.database().replies(id).value().size(), 0u) << id;
}

TEST_F(OrdersRoad, AnUnusableOrdersFileLeavesTheWindowWorking)
{
    // A folder cannot be opened as a database file, so the window has to come up without one:
    // import is disabled and the status label gives the reason.
    state.ordersDatabasePath = dir.path();   // a folder
    orders::OrdersWindow& orders = openOrders();
    EXPECT_FALSE(orders.findChild<QPushButton*>("ImportBtn")->isEnabled());
    EXPECT_TRUE(orders.findChild<QLabel*>("OrdersStatus")->text().contains("フォルダ"));
    backToMainWindow();
    // The sheet does not depend on the orders file: leaving the price field still turns 1500 into
    // 1,500.
    typeInto(3, "1500");
    press(Qt::Key_Tab);
    EXPECT_EQ(text(3), "1,500");
}

TEST_F(OrdersRoad, ARecordThatCannotBeReadIsExplainedNotShownEmpty)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("sales.csv");
    writeBytes(list, "注文番号,落札者名,商品名,落札価格,発送料金\nA-1,山田,壺,1500,800\n");
    orders::OrdersWindow& orders = openOrders();
    importList(orders, list);
    ASSERT_EQ(table(orders).model()->rowCount(), 1);
    clickRow(table(orders), 0);

    QSqlQuery change(orders.database().connection());
    // Renaming the table on the window's own connection makes the next read of the replies fail
    // while the database stays open and the order stays selected.
    ASSERT_TRUE(change.exec("ALTER TABLE replies RENAME TO taken_away"));
    // Forgets the calls made so far, so that the single error expected below can only come from
    // the record button.
    platform.clearCalls();
    // A record dialog that opens anyway is an empty record shown as if true.
    QTimer::singleShot(50, &orders, [] {
        // A modal dialog would keep the click below from returning. The timer fires inside that
        // dialog's event loop and closes it, so the test fails with a message instead of hanging.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the record was shown";
            dialog->reject();
        }
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("RecordBtn"), Qt::LeftButton);
    const QStringList errors = platform.textsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("返信の記録を読み込めませんでした。")) << errors[0].toStdString();
}

TEST_F(OrdersRoad, WhatIsCopiedAndRecordedIsTheReplyOfTheOrderAndStageChosenNow)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    const QString list = dir.filePath("sales.csv");
    writeBytes(list, "注文番号,落札者名\nA-1,吉田 一郎\nA-2,高橋 翔\n");
    const QString thanks = dir.filePath("thanks.txt");
    writeBytes(thanks, "$cw01$様 ありがとうございました");
    const QString shipped = dir.filePath("shipped.txt");
    writeBytes(shipped, "$cw01$様 発送しました");

    orders::OrdersWindow& orders = openOrders();
    importList(orders, list);
    showEveryOrder(orders);
    ASSERT_EQ(table(orders).model()->rowCount(), 2);
    chooseStage(orders, 0, thanks);
    clickRow(table(orders), 0);
    backToMainWindow();
    clickTab(1);
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    // The id is read before the other row is clicked, since selectedOrder follows the selection.
    const qint64 first = *orders.selectedOrder();

    // The result page stays on show while another order is chosen.
    clickRow(table(orders), 1);
    const qint64 second = *orders.selectedOrder();
    ASSERT_NE(first, second);
    // No tab is clicked between choosing the row and reading the reply, so the result page must
    // have been rendered again by the selection itself. A stale page would put the first buyer's
    // name into the second order's record.
    EXPECT_EQ(reply(), "高橋 翔様 ありがとうございました\n");
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "高橋 翔様 ありがとうございました\n");

    // ...and while another stage is chosen.
    chooseStage(orders, 2, shipped);
    EXPECT_EQ(reply(), "高橋 翔様 発送しました\n");
    QTest::mouseClick(ui().AllCopyBtn, Qt::LeftButton);

    const std::vector<orders::ReplyRecord> firstRecord = orders.database().replies(first).value();
    ASSERT_EQ(firstRecord.size(), 1u);
    EXPECT_EQ(firstRecord[0].reply, "吉田 一郎様 ありがとうございました\n");
    const std::vector<orders::ReplyRecord> secondRecord = orders.database().replies(second).value();
    ASSERT_EQ(secondRecord.size(), 2u);
    // Records come back oldest first: the thanks reply copied before the change of stage, then the
    // shipping reply. The first order keeps its one record, so neither later copy was booked to
    // it.
    EXPECT_EQ(secondRecord[0].reply, "高橋 翔様 ありがとうございました\n");
    EXPECT_EQ(secondRecord[1].reply, "高橋 翔様 発送しました\n");
    EXPECT_EQ(secondRecord[1].stageName, "発送連絡");
}

TEST_F(OrdersRoad, AListThatCannotBeImportedIsExplainedInJapanese)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    QByteArray damagedUtf8 = "注文番号,落札者名\n";
    for (int row = 2; row <= 7; ++row)
        damagedUtf8 += QByteArray::number(row) + ",山田\n";
    damagedUtf8 += "8,\xFF田\n";
    // The reason is compared with the end of the error text only, so the words before it may
    // differ. mappingShown tells whether the fault is found before the mapping dialog or only
    // after it was accepted: a file with nothing but titles is refused at once, the other three
    // when their rows are read.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
        bool mappingShown;
    };
    const Case cases[] = {
        {"header only", "注文番号,落札者名\r\n", "見出しの行だけで、注文がありません。", false},
        {"misplaced quote", "注文番号,落札者名\nA-1,山田\nA-2,\"佐藤\"様\n", "行 3: 引用符の位置が正しくありません。", true},
        {"value count", "注文番号,落札者名\nA-1,山田\nA-2,佐藤,様\n", "行 3: 見出しは 2 列ですが、この行の値は 3 個です。",
         true},
        {"damaged utf-8", damagedUtf8,
         "行 8: この行に UTF-8 でもシフト JIS (コードページ 932) でもないバイトがあります。", true},
    };
    orders::OrdersWindow& orders = openOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = dir.filePath(QString::fromUtf8(c.name) + ".csv");
        writeBytes(list, c.bytes);
        platform.clearCalls();
        platform.scriptOpenFileName(list);
        // The mapping dialog, if it opens, is accepted as it stands.
        bool mappingShown = false;
        // A repeating timer is used because the dialog opens in some cases and not in others. It
        // runs inside the dialog's event loop and accepts it there; without it the click would not
        // return.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* mapping = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                mappingShown = true;
                mapping->accept();
            }
        });
        watch.start();
        QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
        watch.stop();
        EXPECT_EQ(mappingShown, c.mappingShown);
        const QStringList errors = platform.textsOf(ScriptedPlatform::CallKind::ShowError);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].endsWith(QString::fromUtf8(c.reason))) << errors[0].toStdString();
        // Four Latin letters in a row would mean an English text reached the user. UTF and JIS
        // have three each and pass.
        EXPECT_FALSE(errors[0].contains(QRegularExpression("[A-Za-z]{4,}"))) << errors[0].toStdString();
    }
    // An import is all or nothing: three of the files have good rows before the bad one, and none
    // of those rows may remain.
    EXPECT_EQ(orders.database().orderCount().value(), 0);
}

TEST_F(OrdersRoad, ADamagedOrdersFileIsSetAsideForANewOneWhenTheUserAgrees)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    // The length 16 is given so that the zero byte ending the SQLite header is kept; a plain
    // string would stop before it. The file thus begins like a database, followed by 4080 bytes
    // that are no valid content.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f');
    writeBytes(state.ordersDatabasePath, damaged);
    orders::OrdersWindow& orders = openOrders();
    auto* importButton = orders.findChild<QPushButton*>("ImportBtn");
    auto* startAfresh = orders.findChild<QPushButton*>("StartAfreshBtn");
    ASSERT_TRUE(startAfresh);
    const QString status = orders.findChild<QLabel*>("OrdersStatus")->text();
    EXPECT_TRUE(status.endsWith("壊れています。")) << status.toStdString();
    EXPECT_FALSE(importButton->isEnabled());
    ASSERT_TRUE(startAfresh->isVisible());
    ASSERT_TRUE(startAfresh->isEnabled());

    // The damaged file keeps its full name and gains a suffix with the day in the form yyyy-MM-dd.
    const QString aside =
        state.ordersDatabasePath + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
    platform.scriptConfirm(Answer::No);
    QTest::mouseClick(startAfresh, Qt::LeftButton);
    // After No the file must be byte for byte as it was and import still disabled, so that the
    // same button can be used again.
    EXPECT_EQ(readBytes(state.ordersDatabasePath), damaged);
    EXPECT_FALSE(importButton->isEnabled());

    platform.scriptConfirm(Answer::Yes);
    QTest::mouseClick(startAfresh, Qt::LeftButton);
    const QStringList questions = platform.textsOf(ScriptedPlatform::CallKind::Confirm);
    ASSERT_EQ(questions.size(), 2);
    // Both clicks asked, and the question names the place where the old file will go, written with
    // the platform's own separators.
    EXPECT_TRUE(questions[1].contains(QDir::toNativeSeparators(aside))) << questions[1].toStdString();
    // The old bytes are now under the new name, and a working database with its four stages has
    // taken the original path, without reopening the window.
    EXPECT_EQ(readBytes(aside), damaged);
    EXPECT_TRUE(orders.database().isAvailable());
    EXPECT_TRUE(importButton->isEnabled());
    EXPECT_FALSE(startAfresh->isVisible());
    EXPECT_EQ(orders.findChild<QComboBox*>("StageChoice")->count(), 5);   // the prompt and the four stages
    const QString list = dir.filePath("sales.csv");
    writeBytes(list, "注文番号,落札者名\nA-1,山田\n");
    importList(orders, list);
    EXPECT_EQ(table(orders).model()->rowCount(), 1);
}
