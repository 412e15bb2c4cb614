/*
 * Picks SQLite's own statement or a prepared Qt query at construction and forwards each bind() and
 * run() to it. Exactly one of sqlite_ and query_ is set, and the methods choose by testing
 * sqlite_.
 */
#include "orders/RowStatement.h"

#include "orders/SqlDialect.h"

#include <QVariant>

namespace larkpost::orders {

RowStatement::RowStatement(const QSqlDatabase& connection, const QString& statement)
{
    if (dialectOf(connection) == SqlDialect::Sqlite) {
        sqlite_ = std::make_unique<SqliteStatement>(connection, statement);
        return;
    }
    query_ = std::make_unique<QSqlQuery>(connection);
    // The failure is held for prepared(), as a constructor cannot return it.
    if (!query_->prepare(statement))
        prepared_ = Failure{queryProblem(*query_)};
}

const Result<void>& RowStatement::prepared() const
{
    return sqlite_ ? sqlite_->prepared() : prepared_;
}

void RowStatement::bind(int parameter, qint64 value)
{
    if (sqlite_)
        return sqlite_->bind(parameter, value);
    // Qt counts positions from 0, this class from 1: parameter 1 is position 0.
    query_->bindValue(parameter - 1, value);
}

void RowStatement::bind(int parameter, QStringView text)
{
    if (sqlite_)
        return sqlite_->bind(parameter, text);
    // A null QString binds as NULL: an empty text is bound as a non-null one.
    query_->bindValue(parameter - 1, text.isEmpty() ? QStringLiteral("") : text.toString());
}

Result<int> RowStatement::run()
{
    if (sqlite_)
        return sqlite_->run();
    if (!query_->exec())
        return Failure{queryProblem(*query_)};
    return query_->numRowsAffected();
}

} // namespace larkpost::orders
