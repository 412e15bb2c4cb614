/*
 * Runs one prepared statement straight on the SQLite handle that Qt's connection owns. A caller
 * checks prepared(), then binds and runs once per row; run() resets the statement for the next.
 * The connection has to stay open as long as this object lives, and bound texts stay in texts_
 * because SQLite is told not to copy them.
 */
#include "orders/SqliteStatement.h"

#include "orders/OrdersDatabase.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

namespace larkpost::orders {

SqliteStatement::SqliteStatement(const QSqlDatabase& connection, const QString& statement)
{
    const QVariant handle = connection.isValid() && connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        prepared_ = Failure{QStringLiteral("注文の記録が SQLite のファイルではありません。")};
        return;
    }
    handle_ = *static_cast<sqlite3* const*>(handle.constData());
    if (!handle_) {
        prepared_ = Failure{QStringLiteral("注文の記録が開いていません。")};
        return;
    }
    const QByteArray text = statement.toUtf8();
    if (sqlite3_prepare_v2(handle_, text.constData(), static_cast<int>(text.size()), &statement_, nullptr)
        != SQLITE_OK)
        prepared_ = failure();
    else
        texts_.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement_)) + 1);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);   // a null statement is left alone
}

Result<void> SqliteStatement::failure() const
{
    // Worded as every other failure of the orders file.
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(handle_)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(handle_)));
    return Failure{sqlProblem(error, SqlDialect::Sqlite)};
}

void SqliteStatement::bind(int parameter, qint64 value)
{
    sqlite3_bind_int64(statement_, parameter, value);
}

void SqliteStatement::bind(int parameter, QStringView text)
{
    if (parameter < 1 || static_cast<std::size_t>(parameter) >= texts_.size())
        return;   // as SQLite refuses a parameter it does not have
    if (text.isEmpty()) {
        // The pointer must not be null, or SQLite would bind NULL instead of ''.
        sqlite3_bind_text(statement_, parameter, "", 0, SQLITE_STATIC);
        return;
    }
    // Each parameter has its own buffer, which must stay unchanged until the statement has run;
    // index 0 is unused. Buffers only grow, so later rows seldom allocate.
    QByteArray& buffer = texts_[static_cast<std::size_t>(parameter)];
    // The most the text could need; the real length comes from end.
    const qsizetype needed = utf8_.requiredSpace(text.size());
    if (buffer.size() < needed)
        buffer.resize(needed);
    const char* end = utf8_.appendToBuffer(buffer.data(), text);
    sqlite3_bind_text(statement_, parameter, buffer.constData(), static_cast<int>(end - buffer.constData()),
                      SQLITE_STATIC);
}

Result<int> SqliteStatement::run()
{
    if (!prepared_)
        return Failure{prepared_.error()};
    const int stepped = sqlite3_step(statement_);
    // The error text is taken before the reset, while it is still the step's.
    const Result<void> outcome = stepped == SQLITE_DONE || stepped == SQLITE_ROW ? Result<void>() : failure();
    // Needed after a failure too: SQLite refuses new values for a statement that was stepped and
    // not reset.
    sqlite3_reset(statement_);
    if (!outcome)
        return Failure{outcome.error()};
    return sqlite3_changes(handle_);
}

} // namespace larkpost::orders
