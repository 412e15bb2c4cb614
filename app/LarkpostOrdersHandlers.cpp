// The orders: the one toolbar control that opens the orders window over the
// window's sheet and template editor, and a sent reply recorded for the
// selected order.
#include "app/Larkpostmain.h"

#include "app/ChildWindowPlacement.h"
#include "app/SheetView.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/OrdersWindow.h"
#include "orders/window/StoreOpening.h"

#include <QToolBar>
#include <QToolButton>
#include <utility>

using namespace larkpost;

void TLarkpostFrm::connectOrders()
{
    OrdersBtn = new QToolButton(ui.ToolBar1);
    OrdersBtn->setObjectName(QStringLiteral("OrdersBtn"));
    OrdersBtn->setAutoRaise(true);
    OrdersBtn->setFocusPolicy(Qt::NoFocus);
    OrdersBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    OrdersBtn->setText(QStringLiteral("注文"));
    OrdersBtn->setToolTip(QStringLiteral("注文の一覧"));
    ui.ToolBar1->addWidget(OrdersBtn);
    connect(OrdersBtn, &QToolButton::clicked, this, &TLarkpostFrm::OrdersBtnClick);
}

void TLarkpostFrm::OrdersBtnClick()
{
    if (!ordersWindow_) {
        ordersWindow_ = new orders::OrdersWindow(platform_, sheetView_->sheet(), *editor_,
                                                 orders::openOrdersStore(this, ordersStore_, state_.ordersDatabasePath),
                                                 this);
        ordersWindow_->setLocalStorePath(state_.ordersDatabasePath);
        connect(ordersWindow_, &orders::OrdersWindow::storeChosen, this, &TLarkpostFrm::ordersStoreChosen);
        // Selecting an order fills the sheet; the field rows show it. A result
        // page on show is rendered again when the order or the stage's template
        // changes: what is copied, mailed and recorded is always the reply of
        // this order and this stage.
        connect(ordersWindow_, &orders::OrdersWindow::sheetFilled, this, [this] {
            sheetView_->showTexts();
            PageControl1Change();
        });
        connect(ordersWindow_, &orders::OrdersWindow::templateOpened, this, &TLarkpostFrm::PageControl1Change);
        // Where the user left it last time (or over the main window), always
        // wholly on the main window's screen.
        placeOnMainWindowScreen(*ordersWindow_, *this, storedOrdersWindowPlacement_);
    }
    ordersWindow_->show();
    ordersWindow_->raise();
    ordersWindow_->activateWindow();
}

void TLarkpostFrm::ordersStoreChosen(const std::optional<SharedStoreAddress>& store)
{
    ordersStore_ = store;
    ordersStoreChosen_ = true;
    storedOrdersWindowPlacement_ = outerPlacement(*ordersWindow_);
    ordersWindow_->hide();
    // The old window, whose button is still being clicked, goes once the
    // click is over; the new one opens after it (it may ask for a password).
    QMetaObject::invokeMethod(
        this,
        [this, old = std::exchange(ordersWindow_, nullptr)] {
            delete old;
            OrdersBtnClick();
        },
        Qt::QueuedConnection);
}

void TLarkpostFrm::recordSentReply()
{
    // Only while the orders window is open: a closed one keeps no order chosen.
    if (ordersWindow_ && ordersWindow_->isVisible())
        ordersWindow_->replySent(reply_);
}
