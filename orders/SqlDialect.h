#pragma once
// The few places where the orders store's SQL differs between the SQLite file
// on this PC and the shared store on a PostgreSQL server. Every other
// statement is written once and runs on both.

#include "common/Result.h"

#include <QString>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace larkpost::orders {

enum class SqlDialect { Sqlite, Postgres };

SqlDialect dialectOf(const QSqlDatabase& db);

// A schema statement written in SQLite's words, in the dialect's: a row id
// ("INTEGER PRIMARY KEY") is an identity column on PostgreSQL.
QString schemaStatement(SqlDialect dialect, const char* statement);

// Starts a writing transaction. SQLite takes the write lock at once, so two
// programs wait for each other instead of failing later; PostgreSQL locks the
// rows a statement touches.
QString beginWriteStatement(SqlDialect dialect);

// Ends a SELECT that reads a row about to be changed: PostgreSQL locks it
// until the commit; SQLite's write lock already covers it.
QString lockingRead(SqlDialect dialect);

// The schema version the store holds; 0: an empty store. The SQLite file keeps
// it in its header (user_version), where every Larkpost reads it; a
// PostgreSQL database in the schema_version table.
Result<int> readSchemaVersion(const QSqlDatabase& db);
// Inside the caller's transaction.
Result<void> writeSchemaVersion(const QSqlDatabase& db, int version);
// Inside the caller's transaction, before the version is read again: two
// programs that find an empty shared store make its tables one after the
// other. (SQLite's write lock already does.)
Result<void> lockSchemaChanges(const QSqlDatabase& db);
// Inside the caller's transaction, before the orders already kept under a
// header set are read: programs adding orders under the same header set (two
// PCs importing one list) add them one after the other, so that each finds
// the other's orders and none adds an order twice. (SQLite's write lock
// already does.)
Result<void> lockOrdersOf(const QSqlDatabase& db, qint64 headerSetId);

// The channel on which every program that writes the shared store tells the
// others, at its commit, that the orders changed.
inline constexpr char ChangeChannel[] = "larkpost_orders";
// Inside a writing transaction: the others hear of it once it is committed.
// (Nothing on SQLite, whose windows read again when they act.)
Result<void> announceChange(const QSqlDatabase& db);

// A database error in words for the user.
QString sqlProblem(const QSqlError& error, SqlDialect dialect);
// The query's last error in words for the user.
QString queryProblem(const QSqlQuery& query);
// Another SQLite connection holds the lock asked for.
bool meansBusy(const QSqlError& error);
// The SQLite file is damaged (or no database at all).
bool meansDamagedFile(const QSqlError& error);

} // namespace larkpost::orders
