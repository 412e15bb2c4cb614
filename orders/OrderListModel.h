#pragma once
// The order list as a table model: bidder, item, the amounts, the stage
// reached and when the last reply was sent, over the orders file. A search
// model on top keeps the orders whose bidder or item holds the search text
// and sorts by any column.

#include "ReplySheet.h"

#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <functional>

namespace larkpost::orders {

class OrdersDatabase;

class OrderListModel : public QSqlQueryModel {
    Q_OBJECT

public:
    enum Column { Bidder, Item, Price, ShippingFee, Total, StageReached, LastReply, OrderId, ColumnCount };
    // What the list is sorted by: amounts as numbers, everything else as text.
    static constexpr int SortRole = Qt::UserRole;

    explicit OrderListModel(OrdersDatabase& database, QObject* parent = nullptr);

    // Reads the orders again (after an import or a recorded reply).
    void refresh();

    qint64 orderIdAt(int row) const;

    // How the sheet tidies the amounts (separators, the total): the list then
    // shows and sorts them as selecting the order writes them into the fields.
    using AmountRules = std::function<FieldTexts(const FieldTexts&)>;
    void setAmountRules(AmountRules rules);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString amountText(const QModelIndex& index) const;

    OrdersDatabase& database_;
    AmountRules amountRules_;
};

class OrderSearchModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit OrderSearchModel(QObject* parent = nullptr);
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString searchText_;
};

} // namespace larkpost::orders
