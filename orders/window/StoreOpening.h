#pragma once
// Opens the orders store the user chose: the file on this PC, or the shared
// store on a PostgreSQL server. A password is asked only when libpq finds
// none in its own sources (~/.pgpass, PGPASSWORD, the service file), asked
// again when the server refuses it, and kept in memory for the rest of the
// run, never written anywhere.

#include "settings/OrdersStoreSettings.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace larkpost::orders {

class OrdersDatabase;

// `shared` none: the file at `localPath` (empty: the default file). A shared
// store that cannot be reached gives an unavailable store that says why.
std::unique_ptr<OrdersDatabase> openOrdersStore(QWidget* parent, const std::optional<SharedStoreAddress>& shared,
                                                const QString& localPath);

// Forgets the passwords typed in this run.
void forgetTypedPasswords();

} // namespace larkpost::orders
