#pragma once
// One statement run for many rows in a row (the import's): on the SQLite
// file through SQLite's own statement, which binds several times faster than
// Qt SQL; on the shared store through Qt SQL's prepared query. It runs inside
// whatever transaction the connection is in.

#include "common/Result.h"
#include "orders/SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringView>
#include <memory>

namespace larkpost::orders {

class RowStatement {
public:
    RowStatement(const QSqlDatabase& connection, const QString& statement);

    const Result<void>& prepared() const;

    // Parameters count from 1. An empty text binds as '' (not NULL).
    void bind(int parameter, qint64 value);
    void bind(int parameter, QStringView text);

    // Runs the statement once; gives the rows it changed. The failure is
    // worded for the user.
    Result<int> run();

private:
    std::unique_ptr<SqliteStatement> sqlite_;
    std::unique_ptr<QSqlQuery> query_;
    Result<void> prepared_;
};

} // namespace larkpost::orders
