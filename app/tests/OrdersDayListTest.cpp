// The orders window's day's list: what needs a reply, by due day, overdue
// orders marked in words, counts per stage that filter the list, and orders
// taken out of it (cancelled, deleted, an import undone). Also the list a
// seller reads: every column whole at the default size, a search that folds
// width and case and finds order numbers.
#include "app/tests/OrdersFixture.h"
#include "orders/OrderListModel.h"
#include "orders/window/OrdersOverview.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace larkpost;
using larkpost::testfiles::writeBytes;
using orders::OrderListModel;

namespace {

const QDate Today(2026, 12, 16);   // a Wednesday

// openWith pins today to the 16th, so due days and overdue marks come out the same on whatever day
// the tests run. The tests name orders by database id, which counts from 1 in the order of the
// imported rows: A-1 is 1, A-2 is 2.
class OrdersDayList : public OrdersWindowTest {
protected:
    // Auctions that ended on these days; today is fixed.
    orders::OrdersWindow& openWith(const QByteArray& rows)
    {
        // Set before the orders window opens, so that the orders go to a file in the test's own
        // temporary directory.
        state.ordersDatabasePath = dir.filePath("orders.sqlite");
        writeBytes(dir.filePath("sales.csv"), "注文番号,落札者名,商品名,落札日\n" + rows);
        orders::OrdersWindow& orders = openOrders();
        // The day is fixed before the import, so that the rows are judged against the 16th from
        // the start.
        orders.setCalendar(BusinessCalendar(), [] { return Today; });
        importList(orders, dir.filePath("sales.csv"));
        // A copy taken once. Positions in it serve as stage indexes, from 0 for the thanks; later
        // edits in the database do not show in it.
        stages = orders.database().stages().value();
        return orders;
    }

    // The identifiers the list shows, top to bottom, and the due column.
    QStringList shown(orders::OrdersWindow& orders, int column = OrderListModel::Identifier)
    {
        // Read from the view's own model, so the texts follow the filter and the sorting in force.
        // Another column comes in the same row order, which lets a test match the two place by
        // place.
        QStringList texts;
        const QAbstractItemModel& rows = *table(orders).model();
        for (int row = 0; row < rows.rowCount(); ++row)
            texts << rows.index(row, column).data().toString();
        return texts;
    }

    QString button(orders::OrdersWindow& orders, const QString& name)
    {
        auto* found = orders.findChild<QToolButton*>(name);
        // A missing button gives a text that no count can equal, so the comparison fails and shows
        // why, where a null pointer would end the run.
        return found ? found->text() : QStringLiteral("(none)");
    }

    // Writes the reply straight into the database, past the window, as sent today at 9:00 local
    // time. Setting the calendar again afterwards makes an open list read it.
    void record(orders::OrdersWindow& orders, qint64 order, int stageIndex)
    {
        ASSERT_TRUE(orders.database().recordReply(order, stages[std::size_t(stageIndex)].id, "sent",
                                                  QDateTime(Today, QTime(9, 0)).toUTC()));
    }

    std::vector<orders::Stage> stages;
};

} // namespace

TEST_F(OrdersDayList, OrdersDueByDayOverdueInWordsCountsFilterAndFinishedOrdersLeave)
{
    // A-1 ends today (thanks due tomorrow); A-2 ended on the 10th: its
    // thanks (the 11th) are overdue; A-3 ended on the 12th, thanked, paid
    // by the 17th; A-4 is finished.
    orders::OrdersWindow& orders = openWith("A-1,山田,壺,2026/12/16\n"
                                            "A-2,佐藤,皿,2026年12月10日\n"
                                            "A-3,鈴木,椀,2026-12-12 21:05\n"
                                            "A-4,高橋,鉢,2026/12/1\n");
    record(orders, 3, 0);
    // A reply at each of the four stages leaves A-4 with no next stage: it stays in the total but
    // is no longer due.
    for (int stage = 0; stage < 4; ++stage)
        record(orders, 4, stage);
    orders.setCalendar(BusinessCalendar(), [] { return Today; });   // read again

    // A-2 was due on the 11th, five days ago. A-1 and A-3 share the 17th, and A-1 comes first.
    EXPECT_EQ(shown(orders), (QStringList{"A-2", "A-1", "A-3"})) << "overdue first, then by due day";
    const QStringList due = shown(orders, OrderListModel::Due);
    EXPECT_EQ(due[0], "▲期限切れ 12月11日(金)");
    EXPECT_EQ(due[1], "12月17日(木)");
    EXPECT_EQ(due[2], "12月17日(木)");
    EXPECT_EQ(shown(orders, OrderListModel::NextStage), (QStringList{"落札お礼", "落札お礼", "入金確認"}));
    // Three orders wait: A-1 and A-2 for the thanks, A-3 for the payment notice. Only A-2 is late,
    // and a count with nothing overdue leaves out the part in brackets.
    EXPECT_EQ(button(orders, "FilterDue"), "要対応 3（▲期限切れ 1）");
    EXPECT_EQ(button(orders, QStringLiteral("FilterStage%1").arg(stages[0].id)), "落札お礼 2（▲期限切れ 1）");
    EXPECT_EQ(button(orders, QStringLiteral("FilterStage%1").arg(stages[1].id)), "入金確認 1");
    EXPECT_EQ(button(orders, "FilterAll"), "すべて 4");
    // The overview shows the same counts, and the five replies of today.
    const orders::OverviewData& overview = orders.findChild<orders::OrdersOverview*>()->data();
    ASSERT_EQ(overview.stages.size(), 4u);
    EXPECT_EQ(overview.stages[0].all, 2);
    EXPECT_EQ(overview.stages[0].overdue, 1);
    // One reply for A-3 and four for A-4, all dated today, make the five in the last place.
    EXPECT_EQ(overview.repliesPerDay.back(), 5);

    QTest::mouseClick(orders.findChild<QToolButton*>(QStringLiteral("FilterStage%1").arg(stages[1].id)),
                      Qt::LeftButton);
    EXPECT_EQ(shown(orders), (QStringList{"A-3"}));
    // Showing all goes back to the order of the import, with the finished A-4 included.
    showEveryOrder(orders);
    EXPECT_EQ(shown(orders), (QStringList{"A-1", "A-2", "A-3", "A-4"}));
    // The due filter puts A-2 on top again, which the click on row 0 relies on; with every order
    // shown, row 0 would be A-1.
    QTest::mouseClick(orders.findChild<QToolButton*>("FilterDue"), Qt::LeftButton);

    // Cancelling, with a reason kept in the record, takes it off the list.
    clickRow(table(orders), 0);
    ASSERT_EQ(orders.selectedOrder(), 2);
    // Armed before the click, because the click does not return until the dialog has closed. An
    // empty reason is refused with an error, and the order stays uncancelled.
    whenModalOpens([](QDialog& dialog) { dialog.accept(); });   // no reason given
    QTest::mouseClick(orders.findChild<QPushButton*>("CancelOrderBtn"), Qt::LeftButton);
    EXPECT_EQ(platform.textsOf(ScriptedPlatform::CallKind::ShowError).size(), 1);
    EXPECT_FALSE(orders.database().order(2).value()->cancelledAt);
    whenModalOpens([](QDialog& dialog) {
        auto& ask = dynamic_cast<QInputDialog&>(dialog);
        EXPECT_TRUE(ask.labelText().contains("A-2（佐藤）")) << ask.labelText().toStdString();
        ask.setTextValue("入金なし");
        ask.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("CancelOrderBtn"), Qt::LeftButton);
    // The list drops the order without being told to read again. A-2 was the late one, so the
    // overdue part leaves the button's text along with it.
    EXPECT_EQ(shown(orders), (QStringList{"A-1", "A-3"}));
    EXPECT_EQ(orders.database().order(2).value()->cancelReason, "入金なし");
    EXPECT_EQ(button(orders, "FilterDue"), "要対応 2");
}

// The undo takes an import as a whole: the reply of A-1 keeps A-2 in place as well. Deleting A-1
// removes its reply too, and that clears the way for undoing what is left.
TEST_F(OrdersDayList, DeletingAsksFirstAndAnImportIsUndoneOnlyWhileNoneOfItsOrdersHasAReply)
{
    orders::OrdersWindow& orders = openWith("A-1,山田,壺,2026/12/16\nA-2,佐藤,皿,2026/12/16\n");
    clickRow(table(orders), 0);
    record(orders, 1, 0);
    // The answer is scripted ahead of the click, since the question comes up while the click is
    // handled.
    platform.scriptConfirm(Answer::No);
    QTest::mouseClick(orders.findChild<QPushButton*>("DeleteOrderBtn"), Qt::LeftButton);
    EXPECT_EQ(orders.database().orderCount().value(), 2);

    // An import with a replied order stays, and the user is told why.
    whenModalOpens([](QDialog& dialog) { dialog.accept(); });
    QTest::mouseClick(orders.findChild<QPushButton*>("UndoImportBtn"), Qt::LeftButton);
    EXPECT_EQ(orders.database().orderCount().value(), 2);
    // One error in all: the deletion answered with No added none.
    QStringList errors = platform.textsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("返信の記録があるため")) << errors[0].toStdString();

    platform.scriptConfirm(Answer::Yes);
    QTest::mouseClick(orders.findChild<QPushButton*>("DeleteOrderBtn"), Qt::LeftButton);
    EXPECT_EQ(orders.database().orderCount().value(), 1);
    EXPECT_TRUE(orders.database().replies(1).value().empty()) << "its replies went with it";
    EXPECT_FALSE(orders.selectedOrder());

    // The remaining A-2 has no reply, so the same command now goes through and empties the list.
    whenModalOpens([](QDialog& dialog) { dialog.accept(); });
    QTest::mouseClick(orders.findChild<QPushButton*>("UndoImportBtn"), Qt::LeftButton);
    EXPECT_EQ(orders.database().orderCount().value(), 0);
    EXPECT_EQ(table(orders).model()->rowCount(), 0);
}

TEST_F(OrdersDayList, EveryColumnIsWholeAtTheDefaultSizeAndTheSearchFoldsWidthAndCase)
{
    // Full-width letters in the first row and lower-case ones in the second give the searches
    // further down something to fold. The long item name puts the column widths under pressure.
    orders::OrdersWindow& orders =
        openWith("YA-20261216-0001,ｓａｔｏ＿ｔａｒｏ,ＢＯＳＥ SoundLink Flex ワイヤレススピーカー ブラック 国内正規品 "
                 "美品 付属品完備 元箱あり 動作確認済み,2026/12/16\n"
                 "YA-20261216-0002,山田,bose ヘッドホン,2026/12/16\n"
                 "YA-20261216-0003,鈴木,椀,2026/12/16\n");
    QTableView& view = table(orders);
    record(orders, 3, 0);
    orders.setCalendar(BusinessCalendar(), [] { return Today; });
    showEveryOrder(orders);
    orders.resize(orders::OrdersWindow::defaultSize());   // the test screen is smaller
    QApplication::processEvents();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "no column pushed out of sight";
    // OrderId serves as the end of the columns to check. The item column is skipped because its
    // text may be cut; it has a minimum width of its own below.
    for (int column = 0; column < OrderListModel::OrderId; ++column) {
        if (column == OrderListModel::Item)
            continue;
        SCOPED_TRACE(column);
        // The cast is needed because QTableView makes sizeHintForColumn protected, while
        // QAbstractItemView has it public. This check covers the cells, the next one the column's
        // title.
        EXPECT_GE(view.columnWidth(column), static_cast<QAbstractItemView&>(view).sizeHintForColumn(column)) << "cut";
        EXPECT_GE(view.columnWidth(column), view.horizontalHeader()->sectionSizeHint(column));
    }
    EXPECT_GE(view.columnWidth(OrderListModel::Item), 120);
    EXPECT_FALSE(view.wordWrap()) << "long item names elide on one line";

    auto* search = orders.findChild<QLineEdit*>("OrderSearch");
    const struct {
        const char* typed;
        QStringList found;
    } searches[] = {
        {"ＢＯＳＥ", {"YA-20261216-0001", "YA-20261216-0002"}},
        {"Bose", {"YA-20261216-0001", "YA-20261216-0002"}},
        {"SATO_", {"YA-20261216-0001"}},
        {"ya-20261216-0003", {"YA-20261216-0003"}},
        {"０００２", {"YA-20261216-0002"}},
    };
    for (const auto& c : searches) {
        SCOPED_TRACE(c.typed);
        // Every order is still shown, so a search can reach each of the three whatever its stage.
        // The rows are compared right after setText, without Enter.
        search->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(shown(orders), c.found);
    }
}

// Of the three rows only the first holds a day that reads: 2026/2/30 is not in the calendar and
// the last field is empty. Those two make up the 2 in the status text.
TEST_F(OrdersDayList, RowsWhose落札日DoesNotReadTakeTheImportDayAndTheImportSaysHowMany)
{
    state.ordersDatabasePath = dir.filePath("orders.sqlite");
    writeBytes(dir.filePath("sales.csv"), "注文番号,落札者名,終了日時\n"
                                          "A-1,山田,2026/12/10 21:00\nA-2,佐藤,2026/2/30\nA-3,鈴木,\n");
    orders::OrdersWindow& orders = openOrders();
    platform.scriptOpenFileName(dir.filePath("sales.csv"));
    // The import is spelled out here because importList accepts the mapping without looking at it,
    // and this test has to see the proposed column first.
    whenModalOpens([](QDialog& mapping) {
        EXPECT_EQ(mapping.findChild<QComboBox*>("MapDate")->currentText(), "終了日時") << "chosen by its title";
        mapping.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    EXPECT_EQ(orders.database().orderCount().value(), 3);
    EXPECT_EQ(orders.database().order(1).value()->auctionDate, QDate(2026, 12, 10));
    // This test sets no calendar, so the import day to compare with is the machine's own.
    EXPECT_EQ(orders.database().order(2).value()->auctionDate, QDate::currentDate());
    const QString status = orders.findChild<QLabel*>("OrdersStatus")->text();
    EXPECT_TRUE(status.contains("2 件は落札日が読めず")) << status.toStdString();
}

// Two dialogs are nested: the stage editor runs inside the click on its button, and the deadline
// dialog inside a click made by the first dialog's action. Each action is armed before the click
// that opens its dialog.
TEST_F(OrdersDayList, TheStageEditorSetsDeadlinesInRangeAndRefusesATemplateThatIsNotThere)
{
    orders::OrdersWindow& orders = openWith("A-1,山田,壺,2026/12/10\n");
    const qint64 thanks = stages[0].id;
    // No file of this name is written, so the template chosen in the editor does not exist.
    platform.scriptOpenFileName(dir.filePath("missing.txt"));
    whenModalOpens([&](QDialog& stagesDialog) {
        auto* list = stagesDialog.findChild<QListWidget*>("StageList");
        list->setCurrentRow(0);
        EXPECT_TRUE(list->currentItem()->text().contains("落札日から 1 日後")) << list->currentItem()->text().toStdString();
        const auto click = [&](const char* caption) {
            for (auto* button : stagesDialog.findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8(caption))
                    QTest::mouseClick(button, Qt::LeftButton);
        };
        click("テンプレート...");
        EXPECT_TRUE(stagesDialog.isVisible()) << "stays open";
        whenModalOpens([](QDialog& deadline) {
            deadline.findChild<QCheckBox*>("HasDeadline")->setChecked(true);
            auto* days = deadline.findChild<QSpinBox*>("DeadlineDays");
            // QSpinBox clamps what setValue is given, so 400 becomes the maximum of its range.
            days->setValue(400);
            EXPECT_EQ(days->value(), 365) << "0 to 365 only";
            days->setValue(3);
            // Index 1 stands for business days and index 0 for the auction day, as the stage's
            // text and the stored deadline show afterwards.
            deadline.findChild<QComboBox*>("DeadlineKind")->setCurrentIndex(1);
            deadline.findChild<QComboBox*>("DeadlineFrom")->setCurrentIndex(0);
            deadline.accept();
        });
        click("期限...");
        EXPECT_TRUE(list->currentItem()->text().contains("落札日から 3 営業日後"));
        stagesDialog.accept();
    });
    QTest::mouseClick(orders.findChild<QPushButton*>("StagesBtn"), Qt::LeftButton);

    const QStringList errors = platform.textsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("missing.txt") && errors[0].contains("見つかりません")) << errors[0].toStdString();
    // Read from the database again, since the copy in stages dates from before the edit.
    const orders::Stage changed = orders.database().stages().value()[0];
    ASSERT_EQ(changed.id, thanks);
    EXPECT_TRUE(changed.templatePath.isEmpty());
    // After Thursday the 10th the business days are Friday 11, Monday 14 and Tuesday 15, with the
    // weekend skipped. Today is the 16th, so the order is overdue by a day.
    EXPECT_EQ(changed.deadline, (orders::Deadline{3, true, orders::Deadline::From::AuctionDay}));
    // The 10th (Thursday) + 3 business days: the 15th; the list reads it.
    EXPECT_EQ(shown(orders, OrderListModel::Due), (QStringList{"▲期限切れ 12月15日(火)"}));
}
