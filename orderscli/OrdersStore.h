#pragma once
// Opening the orders store named on larkpost-orders' command line: the one
// place that turns --db into an open store, as the window opens it (busy
// timeout, damage check, a newer format refused and left untouched). The
// store is an orders file, or the shared store on a PostgreSQL server.

#include "common/Result.h"
#include "orders/OrdersDatabase.h"
#include "settings/OrdersStoreSettings.h"

#include <memory>
#include <optional>

namespace larkpost::orderscli {

enum class Creation {
    Allowed,     // a missing file is started, as the window starts one (import)
    Refused,     // a missing file is a failure: reading commands add no file
};

// Where the commands work.
struct StoreChoice {
    QString file;                                  // empty: the window's orders file
    std::optional<SharedStoreAddress> shared;      // set: the shared store, not a file
};

// The store --db names; without --db, the store the window's settings file
// (`settingsPath`, empty: the window's own) chooses, else the window's file.
StoreChoice chooseStore(const QString& file, const std::optional<SharedStoreAddress>& shared,
                        const QString& settingsPath);

// A store that cannot be used gives the reason, naming the file or the
// server (never a password). The shared store has no file to start:
// `creation` concerns files only.
Result<std::unique_ptr<orders::OrdersDatabase>> openStore(const StoreChoice& choice, Creation creation);

} // namespace larkpost::orderscli
