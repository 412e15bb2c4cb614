// The orders: the one toolbar control that opens the orders window, an order
// written into the fields as typing it would, a stage's template opened as
// Open does, and a sent reply recorded for the selected order.
#include "Larkpostmain.h"

#include "AmountFields.h"
#include "ChildWindowPlacement.h"
#include "OrdersWindowSettings.h"
#include "OrdersWindow.h"
#include "ProfileFile.h"
#include "ViewText.h"
#include "ReplySheetControls.h"
#include "TemplateEditor.h"

#include <QComboBox>
#include <QTextEdit>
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
        orders::OrdersWindowHooks hooks;
        hooks.fillFields = [this](const FieldTexts& texts) { fillFieldsFromOrder(texts); };
        hooks.openTemplate = [this](const QString& path) { return editor_->openTemplateFile(path); };
        hooks.fieldTitles = [this] { return readFieldTitles(ui); };
        hooks.tidyAmounts = [this](const FieldTexts& texts) {
            return textsAfterLeavingEveryField(texts, readFieldTitles(ui), readCommaFlags(ui), QLocale());
        };
        ordersWindow_ = new orders::OrdersWindow(platform_, std::move(hooks), state_.ordersDatabasePath, this);
        // Where the user left it last time (or over the main window), always
        // wholly on the main window's screen.
        std::optional<WindowPlacement> stored;
        if (!settingsPath_.isEmpty())
            stored = readOrdersWindowPlacement(readProfileFileOrEmpty(settingsPath_));
        placeOnMainWindowScreen(*ordersWindow_, *this, stored);
    }
    ordersWindow_->show();
    ordersWindow_->raise();
    ordersWindow_->activateWindow();
}

void TLarkpostFrm::fillFieldsFromOrder(const FieldTexts& texts)
{
    for (int index = 1; index <= FieldCount; ++index)
        setFieldText(index, texts[index]);
    // Then each field is left in turn, from field 1 to field 10, as Tab
    // moves through the sheet after typing.
    for (int index = 1; index <= FieldCount; ++index)
        fieldLeft(index);
}

void TLarkpostFrm::recordSentReply()
{
    // Only while the orders window is open: a closed one keeps no order chosen.
    if (ordersWindow_ && ordersWindow_->isVisible())
        ordersWindow_->replySent(plainText(*ui.RichEdit2->document()));
}
