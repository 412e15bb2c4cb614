#pragma once
// The order list as a table model: bidder, item, the amounts, the stage
// reached and when the last reply was sent, read from the orders file into
// memory once per refresh. The amounts are tidied then, by the sheet's rules,
// so the list shows and sorts them as selecting the order writes them into the
// fields. A search model on top keeps the orders whose bidder or item holds
// the search text and sorts by any column.

#include "common/Result.h"
#include "reply/Sheet.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

namespace larkpost::orders {

class OrdersDatabase;

class OrderListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Bidder, Item, Price, ShippingFee, Total, StageReached, LastReply, OrderId, ColumnCount };
    // What the list is sorted by: amounts as numbers, everything else as text.
    static constexpr int SortRole = Qt::UserRole;

    // Empty until the first refresh. `sheet` gives the amount rules; it must
    // outlive the model.
    OrderListModel(OrdersDatabase& database, const Sheet& sheet, QObject* parent = nullptr);

    // Reads the orders again (after an import or a recorded reply) and tidies
    // their amounts. A failed read leaves the list empty and says why.
    Result<void> refresh();
    // Tidies the amounts again, after the sheet's options changed.
    void retidyAmounts();

    qint64 orderIdAt(int row) const;
    // The bidder or the item holds `text` (case folded).
    bool matches(int row, const QString& text) const;
    // Row `left` sorts before row `right` by `column`.
    bool lessThan(int left, int right, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        FieldTexts stored;            // fields 1 to 5 as stored
        QString amounts[3];           // fields 3 to 5 tidied
        double amountOrder[3] = {};   // what the amounts sort by
        QString stage;
        QString lastReplyAt;          // UTC, ISO 8601: sorts in time order
        QString lastReplyShown;       // local time
        qint64 id = 0;
    };
    void tidy(Row& row) const;
    const QString& text(const Row& row, int column) const;

    OrdersDatabase& database_;
    const Sheet& sheet_;
    std::vector<Row> rows_;
};

class OrderSearchModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit OrderSearchModel(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;
    // The rows still shown keep their selection; a hidden current row leaves
    // no current row.
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const OrderListModel* list_ = nullptr;
    QString searchText_;
};

} // namespace larkpost::orders
