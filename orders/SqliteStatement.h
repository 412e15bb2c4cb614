#pragma once
// One statement prepared on the SQLite handle under a Qt SQL connection, for
// work that runs it many times in a row (the import's rows): binding through
// Qt SQL costs several times what SQLite's own work does. It runs inside
// whatever transaction the connection is in.

#include "common/Result.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringEncoder>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace larkpost::orders {

class SqliteStatement {
public:
    // A connection that is not SQLite's, or a statement that does not
    // prepare, leaves the statement failed: prepared() says why.
    SqliteStatement(const QSqlDatabase& connection, const QString& statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    const Result<void>& prepared() const { return prepared_; }

    // Parameters count from 1. An empty text binds as '' (not NULL). The
    // text is bound as UTF-8, the file's own encoding, in a buffer of the
    // parameter's that keeps its size from row to row.
    void bind(int parameter, qint64 value);
    void bind(int parameter, QStringView text);

    // Runs the statement once and readies it for the next binding; gives the
    // rows it changed. The failure is worded for the user.
    Result<int> run();

private:
    Result<void> failure() const;

    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    Result<void> prepared_;
    std::vector<QByteArray> texts_;   // by parameter
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace larkpost::orders
