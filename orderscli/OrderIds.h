#pragma once
// The IDs larkpost-orders prints and takes. An order is named by its
// identifier (the identifying column's value, else the row's digest). Orders
// are unique by identifier only within one sales list (one set of headers), so
// where two sales lists share an identifier, or an identifier itself ends in
// "@" and digits, the ID is "IDENTIFIER@N", N being the number of the order's
// sales list. Every ID printed names one order, and the commands take it back.

#include "common/Result.h"

#include <QHash>
#include <QString>

namespace larkpost::orders {
class OrdersDatabase;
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
    // The ID that names this order alone.
    QString idOf(const OrderKey& key) const;

private:
    QHash<QString, int> counts_;
};

// Every order's ID, by the order's row id.
Result<QHash<qint64, QString>> readOrderIds(const orders::OrdersDatabase& database);

// The form that names the order whatever else the store holds.
QString qualifiedId(const OrderKey& key);

// The order an ID names, or a failure that says why (no such order, or an
// identifier that orders of several sales lists share, with their IDs).
Result<qint64> findOrder(const orders::OrdersDatabase& database, const QString& id);

} // namespace larkpost::orderscli
