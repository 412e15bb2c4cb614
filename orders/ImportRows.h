#pragma once
// Where an import's rows go, inside the import's transaction. On the SQLite
// file each row is inserted as it is read, through SQLite's own statement; on
// the shared store they are streamed straight into the orders (COPY), under a
// lock on the header set. Either way an order already there (the same
// identifier under the same header set) is left as it is and counted as
// known, even when another program adds it at the same moment.

#include "common/Result.h"
#include "reply/ReplySheet.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class QSqlDatabase;

namespace larkpost::orders {

struct ImportedOrders;

// What every row of one import shares.
struct ImportTarget {
    qint64 importId = 0;
    QString importedAt;              // as stored
    std::vector<int> mappedFields;   // the fields with a column; the others keep ''
};

struct ImportedRow {
    QStringView identifier;
    QStringView rowJson;      // the whole row
    QStringView auctionDay;   // ISO
    bool dateFellBack = false;   // the day is the import's: the date column did not read
    const FieldTexts& fields;
};

class ImportRows {
public:
    virtual ~ImportRows() = default;

    // Once the list's header is read; nothing else may use the connection
    // until finish().
    virtual Result<void> start(qint64 headerSetId) = 0;
    // The failure is worded for the user (without the row's line).
    virtual Result<void> add(const ImportedRow& row) = 0;
    // After the last row: the orders added, the rows known, and the new
    // orders whose day fell back, into `counts`.
    virtual Result<void> finish(ImportedOrders& counts) = 0;
};

std::unique_ptr<ImportRows> importRowsInto(const QSqlDatabase& connection, const ImportTarget& target);

} // namespace larkpost::orders
