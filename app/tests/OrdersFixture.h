#pragma once
// The main window with its orders window: opening it by its control, a sales
// list imported with the mapping the dialog proposes, rows clicked, stages
// chosen as the user chooses them.

#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/OrdersWindow.h"

#include <QPushButton>
#include <QToolButton>
#include <QTableView>
#include <QTemporaryDir>

class OrdersWindowTest : public WindowTest {
protected:
    larkpost::orders::OrdersWindow& openOrders()
    {
        QTest::mouseClick(window->findChild<QToolButton*>("OrdersBtn"), Qt::LeftButton);
        larkpost::orders::OrdersWindow* orders = window->ordersWindow();
        EXPECT_TRUE(orders && orders->isVisible());
        return *orders;
    }

    static QTableView& table(larkpost::orders::OrdersWindow& orders) { return *orders.findChild<QTableView*>("OrderTable"); }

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

    // Imports the list with the mapping the dialog proposes.
    void importList(larkpost::orders::OrdersWindow& orders, const QString& list)
    {
        platform.scriptOpenFileName(list);
        whenModalOpens([](QDialog& mapping) { mapping.accept(); });
        QTest::mouseClick(orders.findChild<QPushButton*>("ImportBtn"), Qt::LeftButton);
    }

    // Chooses a stage as the user does, its template bound first.
    static void chooseStage(larkpost::orders::OrdersWindow& orders, int stageIndex, const QString& templatePath)
    {
        const larkpost::orders::Stage stage = orders.database().stages().value().at(stageIndex);
        ASSERT_TRUE(orders.database().setStageTemplate(stage.id, templatePath));
        auto* choice = orders.findChild<QComboBox*>("StageChoice");
        const int item = choice->findText(stage.name);
        choice->setCurrentIndex(item);
        emit choice->activated(item);
    }

    // "すべて": every order, in the order imported.
    static void showEveryOrder(larkpost::orders::OrdersWindow& orders)
    {
        QTest::mouseClick(orders.findChild<QWidget*>("FilterAll"), Qt::LeftButton);
    }

    QTemporaryDir dir;
};
