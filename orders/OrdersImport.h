#pragma once
// Importing a sales list into the orders: one transaction for the whole file,
// so that a file that fails to read, or an import that is cancelled, adds
// nothing. Orders already there (the same identifier under the same headers)
// are left as they are, so importing the same file again adds only new rows.

#include "common/Result.h"
#include "saleslist/FieldMapping.h"
#include "saleslist/SalesList.h"

#include <functional>
#include <variant>

namespace larkpost::orders {

class OrdersDatabase;

struct ImportedOrders {
    bool cancelled = false;   // by `progress`: nothing was added
    qsizetype added = 0;      // new orders
    qsizetype known = 0;      // rows whose order was there already
    qint64 importId = 0;      // the import's record (0 when cancelled)
    qsizetype dateFallbacks = 0;   // new orders whose 落札日 column did not read: they took the import's day
};

// Why an import added nothing: the list (for the front end to word), or the
// orders file (worded for the window already).
using ImportProblem = std::variant<SalesListProblem, Failure>;

// `progress` gets the bytes read and the file size; returning false cancels.
// A failure names the file's line where it applies. Each order keeps its
// whole row, and its 落札日 from the mapped date column (else the local day of
// the import); amount columns are read as marketplaces write them.
Result<ImportedOrders, ImportProblem> importSalesList(OrdersDatabase& database, const QString& path, const FieldMapping& mapping,
                              const std::function<bool(qint64, qint64)>& progress = {});

} // namespace larkpost::orders
