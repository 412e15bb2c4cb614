#pragma once
// Rows streamed into a table of the shared store by COPY ... FROM STDIN, on
// the PostgreSQL connection under a Qt SQL connection: many times faster than
// a statement and a round trip per row. The texts go as data, never as SQL,
// in COPY's binary format, which the server reads without parsing or
// unescaping a thing. It runs inside whatever transaction the connection is
// in; nothing else may use the connection until the copy is finished or
// abandoned, and no Qt SQL query of the connection may go meanwhile (the
// driver reads what is left on the connection when a query goes).

#include "common/Result.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QStringView>

struct pg_conn;

namespace larkpost::orders {

class PostgresCopy {
public:
    // Starts `statement`, a COPY ... FROM STDIN (FORMAT binary). A
    // connection that is not PostgreSQL's, or a statement the server refuses,
    // leaves the copy failed: started() says why.
    PostgresCopy(const QSqlDatabase& connection, const QString& statement);
    // A copy not finished is abandoned: the server refuses what it got (and
    // with it the transaction), and the connection is ready for the rollback.
    ~PostgresCopy();
    PostgresCopy(const PostgresCopy&) = delete;
    PostgresCopy& operator=(const PostgresCopy&) = delete;

    const Result<void>& started() const { return started_; }

    // The row's next column, of the column's own type: a TEXT, or an
    // INTEGER. An empty text is sent as '' (not NULL). False, and the row
    // not to be ended, when the text holds a NUL character, which no text on
    // the server can.
    bool add(QStringView text);
    void add(qint32 value);
    // Ends the row; sends what has gathered once it is large enough. The
    // failure (the connection lost) is worded for the user.
    Result<void> endRow();

    // Sends the rest and ends the copy; the server's answer, worded for the
    // user.
    Result<void> finish();

private:
    void beginColumn();
    Result<void> send();
    Result<void> fail(const QString& reason);

    pg_conn* connection_ = nullptr;
    Result<void> started_;
    bool copying_ = false;    // the server waits for rows
    qsizetype rowStart_ = -1; // where the row's column count goes; -1: no row begun
    qint16 columns_ = 0;      // of the row begun
    QByteArray rows_;         // gathered for the next send
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace larkpost::orders
