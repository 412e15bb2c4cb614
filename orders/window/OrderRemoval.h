#pragma once
// Taking orders out of the way, each after the user's answer: cancelling an
// order (it leaves the day's list; the reason stays in its record), deleting
// it with its replies, and undoing an import as a whole (refused while any of
// its orders has a recorded reply). Each gives whether the orders changed.

#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace larkpost::orders {

class OrdersDatabase;

bool cancelWithReason(OrdersDatabase& database, Platform& platform, QWidget& parent, qint64 orderId,
                      const QString& shownAs);
bool deleteAfterQuestion(OrdersDatabase& database, Platform& platform, QWidget& parent, qint64 orderId,
                         const QString& shownAs);
bool undoAnImport(OrdersDatabase& database, Platform& platform, QWidget& parent);

} // namespace larkpost::orders
