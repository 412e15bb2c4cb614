#pragma once
// The orders window: the order list with its search box, importing a sales
// list, the stage whose template is in use, a note per order, and the record
// of one order's replies. It works on the orders file and reaches the main
// window only through the hooks it is given.

#include "Platform.h"
#include "ReplySheet.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace larkpost::orders {

class OrderListModel;
class OrderSearchModel;
class OrdersDatabase;

struct OrdersWindowHooks {
    // Writes the order's values into the ten fields as typing them would.
    std::function<void(const FieldTexts&)> fillFields;
    // Loads a template file, asking first about unsaved changes; false when
    // the user cancelled or the file did not read.
    std::function<bool(const QString& path)> openTemplate;
    // The field titles now on the sheet, for the default mapping.
    std::function<FieldTitles()> fieldTitles;
    // How the sheet tidies amounts, for the amounts the list shows.
    std::function<FieldTexts(const FieldTexts&)> tidyAmounts;
};

class OrdersWindow : public QWidget {
    Q_OBJECT

public:
    // `databasePath` empty: the orders file in the user's data folder.
    OrdersWindow(Platform& platform, OrdersWindowHooks hooks, const QString& databasePath,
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

private:
    void buildControls();
    void orderChosen(const QModelIndex& current);
    void stageChosen(int index);
    void noteEdited();
    void reloadStages();
    void reloadOrders();
    void showStatus(const QString& text);
    // Controls enabled as the orders file allows, and why not.
    void showAvailability();
    // Sets a damaged orders file aside, when the user agrees, for a new one.
    void startAfresh();

    Platform& platform_;
    OrdersWindowHooks hooks_;
    std::unique_ptr<OrdersDatabase> database_;
    OrderListModel* list_ = nullptr;
    OrderSearchModel* search_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QComboBox* stageChoice_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* startAfresh_ = nullptr;   // shown for a damaged file only
    std::optional<qint64> selectedOrder_;
    std::optional<qint64> chosenStage_;
    bool reloading_ = false;
};

} // namespace larkpost::orders
