// The orders: the one toolbar control that opens the orders window over the
// window's sheet and template editor, a sent reply recorded for the selected
// order, and the keys of the orders and the copy commands.
#include "app/Larkpostmain.h"

#include "app/ChildWindowPlacement.h"
#include "app/OrderDays.h"
#include "app/SheetView.h"
#include "orders/OrdersDatabase.h"
#include "orders/window/OrdersWindow.h"
#include "orders/window/StoreOpening.h"

#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <utility>

using namespace larkpost;

namespace {

// Keys that no documented key uses: the documented ones are F1 to F10 (with
// any modifier), Tab, Enter and Ctrl+X, C and V.
const QKeySequence OrdersKey(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
const QKeySequence CopyReplyKey(Qt::CTRL | Qt::SHIFT | Qt::Key_A);

QString withKey(const QString& hint, const QKeySequence& key)
{
    return QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}

} // namespace

void TLarkpostFrm::connectOrders()
{
    OrdersBtn = new QToolButton(ui.ToolBar1);
    OrdersBtn->setObjectName(QStringLiteral("OrdersBtn"));
    OrdersBtn->setAutoRaise(true);
    OrdersBtn->setFocusPolicy(Qt::NoFocus);
    OrdersBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    OrdersBtn->setText(QStringLiteral("注文"));
    OrdersBtn->setToolTip(withKey(QStringLiteral("注文の一覧"), OrdersKey));
    ui.ToolBar1->addWidget(OrdersBtn);
    connect(OrdersBtn, &QToolButton::clicked, this, &TLarkpostFrm::OrdersBtnClick);
}

void TLarkpostFrm::connectCommandKeys()
{
    auto* orders = new QShortcut(OrdersKey, this);
    connect(orders, &QShortcut::activated, this, &TLarkpostFrm::OrdersBtnClick);
    auto* copy = new QShortcut(CopyReplyKey, this);
    connect(copy, &QShortcut::activated, this, &TLarkpostFrm::showAndCopyReply);
    ui.AllCopyBtn->setToolTip(withKey(ui.AllCopyBtn->toolTip(), CopyReplyKey));
}

void TLarkpostFrm::showAndCopyReply()
{
    // From the edit page the key selects the result page as the user does,
    // which renders the reply; on it, the reply shown is copied.
    ui.PageControl1->setCurrentWidget(ui.TabSheet2);
    AllCopyBtnClick();
}

void TLarkpostFrm::OrdersBtnClick()
{
    if (!ordersWindow_) {
        ordersWindow_ = new orders::OrdersWindow(platform_, sheetView_->sheet(), *editor_,
                                                 orders::openOrdersStore(this, ordersStore_, state_.ordersDatabasePath),
                                                 this);
        ordersWindow_->setCalendar(BusinessCalendar(dateSettings_.daysOff), clock_);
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
        // The orders window's copy key: the reply of this order and stage.
        connect(ordersWindow_, &orders::OrdersWindow::copyReplyRequested, this, &TLarkpostFrm::showAndCopyReply);
        // Where the user left it last time (or over the main window), always
        // wholly on the main window's screen.
        placeOnMainWindowScreen(*ordersWindow_, *this, storedOrdersWindowPlacement_);
    }
    ordersWindow_->show();
    ordersWindow_->raise();
    ordersWindow_->activateWindow();
}

bool TLarkpostFrm::replyMayGoOut()
{
    if (!ordersWindow_ || !ordersWindow_->isVisible())
        return true;
    return ordersWindow_->mayReplyGoOut(reply_, sheetView_->sheet().texts());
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

NamedDays TLarkpostFrm::selectedOrderDays() const
{
    // As for recording: a closed orders window keeps no order chosen.
    if (!ordersWindow_ || !ordersWindow_->isVisible() || !ordersWindow_->selectedOrder())
        return {};
    return orderDays(ordersWindow_->database(), *ordersWindow_->selectedOrder());
}
