/*
 * Shows the orders in a table that can be searched and filtered, and leads the user from choosing
 * an order to recording its reply. Selecting a row runs orderChosen, which reads the order, fills
 * the sheet, claims the order on a shared store and opens the template of the stage the order goes
 * on to. The reply comes back through replySent, which records it directly or, on a shared store,
 * through an outbox kept on this PC. The methods share selectedOrder_, selectedVersion_ and
 * chosenStage_, while reloading_ keeps a reload from being taken for a choice by the user. Stages
 * are loaded before they are looked up, and the list is refreshed before its counts, filter and
 * selection are restored.
 */
#include "orders/window/OrdersWindow.h"

#include "editor/TemplateEditor.h"
#include "editor/TemplateFiles.h"
#include "orders/CopyToSharedStore.h"
#include "orders/DayList.h"
#include "orders/OrderListModel.h"
#include "orders/OrdersDatabase.h"
#include "orders/OrdersImport.h"
#include "orders/SharedStoreConnection.h"
#include "orders/window/CompositionWatch.h"
#include "orders/window/MappingDialog.h"
#include "orders/window/OrderRemoval.h"
#include "orders/window/OrdersOverview.h"
#include "orders/window/SalesListMessages.h"
#include "orders/window/StageFilterBar.h"
#include "orders/window/StagesDialog.h"
#include "orders/window/StoreDialog.h"
#include "orders/window/UnfilledPlaceholders.h"
#include "saleslist/SalesList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

namespace larkpost::orders {
namespace {

// Progress is scaled to this range, so that qint64 counts fit the dialog's int: 250 of 2000 rows
// gives 250 * 1000 / 2000 = 125.
constexpr int ProgressSteps = 1000;
// Replies waiting for the shared store's server are tried again this often.
constexpr int UnsentRetryMs = 15000;

// Bars separate a label from its patterns, and semicolons separate the patterns of one label.
QString salesListFilter()
{
    return QStringLiteral("販売リスト (CSV)|*.csv;*.tsv;*.txt|全てのﾌｧｲﾙ|*.*");
}

// The stage an order goes on to: the one after the stage it reached, the
// first for an order with none, and the last again for a finished order.
const Stage* nextStage(const std::vector<Stage>& stages, std::optional<qint64> reached)
{
    // Tested first because back() on an empty vector is undefined.
    if (stages.empty())
        return nullptr;
    // No next index means the last stage was reached. The pointer returned refers into the given
    // vector, so it lasts only until that vector is changed or assigned anew.
    const std::optional<std::size_t> next = nextStageIndex(stages, reached);
    return next ? &stages[*next] : &stages.back();
}

// On the closed stage box, the arrow keys and the wheel would choose stage
// after stage, loading a template each time: they open the list instead,
// where Enter chooses once.
class ArrowsOpenTheList : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event before the box sees it; returning false lets the box
    // handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box)
            return false;
        // The wheel is swallowed without opening the list; the keys below do open it.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            box->showPopup();
            return true;
        default:
            return false;
        }
    }
};

QString keyText(const QKeySequence& key)
{
    return key.toString(QKeySequence::NativeText);
}

} // namespace

// An empty path stands for the default database file. The work is left to the constructor below,
// which takes a database that is already made.
OrdersWindow::OrdersWindow(Platform& platform, Sheet& sheet, TemplateEditor& editor, const QString& databasePath,
                           QWidget* parent)
    : OrdersWindow(platform, sheet, editor,
                   std::make_unique<OrdersDatabase>(databasePath.isEmpty() ? OrdersDatabase::defaultPath()
                                                                           : databasePath),
                   parent)
{
}

// Takes over the database and owns it for the window's lifetime. A database that could not be
// opened is accepted too: showAvailability then disables the controls and shows the problem.
OrdersWindow::OrdersWindow(Platform& platform, Sheet& sheet, TemplateEditor& editor,
                           std::unique_ptr<OrdersDatabase> database, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , platform_(platform)
    , sheet_(sheet)
    , editor_(editor)
    , database_(std::move(database))
{
    setObjectName(QStringLiteral("OrdersWindow"));
    setWindowTitle(QStringLiteral("注文"));
    // Comes first, since reloadStages fills the stage box made here. showAvailability follows
    // both, because it walks over the finished controls. The orders themselves are not read yet.
    buildControls();
    reloadStages();
    showAvailability();
    table_->setFocus();   // the list first: the orders are worked from the keyboard
    // Made before the watch below, whose callback asks whether it is active. It is not started
    // here: showUnsent starts it once a reply is waiting.
    unsentRetry_ = new QTimer(this);
    unsentRetry_->setInterval(UnsentRetryMs);
    connect(unsentRetry_, &QTimer::timeout, this, &OrdersWindow::sendWaitingReplies);
    // What others change on the shared store shows here without a click; the
    // server answers again, so what waited for it goes too.
    database_->watchChangesByOthers(this, [this] {
        reloadStages();
        reloadOrders();
        if (unsentRetry_->isActive())
            sendWaitingReplies();
    });
}

// May be called after the window is built; an empty path means the default file. Replies left in
// that file by an earlier run get their first try here, without waiting for the timer.
void OrdersWindow::setLocalStorePath(const QString& path)
{
    localPath_ = path;
    // The outbox was built with the old path, so it is dropped; the next call of outbox() makes
    // one with the new path.
    outbox_.reset();
    sendWaitingReplies();
}

void OrdersWindow::setUnsentRetryInterval(int milliseconds)
{
    unsentRetry_->setInterval(milliseconds);
}

// Made on first use from two paths: the file on this PC that holds the waiting replies, and the
// store they are meant for. The callers here check isShared() first, so a purely local database
// makes no outbox.
ReplyOutbox& OrdersWindow::outbox()
{
    if (!outbox_)
        outbox_ = std::make_unique<ReplyOutbox>(localPath_.isEmpty() ? OrdersDatabase::defaultPath() : localPath_,
                                                database_->path());
    return *outbox_;
}

// Reached from the retry timer, from a change made by others and from setLocalStorePath. The
// status line is left alone when there is nothing to tell, so a quiet retry does not wipe a
// message the user may still be reading.
void OrdersWindow::sendWaitingReplies()
{
    // Leaves here before the timer is touched, so a running retry goes on and tries again at its
    // next tick.
    if (!database_->isShared() || !database_->isAvailable())
        return;
    const QString said = waitingRepliesSent(outbox().sendWaiting(*database_));
    if (!said.isEmpty())
        showStatus(said);
}

// Brings the window in line with what the outbox did and returns the words for it, one message per
// line; the caller decides where they are shown. With 3 replies sent and 1 of those orders moved
// on by others, the text has two lines. It is empty when nothing was sent, dropped or failed.
QString OrdersWindow::waitingRepliesSent(const SentReplies& sent)
{
    QStringList said;
    if (sent.sent > 0 || sent.forDeletedOrders > 0) {
        int moved = 0;
        for (const auto& [order, recorded] : sent.outcomes) {
            moved += recorded.changedMeanwhile ? 1 : 0;
            // The version goes along with the next reply to this order, so it must be the one left
            // by the reply just sent, not the one read when the order was chosen.
            if (order == selectedOrder_)
                selectedVersion_ = recorded.version;
        }
        reloadOrders();
        said << QStringLiteral("この PC に残っていた返信 %1 件を共有データベースに送りました。").arg(sent.sent);
        if (moved > 0)
            said << QStringLiteral("うち %1 件の注文はほかの人が先に進めていたため、段階はそのままにしました。").arg(moved);
        if (sent.forDeletedOrders > 0)
            said << QStringLiteral("%1 件は注文が削除されていたため、送りませんでした。").arg(sent.forDeletedOrders);
    }
    if (!sent.problem.isEmpty())
        said << QStringLiteral("この PC に残っている返信を送れませんでした。\n%1").arg(sent.problem);
    // Runs after failures too, so the marks in the list and the retry timer follow what is still
    // waiting.
    showUnsent();
    return said.join(u'\n');
}

// Marks the orders with waiting replies and runs the timer while there are some. Both come from
// the same set, so the timer stops as soon as the outbox is empty.
void OrdersWindow::showUnsent()
{
    // A store that is not shared gives an empty set, which clears old marks and stops the timer. A
    // timer already running is not started again, since start() would begin its wait anew.
    const QSet<qint64> waiting = database_->isShared() ? outbox().waitingOrders() : QSet<qint64>();
    list_->setUnsent(waiting);
    if (waiting.isEmpty())
        unsentRetry_->stop();
    else if (!unsentRetry_->isActive())
        unsentRetry_->start();
}

// Words for a reply that was recorded although someone else had changed the order first. A
// cancelled order is told apart by reading the order again; if that read fails, the text falls
// back to naming the stage.
QString OrdersWindow::movedMeanwhileText(qint64 orderId, const RecordedReply& recorded)
{
    const Result<std::optional<StoredOrder>> order = database_->order(orderId);
    if (order && *order && (*order)->cancelledAt)
        return QStringLiteral("この注文はほかの人が取り消していました。返信は記録しました。");
    // Stays as it is when the order has no stage, or one that is not among the stages loaded last.
    QString stage = QStringLiteral("（段階なし）");
    for (const Stage& known : stages_)
        if (known.id == recorded.stageId)
            stage = known.name;
    return QStringLiteral("この注文はほかの人が「%1」に進めていました。段階はそのままにし、返信は記録しました。").arg(stage);
}

QSize OrdersWindow::defaultSize()
{
    // Wide enough for every column of the list with room for the item's name.
    return {1180, 600};
}

void OrdersWindow::showEvent(QShowEvent* event)
{
    // The orders are read when the window first shows, with the calendar
    // it was given by then.
    if (!ordersRead_)
        reloadOrders();
    QWidget::showEvent(event);
}

void OrdersWindow::showAvailability()
{
    // The window still opens without its orders, and says why they are not
    // there; a damaged file can be set aside for a new one.
    const bool available = database_->isAvailable();
    // findChildren goes down through nested widgets too. The status label is spared so the problem
    // stays readable, and the store button so that another store can be chosen while this one is
    // out of reach.
    for (QWidget* control : findChildren<QWidget*>())
        if (control != status_ && control != storeButton_)
            control->setEnabled(available);
    startAfresh_->setVisible(database_->isDamaged());
    copyButton_->setVisible(database_->isShared());
    // Must follow the loop, which disables this button as well when the orders cannot be used; a
    // damaged file is just the case that needs it.
    startAfresh_->setEnabled(database_->isDamaged());
    if (!available)
        showStatus(database_->problem());
}

void OrdersWindow::startAfresh()
{
    // Read once, so the name shown in the question and the one made afterwards come from the same
    // day, even if the question stays open past midnight.
    const QDate today = QDate::currentDate();
    const QString aside = QDir::toNativeSeparators(database_->damagedFileAsidePath(today));
    if (platform_.confirm(this, QStringLiteral("壊れた注文の記録を %1 という名前で残し、新しい注文の記録を始めますか？\n"
                                               "壊れたファイルは消しません。")
                                    .arg(aside))
        != Answer::Yes)
        return;
    const Result<QString> kept = database_->setDamagedFileAside(today);
    if (!kept) {
        platform_.showError(this, QStringLiteral("新しい注文の記録を始められませんでした。\n%1").arg(kept.error()));
        return;
    }
    // The window now works on a new store, so stages and orders are read before the controls are
    // switched. If the new store cannot be used either, showAvailability puts its problem in the
    // status line and the success message is left out.
    reloadStages();
    reloadOrders();
    showAvailability();
    if (database_->isAvailable())
        showStatus(QStringLiteral("壊れた注文の記録を %1 として残し、新しい注文の記録を始めました。")
                       .arg(QDir::toNativeSeparators(*kept)));
}

// The database is a member and goes right after this body, while child objects are deleted later,
// by the QWidget base. Without the deletes here the models would outlive the connection they use.
// The search model goes before the list model it is set on.
OrdersWindow::~OrdersWindow()
{
    // The models read through the database's connection: they go first.
    delete search_;
    delete list_;
}

void OrdersWindow::buildControls()
{
    // The table shows search_, which filters and sorts list_. Row numbers from the table are
    // therefore rows of search_, and order ids must be looked up there; the same row of list_ may
    // be another order.
    list_ = new OrderListModel(*database_, sheet_, this);
    search_ = new OrderSearchModel(this);
    search_->setSourceModel(list_);

    auto* importButton = new QPushButton(QStringLiteral("取り込み..."), this);
    importButton->setObjectName(QStringLiteral("ImportBtn"));
    auto* stagesButton = new QPushButton(QStringLiteral("段階の編集..."), this);
    stagesButton->setObjectName(QStringLiteral("StagesBtn"));
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("OrderSearch"));
    searchBox_->setPlaceholderText(QStringLiteral("注文番号・落札者・商品名で検索"));
    searchBox_->setClearButtonEnabled(true);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("OrderTable"));
    // The selection model exists from here on. The connections below hold on to that one object;
    // setting another model on the table later would replace it and leave them behind.
    table_->setModel(search_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(OrderListModel::Due, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden but still in use: selectOrder, orderChosen and orderAfterSelected read the id from
    // this column, and the view of all orders sorts by it.
    table_->setColumnHidden(OrderListModel::OrderId, true);
    table_->verticalHeader()->hide();
    // Every column as wide as what it shows, on one line; the item's name
    // takes the room left and is shortened with "…".
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    // The call without a column sets the mode of the whole header, so the exception for the item's
    // name has to come after it.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(OrderListModel::Item, QHeaderView::Stretch);
    table_->horizontalHeader()->setStretchLastSection(false);
    filters_ = new StageFilterBar(this);
    overview_ = new OrdersOverview(this);
    auto* undoImportButton = new QPushButton(QStringLiteral("取り込みの取り消し..."), this);
    undoImportButton->setObjectName(QStringLiteral("UndoImportBtn"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消..."), this);
    cancelButton->setObjectName(QStringLiteral("CancelOrderBtn"));
    cancelButton->setToolTip(QStringLiteral("選んだ注文を取り消します（理由を記録に残します）"));
    auto* deleteButton = new QPushButton(QStringLiteral("削除..."), this);
    deleteButton->setObjectName(QStringLiteral("DeleteOrderBtn"));
    deleteButton->setToolTip(QStringLiteral("選んだ注文を返信の記録ごと削除します"));

    stageChoice_ = new QComboBox(this);
    stageChoice_->setObjectName(QStringLiteral("StageChoice"));
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("OrderNote"));
    note_->setPlaceholderText(QStringLiteral("この注文のメモ（追跡番号など）"));
    // The filter is a child of the box and is deleted with it.
    stageChoice_->installEventFilter(new ArrowsOpenTheList(stageChoice_));
    auto* recordButton = new QPushButton(QStringLiteral("返信の記録..."), this);
    recordButton->setObjectName(QStringLiteral("RecordBtn"));
    const QKeySequence copyAndMoveOnKey(Qt::CTRL | Qt::Key_Return);
    auto* copyButton = new QPushButton(QStringLiteral("コピーして次へ"), this);
    copyButton->setObjectName(QStringLiteral("CopyNextBtn"));
    copyButton->setToolTip(QStringLiteral("返信をコピーして記録し、次の注文に進みます (%1)").arg(keyText(copyAndMoveOnKey)));
    // Return on the main keys and Enter on the keypad are different keys to Qt, so the shortcut is
    // made for both.
    for (const QKeySequence& key : {copyAndMoveOnKey, QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &OrdersWindow::copyReplyAndMoveOn);
    }
    connect(copyButton, &QPushButton::clicked, this, &OrdersWindow::copyReplyAndMoveOn);
    // Watches the two text fields for input method text that is not yet settled;
    // copyReplyAndMoveOn does nothing while such text is open.
    compositions_ = new CompositionWatch(this);
    compositions_->watch(*searchBox_);
    compositions_->watch(*note_);
    startAfresh_ = new QPushButton(QStringLiteral("新しく始める..."), this);
    startAfresh_->setObjectName(QStringLiteral("StartAfreshBtn"));
    startAfresh_->setToolTip(QStringLiteral("壊れた注文の記録を別の名前で残し、新しい注文の記録を始めます"));
    copyButton_ = new QPushButton(QStringLiteral("この PC の注文を共有データベースへ..."), this);
    copyButton_->setObjectName(QStringLiteral("CopyToSharedBtn"));
    storeButton_ = new QPushButton(QStringLiteral("保存先..."), this);
    storeButton_->setObjectName(QStringLiteral("StoreBtn"));
    storeButton_->setToolTip(QStringLiteral("注文をこの PC に置くか、共有データベースに置くか"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("OrdersStatus"));
    status_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(importButton);
    top->addWidget(undoImportButton);
    top->addWidget(stagesButton);
    top->addWidget(searchBox_, 1);
    top->addWidget(storeButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("段階:"), this));
    bottom->addWidget(stageChoice_);
    bottom->addWidget(new QLabel(QStringLiteral("メモ:"), this));
    bottom->addWidget(note_, 1);
    bottom->addWidget(recordButton);
    bottom->addWidget(cancelButton);
    bottom->addWidget(deleteButton);
    bottom->addWidget(copyButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(overview_);
    layout->addWidget(filters_);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(startAfresh_);
    statusRow->addWidget(copyButton_);
    layout->addLayout(statusRow);
    resize(defaultSize());

    connect(importButton, &QPushButton::clicked, this, &OrdersWindow::importSalesList);
    connect(stagesButton, &QPushButton::clicked, this, &OrdersWindow::editStages);
    connect(recordButton, &QPushButton::clicked, this, &OrdersWindow::showRecord);
    connect(undoImportButton, &QPushButton::clicked, this, [this] {
        if (undoAnImport(*database_, platform_, *this))
            reloadOrders();
    });
    connect(cancelButton, &QPushButton::clicked, this, &OrdersWindow::cancelSelected);
    connect(deleteButton, &QPushButton::clicked, this, &OrdersWindow::deleteSelected);
    connect(filters_, &StageFilterBar::filterChosen, this, &OrdersWindow::showFiltered);
    connect(startAfresh_, &QPushButton::clicked, this, &OrdersWindow::startAfresh);
    connect(storeButton_, &QPushButton::clicked, this, &OrdersWindow::chooseStore);
    connect(copyButton_, &QPushButton::clicked, this, &OrdersWindow::copyLocalOrders);
    connect(searchBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_->setSearchText(text);
        // A search that hides the chosen order leaves no order chosen.
        if (selectedOrder_ && !table_->selectionModel()->hasSelection())
            orderChosen(QModelIndex());
    });
    // An order is chosen by selecting it (a click, the arrow keys). The list
    // taking the focus marks a current row without selecting it: that fills
    // nothing, so opening the window never overwrites the sheet.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        orderChosen(rows.isEmpty() ? QModelIndex() : rows.first());
    });
    // activated comes only from the user's own choice. currentIndexChanged would also fire when
    // showChosenStage sets the box, and each reload would then act as a choice and could open a
    // template.
    connect(stageChoice_, &QComboBox::activated, this, &OrdersWindow::stageChosen);
    // Enter on an order selects it, or fills the sheet with it afresh.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        // Selecting a row that is already selected changes nothing and sends no signal, so
        // orderChosen is called directly. Any other row is selected, and selectionChanged leads to
        // orderChosen from there.
        if (table_->selectionModel()->isRowSelected(index.row()))
            orderChosen(index);
        else
            table_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    // Enter in the search box goes on to the list.
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] {
        table_->setFocus();
        if (!table_->selectionModel()->currentIndex().isValid() && search_->rowCount() > 0)
            table_->selectionModel()->setCurrentIndex(search_->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                                   | QItemSelectionModel::Rows);
    });
    connect(note_, &QLineEdit::editingFinished, this, &OrdersWindow::noteEdited);
}

// Only asks. The window keeps the database it has, and whoever receives storeChosen acts on the
// choice.
void OrdersWindow::chooseStore()
{
    StoreDialog dialog(database_->sharedAddress(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // No address means that the orders are kept on this PC.
    const std::optional<SharedStoreAddress> chosen = dialog.chosen();
    // The same store again opens it again only when it could not be used.
    if (chosen == database_->sharedAddress() && database_->isAvailable())
        return;
    emit storeChosen(chosen);
}

// Copies the orders of this PC's own file into the shared store in use. The file is found by the
// same rule as in outbox(): the path set for it, or the default one.
void OrdersWindow::copyLocalOrders()
{
    const QString path = localPath_.isEmpty() ? OrdersDatabase::defaultPath() : localPath_;
    // Opening a missing file would make an empty one.
    if (!QFileInfo::exists(path)) {
        platform_.showError(this, QStringLiteral("この PC に注文の記録 (%1) がありません。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const OrdersDatabase local(path);
    if (!local.isAvailable()) {
        platform_.showError(this, local.problem());
        return;
    }
    const Result<qint64> count = local.orderCount();
    if (platform_.confirm(this, QStringLiteral("この PC の注文 %1 件と返信の記録を共有データベース %2 へ写しますか？\n"
                                               "共有データベースにすでにある注文はそのままです。")
                                    .arg(count ? *count : 0)
                                    .arg(database_->path()))
        != Answer::Yes)
        return;
    QProgressDialog progress(QStringLiteral("この PC の注文を写しています..."), QStringLiteral("中止"), 0, ProgressSteps,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const Result<CopiedOrders> copied = copyToSharedStore(local, *database_, [&](qint64 done, qint64 total) {
        // setValue on a modal dialog also handles waiting events, so a click on the stop button is
        // seen by wasCanceled below. An empty source would divide by zero, hence the test of
        // total. Example: 50 of 200 gives step 250.
        progress.setValue(total > 0 ? static_cast<int>(done * ProgressSteps / total) : 0);
        return !progress.wasCanceled();
    });
    // Closes the progress dialog before a message box may open. The reloads that follow run after
    // a failure too, so the window shows what the store holds in either case.
    progress.reset();
    reloadStages();
    reloadOrders();
    if (!copied) {
        platform_.showError(this, QStringLiteral("この PC の注文を写せませんでした。共有データベースには何も加えていません。\n%1")
                                      .arg(copied.error()));
        return;
    }
    showStatus(QStringLiteral("注文 %1 件と返信 %2 件を写しました (%3 件はすでにありました)。")
                   .arg(copied->orders)
                   .arg(copied->replies)
                   .arg(copied->known));
}

// A new text replaces the one before. That is why replySent gathers what it has to say in one text
// and shows it last.
void OrdersWindow::showStatus(const QString& text)
{
    status_->setText(text);
}

// Reads the stages and rebuilds the box, then puts the choice back by id, as the positions may
// have changed. After a failed read both are empty apart from the prompt. Assigning stages_ ends
// the life of pointers and iterators into it, so callers look their stage up afterwards.
void OrdersWindow::reloadStages()
{
    Result<std::vector<Stage>> stages = database_->stages();
    if (!stages)
        showStatus(QStringLiteral("段階を読み込めませんでした。\n%1").arg(stages.error()));
    stages_ = stages ? std::move(*stages) : std::vector<Stage>();
    stageChoice_->clear();
    // This entry carries no data, which stageChosen reads as no stage.
    stageChoice_->addItem(QStringLiteral("（段階を選ぶ）"));
    for (const Stage& stage : stages_)
        stageChoice_->addItem(stage.name, QVariant::fromValue(stage.id));
    showChosenStage();
}

// Makes the box show chosenStage_. It is also the way back when the user picked a stage that could
// not be used, because chosenStage_ still holds the former one.
void OrdersWindow::showChosenStage()
{
    const int chosen = chosenStage_ ? stageChoice_->findData(QVariant::fromValue(*chosenStage_)) : 0;
    // findData gives -1 for a stage that is no longer in the box. The choice is then forgotten and
    // the box returns to entry 0, the prompt.
    if (chosen < 0)
        chosenStage_.reset();
    stageChoice_->setCurrentIndex(std::max(chosen, 0));
}

// While reloading_ is set, orderChosen returns at once, so the selection lost and restored here
// neither fills the sheet nor clears selectedOrder_. The rollback puts the former value back on
// leaving. selectedVersion_ is left alone on purpose: a change made by others since the order was
// chosen must still be noticed when its reply is recorded.
void OrdersWindow::reloadOrders()
{
    // Reading the list again keeps the selected order selected, and fills
    // no field.
    const QScopedValueRollback quiet(reloading_, true);
    ordersRead_ = true;
    (void)database_->reconnectForReading();   // the server may be back
    if (const Result<void> read = list_->refresh(); !read)
        showStatus(QStringLiteral("注文を読み込めませんでした。\n%1").arg(read.error()));
    // The counts come from list_, not from the filtered model, so they cover the orders that the
    // filter or the search hides. They need the refresh above.
    filters_->setCounts(list_->dueCount(), list_->dueCounts(), list_->rowCount());
    showOverview();
    // The filter is set before the selection, because selectOrder finds only rows that are shown.
    // An order the filter now hides stays in selectedOrder_ without a selected row, as can happen
    // right after its reply moved it to another stage.
    applyFilter(filters_->filter());
    if (selectedOrder_)
        selectOrder(*selectedOrder_);
}

void OrdersWindow::showOverview()
{
    // The list's own clock gives the day, so the overview and the due counts agree on what today
    // is.
    const QDate today = list_->today();
    const Result<std::vector<int>> replies = repliesPerDay(*database_, today, 30);
    if (!replies)
        showStatus(QStringLiteral("返信の記録を読み込めませんでした。\n%1").arg(replies.error()));
    // Thirty zeros stand in for counts that could not be read, which keeps the length the same as
    // that of a successful read.
    overview_->setData({list_->dueCounts(), replies ? *replies : std::vector<int>(30, 0), today});
}

// Sets the filter without touching the sort order, so a reload keeps the column the user sorted
// by.
void OrdersWindow::applyFilter(const StageFilterBar::Filter& filter)
{
    if (filter.everyOrder)
        search_->showEveryOrder();
    else
        search_->showDayList(filter.stageId);
}

void OrdersWindow::showFiltered(const StageFilterBar::Filter& filter)
{
    applyFilter(filter);
    // A new filter starts a new round, in which orders already moved on from may be offered again.
    movedOnFrom_.clear();
    // The day's list by due day; every order as imported.
    table_->sortByColumn(filter.everyOrder ? OrderListModel::OrderId : OrderListModel::Due, Qt::AscendingOrder);
    // Unlike a reload, a filter chosen by the user that hides the order also gives it up.
    if (selectedOrder_ && !table_->selectionModel()->hasSelection())
        orderChosen(QModelIndex());
}

// Names the order for the questions asked before cancelling or deleting, for example "A-17（b01）":
// identifier, then bidder. Empty when no row is selected, even if selectedOrder_ is set.
QString OrdersWindow::selectedOrderShown() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows(OrderListModel::Identifier);
    if (rows.isEmpty())
        return {};
    const QString bidder = rows.first().siblingAtColumn(OrderListModel::Bidder).data().toString();
    return QStringLiteral("%1（%2）").arg(rows.first().data().toString(), bidder);
}

void OrdersWindow::cancelSelected()
{
    if (selectedOrder_ && cancelWithReason(*database_, platform_, *this, *selectedOrder_, selectedOrderShown()))
        reloadOrders();
}

void OrdersWindow::deleteSelected()
{
    if (!selectedOrder_ || !deleteAfterQuestion(*database_, platform_, *this, *selectedOrder_, selectedOrderShown()))
        return;
    // Cleared by hand before the reload: orderChosen is muted during reloadOrders and would not do
    // it, and the deleted id would stay chosen.
    selectedOrder_.reset();
    note_->clear();
    reloadOrders();
}

// Finds the order among the rows shown and makes it current and selected. Outside a reload, the
// change of selection runs orderChosen, so this call also fills the sheet and opens the template.
// Returns false, with nothing changed, when the filter or the search hides the order.
bool OrdersWindow::selectOrder(qint64 id)
{
    for (int row = 0; row < search_->rowCount(); ++row) {
        if (search_->index(row, OrderListModel::OrderId).data().toLongLong() == id) {
            const QModelIndex index = search_->index(row, 0);
            table_->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            table_->scrollTo(index);
            return true;
        }
    }
    return false;
}

std::optional<qint64> OrdersWindow::orderAfterSelected() const
{
    // The rows below first, then from the top: a copied order moves on in
    // the day's list and may come round again, which is not taken twice.
    const int rows = search_->rowCount();
    const int current = table_->selectionModel()->currentIndex().row();
    for (int step = 1; step < rows; ++step) {
        // The remainder wraps from the last row to the first. With 5 rows and row 3 current, the
        // steps visit 4, 0, 1 and 2. An empty list does not enter the loop, so there is no
        // division by zero.
        const int row = (current + step + rows) % rows;
        const qint64 id = search_->index(row, OrderListModel::OrderId).data().toLongLong();
        if (id != selectedOrder_ && !movedOnFrom_.contains(id))
            return id;
    }
    return std::nullopt;
}

// Makes a row the order being worked on. The order is read from the database again rather than
// from the list, which may be older. If it cannot be read or no longer exists, the order chosen
// before stays in place with its note.
void OrdersWindow::orderChosen(const QModelIndex& current)
{
    if (reloading_)
        return;
    if (!current.isValid()) {
        selectedOrder_.reset();
        note_->clear();
        return;
    }
    const qint64 id = search_->index(current.row(), OrderListModel::OrderId).data().toLongLong();
    (void)database_->reconnectForReading();   // the server may be back
    const Result<std::optional<StoredOrder>> order = database_->order(id);
    if (!order) {
        showStatus(QStringLiteral("注文を読み込めませんでした。\n%1").arg(order.error()));
        return;
    }
    if (!*order)
        return;
    // Id and version are set together from the same read; the version tells what this user had
    // seen when the reply is recorded.
    selectedOrder_ = id;
    selectedVersion_ = (*order)->version;
    // Setting text from code does not send editingFinished, so this does not come back as an edit
    // of the note.
    note_->setText((*order)->note);
    fillSheet((*order)->fields);
    // Done before the stage, but its words are kept for the end, because useStage may write to the
    // status line as well.
    const QString claim = takeOrder(id);
    // The order's own stage: the one it goes on to, with its template.
    reloadStages();
    // No file dialog on mere selection: moving through the list must not stop at a stage that
    // lacks a template.
    if (const Stage* next = nextStage(stages_, (*order)->stageId))
        useStage(*next, false);
    if (!claim.isEmpty())   // before any word about the stage
        showStatus(claim);
}

QString OrdersWindow::takeOrder(qint64 orderId)
{
    // On the shared store: who else took this order lately; it can still be
    // worked on, and it is now this user's.
    const std::optional<SharedStoreAddress>& shared = database_->sharedAddress();
    if (!shared)
        return {};
    // Takes away the message about the order chosen before. For a local database the method has
    // already returned and the status line stays as it was.
    showStatus(QString());
    const QString me = staffName(*shared);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString said;
    // Asked before this user's claim is written, so the answer is who had the order until now. If
    // the question itself fails, the claim below is still tried.
    const Result<std::optional<Claim>> other = database_->claimByOthers(orderId, me, now);
    if (other && *other)
        said = QStringLiteral("担当: %1 (%2 から)")
                   .arg((*other)->staff, (*other)->since.toLocalTime().toString(QStringLiteral("HH:mm")));
    // A failed claim replaces the words about the other user. Times are kept in UTC and shown in
    // local time: 00:30 UTC reads 09:30 on a PC set to Japan's time.
    if (const Result<void> claimed = database_->claimOrder(orderId, me, now); !claimed)
        said = claimed.error();
    return said;
}

// The signal goes out after the filling, so its receivers find the new values in the sheet.
void OrdersWindow::fillSheet(const FieldTexts& texts)
{
    sheet_.fill(texts);
    emit sheetFilled();
}

void OrdersWindow::setCalendar(const BusinessCalendar& calendar, std::function<QDate()> clock)
{
    // Before the window is first shown this only stores the calendar and the clock, and showEvent
    // reads the orders later. Afterwards the orders are read again at once, because the due days
    // depend on both.
    list_->setCalendar(calendar);
    list_->setClock(std::move(clock));
    if (ordersRead_)
        reloadOrders();
}

void OrdersWindow::sheetOptionsChanged()
{
    list_->retidyAmounts();
}

void OrdersWindow::stageChosen(int index)
{
    // Taken before reloadStages, which empties and refills the box, so that the index could then
    // point at another stage.
    const QVariant id = stageChoice_->itemData(index);
    if (!id.isValid()) {
        chosenStage_.reset();
        return;
    }
    reloadStages();   // their templates as they are now
    const auto stage = std::find_if(stages_.begin(), stages_.end(),
                                    [&](const Stage& s) { return s.id == id.toLongLong(); });
    // If the stage was deleted in the meantime nothing is opened; reloadStages has already set the
    // box to the stage in use.
    if (stage != stages_.end())
        useStage(*stage, true);
}

// Makes a stage the one the next reply is recorded under, and opens its template if needed.
// Returns false when the former stage stays in use: the file dialog was closed, the template was
// not stored, or the editor did not open it. The stage is passed by value because reloadStages
// below replaces the vector it may come from.
bool OrdersWindow::useStage(Stage stage, bool askForTemplate)
{
    QString path = stage.templatePath;
    if (path.isEmpty() && askForTemplate) {
        // A stage without a template gets one now, once.
        FileDialogSettings dialog;
        dialog.filter = templateOpenFilter();
        const std::optional<QString> chosen = platform_.getOpenFileName(this, dialog);
        if (!chosen) {
            showChosenStage();
            return false;
        }
        if (const Result<void> bound = database_->setStageTemplate(stage.id, *chosen); !bound) {
            // A failure without a text brings no message box, but the stage is still given up.
            if (!bound.error().isEmpty())
                platform_.showError(this, bound.error());
            showChosenStage();
            return false;
        }
        path = *chosen;
        // Brings the new path into stages_. The local copy of the stage still has the empty one,
        // so the rest of the method goes by path.
        reloadStages();
    }
    // Three ways on: no template, a template to open, or the right one already open for this
    // stage. The last falls through without loading the file again, so going to another order at
    // the same stage does not reload the template.
    if (path.isEmpty()) {
        // The order's stage all the same: its reply is recorded there.
        showStatus(QStringLiteral("段階「%1」にはテンプレートがありません。段階の編集で選べます。").arg(stage.name));
    } else if (chosenStage_ != stage.id || editor_.currentFileName() != path) {
        if (!editor_.openTemplateFile(path)) {
            showChosenStage();   // back to the stage in use
            return false;
        }
        // Set before the signal, so receivers of templateOpened find the new stage in use. A
        // failed opening returns above without reaching this line.
        chosenStage_ = stage.id;
        showChosenStage();
        emit templateOpened();
        return true;
    }
    chosenStage_ = stage.id;
    showChosenStage();
    return true;
}

// editingFinished comes on Enter and also whenever the field loses the focus, so many calls bring
// no change. The stored note is compared first, which avoids a needless write and keeps the sheet
// from being filled over again.
void OrdersWindow::noteEdited()
{
    if (!selectedOrder_)
        return;
    const Result<std::optional<StoredOrder>> before = database_->order(*selectedOrder_);
    if (!before) {
        platform_.showError(this, QStringLiteral("メモを保存できませんでした。\n%1").arg(before.error()));
        return;
    }
    if (!*before || (*before)->note == note_->text())
        return;
    if (const Result<void> kept = database_->setNote(*selectedOrder_, note_->text()); !kept) {
        platform_.showError(this, kept.error());
        return;
    }
    // The fields are read back after the write, so the sheet gets what the store now holds. An
    // order deleted in between leaves the sheet as it is.
    const Result<std::optional<StoredOrder>> order = database_->order(*selectedOrder_);
    if (!order)
        showStatus(QStringLiteral("注文を読み込めませんでした。\n%1").arg(order.error()));
    else if (*order)
        fillSheet((*order)->fields);
}

// Records a reply under the chosen stage. A shared store goes through the outbox, which may keep
// the reply on this PC; a local database records it at once. An error leaves recordedJustNow_ as
// it was, which tells copyReplyAndMoveOn to stay on the order.
void OrdersWindow::replySent(const QString& reply)
{
    // An empty result page sends nothing worth a record.
    if (!selectedOrder_ || !database_->isAvailable() || reply.isEmpty())
        return;
    const qint64 orderId = *selectedOrder_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    recordNotice_.clear();
    RecordedReply recorded;
    QStringList said;
    if (database_->isShared()) {
        // What waited goes first; while the server is away this one waits too.
        const Result<OutboxOutcome> outcome =
            outbox().record(*database_, outgoingReply(orderId, chosenStage_, reply, now, selectedVersion_));
        if (!outcome) {
            platform_.showError(this, QStringLiteral("返信を記録できませんでした。\n%1").arg(outcome.error()));
            return;
        }
        // Set even if the reply may only be waiting on this PC: it is kept either way, so the user
        // can move on to the next order.
        recordedJustNow_ = true;
        // Called even when nothing earlier was sent, because it ends in showUnsent, which renews
        // the marks and the timer now that the outbox may hold this reply.
        if (const QString earlier = waitingRepliesSent(outcome->earlier); !earlier.isEmpty())
            said << earlier;
        if (!outcome->recorded) {
            said << QStringLiteral("共有データベースのサーバーとつながらないため、返信をこの PC に残しました (%1)。"
                                   "つながりしだい送ります。")
                        .arg(OrderListModel::unsentMark());
            // Kept apart from the status text, so that copyReplyAndMoveOn can show it again beside
            // the next order. The method ends here because the server has given no new version to
            // take over.
            recordNotice_ = said.last();
            showStatus(said.join(u'\n'));
            return;
        }
        recorded = *outcome->recorded;
    } else {
        const Result<RecordedReply> kept = database_->recordReplySeen(orderId, chosenStage_, reply, now, selectedVersion_);
        if (!kept) {
            platform_.showError(this, QStringLiteral("返信を記録できませんでした。\n%1").arg(kept.error()));
            return;
        }
        recorded = *kept;
    }
    recordedJustNow_ = true;
    // This window's own reply may have changed the version. Taking it over lets a second reply to
    // the same order carry the newest one. Replies that had waited are handled before this point,
    // so their older version does not overwrite it.
    if (selectedOrder_ == orderId)
        selectedVersion_ = recorded.version;
    reloadOrders();
    if (recorded.changedMeanwhile)
        recordNotice_ = movedMeanwhileText(orderId, recorded);
    said << (recorded.changedMeanwhile ? recordNotice_ : QStringLiteral("返信を記録しました。"));
    showStatus(said.join(u'\n'));
}

// Asks before a reply is used that still holds placeholders of empty fields. It returns true
// without asking when no order is chosen or the database is unavailable.
bool OrdersWindow::mayReplyGoOut(const QString& reply, const FieldTexts& values)
{
    if (!selectedOrder_ || !database_->isAvailable())
        return true;
    const QList<int> unfilled = unfilledFields(reply, values);
    // A yes is remembered for this order and this exact text, so the same reply is not questioned
    // twice in a row. Changed text or another order brings the question back.
    if (unfilled.isEmpty() || agreedUnfilled_ == std::pair(*selectedOrder_, reply))
        return true;
    const Answer answer = platform_.confirm(
        this, QStringLiteral("この返信には、空の項目の置換記号 %1 が残っています。\nこのまま使いますか？")
                  .arg(unfilledFieldList(unfilled, sheet_.titles())));
    if (answer != Answer::Yes)
        return false;
    agreedUnfilled_ = std::pair(*selectedOrder_, reply);
    return true;
}

// Copies the reply and goes to the next order if it was recorded. Whether it was is learned from
// recordedJustNow_, which replySent sets while the signal below is being handled; a receiver that
// called replySent later would leave the window on the same order.
void OrdersWindow::copyReplyAndMoveOn()
{
    // While an input method is composing, Enter belongs to the unfinished text and must not send a
    // reply.
    if (!selectedOrder_ || compositions_->composing())
        return;
    movedOnFrom_.insert(*selectedOrder_);
    // Looked up before the reply is recorded, because recording reloads the list and may move or
    // hide the current row. With A, B, C shown and B chosen, C is noted here and taken even if B
    // then moves below it.
    const std::optional<qint64> next = orderAfterSelected();
    recordedJustNow_ = false;
    emit copyReplyRequested();
    if (!recordedJustNow_) {
        // Nothing was recorded, so the order is still to be done and may be offered again in this
        // round.
        movedOnFrom_.remove(*selectedOrder_);
    } else if (next) {
        // Selecting the next order runs takeOrder, which empties the status line on a shared
        // store. The notice about the reply just recorded is therefore put back afterwards, above
        // what the next order has to say.
        const QString notice = recordNotice_;
        selectOrder(*next);
        // What the reply just recorded met stays in sight beside the next order.
        if (!notice.isEmpty())
            showStatus(status_->text().isEmpty() ? notice : notice + u'\n' + status_->text());
    }
}

// Goes from the file to its header row, from the headers to a mapping of columns to fields, and
// from there to the import. Leaving either dialog ends it before an order is added.
void OrdersWindow::importSalesList()
{
    FileDialogSettings dialog;
    dialog.filter = salesListFilter();
    const std::optional<QString> path = platform_.getOpenFileName(this, dialog);
    if (!path)
        return;
    const SalesListResult<QStringList> headers = readSalesListHeader(*path);
    if (!headers) {
        platform_.showError(this, QStringLiteral("取り込めませんでした。\n%1").arg(japaneseText(headers.failure())));
        return;
    }
    const FieldTitles& titles = sheet_.titles();
    // The mapping is looked up by the header row, so a list with the same columns starts from the
    // mapping stored for it. Without one, the columns are matched by the field titles. Either is
    // just a proposal that the user accepts in the dialog.
    const Result<std::optional<FieldMapping>> kept = database_->storedMapping(*headers);
    if (!kept) {
        platform_.showError(this, QStringLiteral("取り込めませんでした。\n%1").arg(kept.error()));
        return;
    }
    const FieldMapping stored = kept->value_or(mappingByTitles(*headers, titles));
    MappingDialog mappingDialog(*headers, stored, titles, this);
    if (mappingDialog.exec() != QDialog::Accepted)
        return;

    QProgressDialog progress(QStringLiteral("取り込んでいます..."), QStringLiteral("キャンセル"), 0, ProgressSteps,
                             this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The orders:: in the call is needed: inside the class the plain name finds this method
    // instead of the free function.
    const Result<ImportedOrders, ImportProblem> imported =
        orders::importSalesList(*database_, *path, mappingDialog.mapping(), [&](qint64 done, qint64 total) {
            // The same scale as for copying: 30 of 400 gives 75. A total of 0 shows no progress
            // instead of dividing by zero.
            progress.setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    // Closes the progress dialog before an error box may open over it.
    progress.reset();

    if (!imported)
        platform_.showError(this,
                            QStringLiteral("取り込めませんでした。注文は追加していません。\n%1")
                                .arg(japaneseText(imported.failure())));
    else if (imported->cancelled)
        showStatus(QStringLiteral("取り込みを取りやめました。注文は追加していません。"));
    else
        showStatus(QStringLiteral("%1 件の注文を追加しました（%2 件は取り込み済みでした）。%3")
                       .arg(imported->added)
                       .arg(imported->known)
                       .arg(imported->dateFallbacks > 0
                                ? QStringLiteral("\n%1 件は落札日が読めず、取り込んだ日を落札日にしました。")
                                      .arg(imported->dateFallbacks)
                                : QString()));
    // Read again whatever the outcome. The reload restores the selection but fills nothing, so the
    // sheet keeps the order the user was working on.
    reloadOrders();
    table_->setFocus();
}

void OrdersWindow::editStages()
{
    StagesDialog dialog(*database_, platform_, this);
    dialog.exec();
    // The dialog is given the database itself, so the stages and orders are read again however it
    // was closed. The stages go first, and a chosen stage that was deleted is dropped there.
    reloadStages();
    reloadOrders();
}

// Shows the replies to the chosen order as plain text, read once when the dialog opens. The dialog
// lives on the stack, and its view, buttons and layout go with it.
void OrdersWindow::showRecord()
{
    if (!selectedOrder_)
        return;
    const Result<std::vector<ReplyRecord>> records = database_->replies(*selectedOrder_);
    if (!records) {
        platform_.showError(this, QStringLiteral("返信の記録を読み込めませんでした。\n%1").arg(records.error()));
        return;
    }
    QString text;
    // A line with the local time and the stage's name, then the reply and a blank line, in the
    // order in which the database returns them. Without records the text stays empty and the view
    // says so instead.
    for (const ReplyRecord& record : *records)
        text += QStringLiteral("■ %1  %2\n%3\n\n")
                    .arg(record.sentAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                         record.stageName, record.reply);
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RecordDialog"));
    dialog.setWindowTitle(QStringLiteral("返信の記録"));
    auto* view = new QPlainTextEdit(text.isEmpty() ? QStringLiteral("まだ返信はありません。") : text, &dialog);
    view->setObjectName(QStringLiteral("RecordText"));
    view->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so it sends rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    layout->addWidget(buttons);
    dialog.resize(520, 400);
    dialog.exec();
}

} // namespace larkpost::orders
