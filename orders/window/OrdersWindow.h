#pragma once
// The orders window: the order list with its search box, importing a sales
// list, the stage whose template is in use, a note per order, and the record
// of one order's replies. It works on the orders file, fills the reply sheet
// it is given and opens a stage's template in the template editor.

#include "platform/Platform.h"
#include "reply/Sheet.h"
#include "settings/OrdersStoreSettings.h"

#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace larkpost {
class TemplateEditor;
}

namespace larkpost::orders {

class OrderListModel;
class OrderSearchModel;
class OrdersDatabase;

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

    OrdersDatabase& database() { return *database_; }
    std::optional<qint64> selectedOrder() const { return selectedOrder_; }

    // The whole reply was copied or handed to the mail program: with an order
    // selected, the reply is recorded for it at the chosen stage.
    void replySent(const QString& reply);

    void importSalesList();
    void editStages();
    void showRecord();
    // 保存先...: the user chooses where the orders are kept.
    void chooseStore();
    // The orders file on this PC (empty: the default one), whose orders the
    // shared store can take once.
    void setLocalStorePath(const QString& path) { localPath_ = path; }
    // この PC の注文を共有データベースへ...
    void copyLocalOrders();

    // The sheet's options changed: the list tidies its amounts again.
    void sheetOptionsChanged();

signals:
    // An order's values were written into the sheet (and each field left).
    void sheetFilled();
    // The chosen stage's template was opened into the template view.
    void templateOpened();
    // The user chose another store (none: the file on this PC); the window is
    // opened again on it.
    void storeChosen(const std::optional<larkpost::SharedStoreAddress>& store);

private:
    void buildControls();
    void orderChosen(const QModelIndex& current);
    void showClaim(qint64 orderId);
    void stageChosen(int index);
    void noteEdited();
    void reloadStages();
    void reloadOrders();
    void showStatus(const QString& text);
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
    QLineEdit* searchBox_ = nullptr;
    QComboBox* stageChoice_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* startAfresh_ = nullptr;   // shown for a damaged file only
    QPushButton* storeButton_ = nullptr;   // usable while the store is not
    QPushButton* copyButton_ = nullptr;    // shown for the shared store only
    QString localPath_;
    std::optional<qint64> selectedOrder_;
    std::optional<qint64> chosenStage_;
    bool reloading_ = false;
};

} // namespace larkpost::orders
