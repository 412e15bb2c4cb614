// The orders: the one toolbar control that opens the orders window over the
// window's sheet and template editor, and a sent reply recorded for the
// selected order.
#include "app/Larkpostmain.h"

#include "app/ChildWindowPlacement.h"
#include "app/OrderDays.h"
#include "app/SheetView.h"
#include "orders/window/OrdersWindow.h"

#include <QToolBar>
#include <QToolButton>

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
        ordersWindow_ = new orders::OrdersWindow(platform_, sheetView_->sheet(), *editor_, state_.ordersDatabasePath,
                                                 this);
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

void TLarkpostFrm::recordSentReply()
{
    // Only while the orders window is open: a closed one keeps no order chosen.
    if (ordersWindow_ && ordersWindow_->isVisible())
        ordersWindow_->replySent(reply_);
}

NamedDays TLarkpostFrm::selectedOrderDays() const
{
    // As for recording: a closed orders window keeps no order chosen.
    if (!ordersWindow_ || !ordersWindow_->isVisible() || !ordersWindow_->selectedOrder())
        return {};
    return orderDays(ordersWindow_->database(), *ordersWindow_->selectedOrder());
}
