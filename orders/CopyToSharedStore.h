#pragma once
// Copies the orders kept on this PC into the shared store, once: stages,
// mappings, orders and their record of replies, in one transaction of the
// shared store (all or nothing). An order the shared store has already (the
// same identifier under the same headers) is left as it is, with its record,
// so a second copy adds nothing.

#include "common/Result.h"

#include <QtGlobal>
#include <functional>

namespace larkpost::orders {

class OrdersDatabase;

struct CopiedOrders {
    qint64 orders = 0;    // orders added to the shared store
    qint64 known = 0;     // orders it had already
    qint64 replies = 0;   // replies copied with the added orders
};

// `progress` gets the orders done and their number; returning false stops
// the copy, which then adds nothing.
Result<CopiedOrders> copyToSharedStore(const OrdersDatabase& from, OrdersDatabase& to,
                                       const std::function<bool(qint64, qint64)>& progress = {});

} // namespace larkpost::orders
