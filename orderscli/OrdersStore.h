#pragma once
// Opening the orders store named on larkpost-orders' command line: the one
// place that turns --db into an open store, as the window opens it (busy
// timeout, damage check, a newer format refused and left untouched).

#include "common/Result.h"
#include "orders/OrdersDatabase.h"

#include <memory>

namespace larkpost::orderscli {

enum class Creation {
    Allowed,     // a missing file is started, as the window starts one (import)
    Refused,     // a missing file is a failure: reading commands add no file
};

// `name` empty: the window's orders file. A store that cannot be used gives
// the reason, naming the store.
Result<std::unique_ptr<orders::OrdersDatabase>> openStore(const QString& name, Creation creation);

} // namespace larkpost::orderscli
