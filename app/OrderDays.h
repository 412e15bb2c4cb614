#pragma once
// The named days of a stored order, for its reply's date placeholders: each
// column of its row as written, its 落札日 when no column has that name, and
// the day each stage's reply was first recorded.

#include "reply/NamedDays.h"

#include <QtGlobal>

namespace larkpost::orders {
class OrdersDatabase;
}

namespace larkpost {

// An order that cannot be read gives no names: its placeholders stay as written.
NamedDays orderDays(const orders::OrdersDatabase& database, qint64 orderId);

} // namespace larkpost
