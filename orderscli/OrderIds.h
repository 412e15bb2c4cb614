#pragma once
// The IDs larkpost-orders prints and takes. An order is named by its
// identifier (the identifying column's value, else the row's digest). Orders
// are unique by identifier only within one sales list (one set of headers), so
// where two sales lists share an identifier, or an identifier itself ends in
// "@" and digits, the ID is "IDENTIFIER@N", N being the number of the order's
// sales list. Every ID printed names one order, and the commands take it back.

#include "common/Result.h"
#include "orders/OrdersDatabase.h"

#include <QHash>
#include <QString>
#include <vector>

namespace larkpost::orders {
class OrdersDatabase;
struct OrderProgress;
}

namespace larkpost::orderscli {

// The identifier and the sales list that make an order unique.
struct OrderKey {
    QString identifier;
    qint64 salesList = 0;
};

// How many orders hold each identifier, read once for printing many IDs.
class IdentifierCounts {
public:
    void add(const QString& identifier) { ++counts_[identifier]; }
    // The identifier alone names its order: no other order holds it, and it
    // does not look like an ID with its sales list.
    bool namesAlone(const QString& identifier) const;
    // The ID that names this order alone.
    QString idOf(const OrderKey& key) const;

private:
    QHash<QString, int> counts_;
};

// The IDs of these orders, in their order. The sales lists are read only when
// an identifier needs its own.
Result<std::vector<QString>> idsOf(const orders::OrdersDatabase& database,
                                   const std::vector<orders::OrderProgress>& orders);

// The form that names the order whatever else the store holds.
QString qualifiedId(const OrderKey& key);

// The order an ID names, or a failure that says why (no such order, or an
// identifier that orders of several sales lists share, with their IDs).
Result<qint64> findOrder(const orders::OrdersDatabase& database, const QString& id);

// The order `id` names, read whole; a failure names the order.
Result<orders::StoredOrder> readOrder(const orders::OrdersDatabase& database, const QString& id);

} // namespace larkpost::orderscli
