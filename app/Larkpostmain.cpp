#include "app/Larkpostmain.h"

#include "app/MainWindowBounds.h"
#include "app/RenderingGuard.h"
#include "app/SheetView.h"
#include "editor/EditCommands.h"
#include "editor/ViewText.h"
#include "reply/ReplyRenderer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace larkpost;

namespace {

constexpr int EditPage = 0;

// The focus leaves a field when it moves to another control of the window
// (or nowhere, as when its page is hidden). The window losing the activation
// is no leave, nor is the field's own drop-down list opening: that first
// takes the focus as a pop-up, then hands it to the list in its own window.
bool isLeave(const QFocusEvent& event, const QWidget& window)
{
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason)
        return false;
    const QWidget* next = QApplication::focusWidget();
    return !next || next->window() == &window;
}

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

TLarkpostFrm::TLarkpostFrm(Platform& platform, LarkpostState& state, QString settingsPath, QWidget* parent)
    : QWidget(parent)
    , platform_(platform)
    , state_(state)
    , ui(buildLarkpostControls(*this))
    , sheetView_(new SheetView(ui, this))
    , MathsParser1(evaluatorDecimalSeparator(QLocale()))
    , settingsPath_(std::move(settingsPath))
    , bounds_(new MainWindowBounds(*this))
{
    configureReplyEvaluator(MathsParser1);
    connectHandlers();
    watchFields();
    connectTemplateEditor();
    connectOrders();
    connectCommandKeys();
    FormCreate();
}

TLarkpostFrm::~TLarkpostFrm()
{
    FormDestroy();
}

void TLarkpostFrm::connectHandlers()
{
    connect(ui.PageControl1, &QTabWidget::currentChanged, this, &TLarkpostFrm::onPageChanged);

    const std::pair<QToolButton*, void (TLarkpostFrm::*)()> buttons[] = {
        {ui.NewBtn, &TLarkpostFrm::NewBtnClick},         {ui.OpenBtn, &TLarkpostFrm::OpenBtnClick},
        {ui.SaveBtn, &TLarkpostFrm::SaveBtnClick},       {ui.TextSetBtn, &TLarkpostFrm::TextSetBtnClick},
        {ui.ReflashBtn, &TLarkpostFrm::ReflashBtnClick}, {ui.HelpBtn, &TLarkpostFrm::HelpBtnClick},
        {ui.AboutBtn, &TLarkpostFrm::AboutBtnClick},     {ui.AllCopyBtn, &TLarkpostFrm::AllCopyBtnClick},
        {ui.MailBtn, &TLarkpostFrm::MailBtnClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);
    // The template view, its pop-up menu, the clipboard commands and the
    // insert buttons are wired by the template editor (connectTemplateEditor).
}

// The fields' key presses and focus changes pass the window; see eventFilter.
// The template view's keys take their own routes (connectTemplateEditor).
void TLarkpostFrm::watchFields()
{
    for (QComboBox* field : ui.fields)
        field->installEventFilter(this);
}

bool TLarkpostFrm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* field = qobject_cast<QComboBox*>(watched);
            field && field == QApplication::focusWidget() && ui.fieldIndexOf(field) != 0
            && cw01KeyPress(*field, static_cast<QKeyEvent&>(*event)))
            return true;
        break;
    case QEvent::FocusOut:
        if (const int index = ui.fieldIndexOf(watched);
            index != 0 && isLeave(static_cast<QFocusEvent&>(*event), *this))
            sheetView_->leave(index);   // the same amount rules as larkpost-render's
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TLarkpostFrm::showEvent(QShowEvent* event)
{
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TLarkpostFrm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TLarkpostFrm::FormCreate()
{
    ImageList1.addStrip(QImage(QStringLiteral(":/larkpost/larkpostim.png")), QSize(20, 20), QColor(255, 0, 255));
    ImageList1.applyTo(*this);

    selectPageQuietly(ui.TabSheet1);

    ui.PasteBtn->setEnabled(clipboardHoldsText());

    ui.field(1)->setFocus();
}

bool TLarkpostFrm::cw01KeyPress(QComboBox& /*field*/, QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    // Enter works as Tab, once the key event has returned; the field never
    // sees the key, so nothing is typed and nothing is added to its list.
    QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    return true;
}

void TLarkpostFrm::selectPageQuietly(QWidget* page)
{
    const QScopedValueRollback quiet(selectingPageFromProgram_, true);
    ui.PageControl1->setCurrentWidget(page);
}

void TLarkpostFrm::onPageChanged(int /*index*/)
{
    if (!selectingPageFromProgram_)
        PageControl1Change();
}

void TLarkpostFrm::PageControl1Change()
{
    if (ui.PageControl1->currentIndex() == EditPage)
        return;
    // QTabWidget hides the edit page before it reports the change, and hiding
    // it moves the focus out of a field there: that field's leave handling
    // has run, and the reply uses the amounts as reformatted.
    const RenderingGuard guard(*this);
    const RenderResult result = renderReply(plainText(*ui.RichEdit1->document()), sheetView_->sheet().texts(),
                                            MathsParser1, QLocale(),
                                            ReplyDates{clock_(), dateSettings_, selectedOrderDays()});
    reply_ = result.reply;
    ui.RichEdit2->setPlainText(result.reply);
    if (result.focusResultView)
        ui.RichEdit2->setFocus();
    QTextCursor cursor = ui.RichEdit2->textCursor();
    cursor.setPosition(static_cast<int>(result.selectionStart));
    cursor.setPosition(static_cast<int>(result.selectionStart + result.selectionLength), QTextCursor::KeepAnchor);
    ui.RichEdit2->setTextCursor(cursor);
}

// The template editor's commands are in LarkpostEditorHandlers.cpp; the
// settings, the field options and the about, help and mail commands in
// LarkpostSettingsHandlers.cpp.
