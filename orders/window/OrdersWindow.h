#pragma once
// The orders window: the order list with its search box, importing a sales
// list, the stage whose template is in use, a note per order, and the record
// of one order's replies. It works on the orders file, fills the reply sheet
// it is given and opens a stage's template in the template editor.

#include "orders/OrdersDatabase.h"
#include "orders/ReplyOutbox.h"
#include "orders/window/StageFilterBar.h"
#include "platform/Platform.h"
#include "reply/Sheet.h"
#include "settings/OrdersStoreSettings.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace larkpost {
class TemplateEditor;
}

namespace larkpost::orders {

class OrderListModel;
class CompositionWatch;
class OrdersOverview;
class OrderSearchModel;

class OrdersWindow : public QWidget {
    Q_OBJECT

public:
    // `databasePath` empty: the orders file in the user's data folder. The
    // sheet and the editor must outlive the window.
    OrdersWindow(Platform& platform, Sheet& sheet, TemplateEditor& editor, const QString& databasePath,
                 QWidget* parent = nullptr);
    // On the store given: the file or the shared store (see StoreOpening.h).
    OrdersWindow(Platform& platform, Sheet& sheet, TemplateEditor& editor, std::unique_ptr<OrdersDatabase> database,
                 QWidget* parent = nullptr);
    ~OrdersWindow() override;

    // The size the window opens at the first time.
    static QSize defaultSize();

    OrdersDatabase& database() { return *database_; }
    std::optional<qint64> selectedOrder() const { return selectedOrder_; }

    // The whole reply was copied or handed to the mail program: with an order
    // selected, the reply is recorded for it at the chosen stage.
    void replySent(const QString& reply);
    // Before a reply goes out for the selected order: a reply that still holds
    // the placeholder of an empty field is sent only when the user agrees,
    // asked once for that order and reply. Without an order: true.
    bool mayReplyGoOut(const QString& reply, const FieldTexts& values);
    // Copies the selected order's reply (recording it) and moves on to the
    // next order of the list.
    void copyReplyAndMoveOn();

    void importSalesList();
    void editStages();
    void showRecord();
    // 保存先...: the user chooses where the orders are kept.
    void chooseStore();
    // The orders file on this PC (empty: the default one), whose orders the
    // shared store can take once, and where replies wait while the shared
    // store's server is away. Replies left waiting are sent now.
    void setLocalStorePath(const QString& path);
    // How often replies left waiting are sent again while any wait.
    void setUnsentRetryInterval(int milliseconds);
    // この PC の注文を共有データベースへ...
    void copyLocalOrders();

    // The sheet's options changed: the list tidies its amounts again.
    void sheetOptionsChanged();
    // The days off the due days skip, and where today is read (the clock
    // unless a test fixes it); the list is read again.
    void setCalendar(const BusinessCalendar& calendar, std::function<QDate()> clock);

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // An order's values were written into the sheet (and each field left).
    void sheetFilled();
    // The chosen stage's template was opened into the template view.
    void templateOpened();
    // The selected order's reply is wanted on the clipboard: the main window
    // renders it, copies it and hands it to replySent().
    void copyReplyRequested();
    // The user chose another store (none: the file on this PC); the window is
    // opened again on it.
    void storeChosen(const std::optional<larkpost::SharedStoreAddress>& store);

private:
    void buildControls();
    void orderChosen(const QModelIndex& current);
    // On the shared store the order becomes this user's; gives who else took
    // it lately, in words (empty: nobody).
    QString takeOrder(qint64 orderId);
    void stageChosen(int index);
    // The stage's template into the template view; a stage without one asks
    // for it when `askForTemplate`. Whether that stage is now in use.
    bool useStage(Stage stage, bool askForTemplate);
    // Puts the stage in use into the stage box.
    void showChosenStage();
    // Selects the order in the list; false when the list does not show it.
    bool selectOrder(qint64 id);
    // The order to go on to from the selected one: the next one shown that
    // was not copied in this pass.
    std::optional<qint64> orderAfterSelected() const;
    // The day's list (of a stage) or every order.
    void applyFilter(const StageFilterBar::Filter& filter);
    // The bars of the stages and the replies of the last 30 days.
    void showOverview();
    void showFiltered(const StageFilterBar::Filter& filter);
    void cancelSelected();
    void deleteSelected();
    // "A-12（山田）": the selected order in a question.
    QString selectedOrderShown() const;
    void noteEdited();
    void reloadStages();
    void reloadOrders();
    void showStatus(const QString& text);
    // On the shared store: the replies that waited for its server are sent,
    // and the list marks those still waiting.
    void sendWaitingReplies();
    // What sending the waiting replies did, for the status line; the list
    // read again when any went.
    QString waitingRepliesSent(const SentReplies& sent);
    void showUnsent();
    ReplyOutbox& outbox();
    // The status line's words for a reply recorded on an order that someone
    // else had moved or cancelled since it was read.
    QString movedMeanwhileText(qint64 orderId, const RecordedReply& recorded);
    void fillSheet(const FieldTexts& texts);
    // Controls enabled as the orders file allows, and why not.
    void showAvailability();
    // Sets a damaged orders file aside, when the user agrees, for a new one.
    void startAfresh();

    Platform& platform_;
    Sheet& sheet_;
    TemplateEditor& editor_;
    std::unique_ptr<OrdersDatabase> database_;
    OrderListModel* list_ = nullptr;
    OrderSearchModel* search_ = nullptr;
    QTableView* table_ = nullptr;
    StageFilterBar* filters_ = nullptr;
    OrdersOverview* overview_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QComboBox* stageChoice_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* startAfresh_ = nullptr;   // shown for a damaged file only
    QPushButton* storeButton_ = nullptr;   // usable while the store is not
    QPushButton* copyButton_ = nullptr;    // shown for the shared store only
    QString localPath_;
    std::optional<qint64> selectedOrder_;
    qint64 selectedVersion_ = 0;           // the selected order's version when read
    std::unique_ptr<ReplyOutbox> outbox_;  // the shared store's, made when first needed
    QTimer* unsentRetry_ = nullptr;        // runs while replies wait
    std::vector<Stage> stages_;            // in their order
    std::optional<qint64> chosenStage_;    // the stage whose template is in use
    bool reloading_ = false;
    CompositionWatch* compositions_ = nullptr;
    // The order and reply the user agreed to send with empty fields.
    std::optional<std::pair<qint64, QString>> agreedUnfilled_;
    bool recordedJustNow_ = false;
    QString recordNotice_;   // what the user must read about the reply just recorded
    bool ordersRead_ = false;
    QSet<qint64> movedOnFrom_;   // copied in this pass through the list
};

} // namespace larkpost::orders
