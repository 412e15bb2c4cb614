/*
 * Streams rows to a PostgreSQL server through libpq, on the connection a Qt SQL driver already
 * holds. The constructor starts the COPY, the add overloads append escaped columns to one buffer,
 * and endRow closes a row and sends the buffer once it is large enough. finish sends the remainder
 * and reads the server's verdict; a failed send, or destruction midway, ends the copy with an
 * error instead. copying_ records whether the server still waits for rows, and started_ keeps the
 * reason of a failure.
 */
#include "orders/PostgresCopy.h"

#include "orders/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <libpq-fe.h>

namespace larkpost::orders {
namespace {

// Rows gather to about this size before they are sent.
constexpr qsizetype SendSize = 64 * 1024;

QString serverProblem(const char* state, const char* message)
{
    // Worded as every other failure of the shared store.
    const QSqlError error(QString(), QString::fromUtf8(message), QSqlError::StatementError,
                          QString::fromLatin1(state ? state : ""));
    return sqlProblem(error, SqlDialect::Postgres);
}

QString resultProblem(PGconn* connection, const PGresult* result)
{
    // Without a result, the only account of the failure is the connection's last message.
    if (!result)
        return serverProblem(nullptr, PQerrorMessage(connection));
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return serverProblem(PQresultErrorField(result, PG_DIAG_SQLSTATE),
                         message ? message : PQresultErrorMessage(result));
}

// Reads the results left on the connection, so that the next statement can
// be sent.
void drainResults(PGconn* connection)
{
    // Only for use after the copy was ended: while it is open, PQgetResult keeps giving
    // PGRES_COPY_IN and the loop would not stop.
    while (PGresult* result = PQgetResult(connection))
        PQclear(result);
}

// The driver's handle: its type is named by libpq's struct or its typedef.
bool isConnectionType(const char* name)
{
    return qstrcmp(name, "pg_conn*") == 0 || qstrcmp(name, "PGconn*") == 0;
}

bool needsEscape(char c)
{
    return c == '\\' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

} // namespace

PostgresCopy::PostgresCopy(const QSqlDatabase& connection, const QString& statement)
{
    const QVariant handle = connection.isValid() && connection.driver() ? connection.driver()->handle() : QVariant();
    // The variant holds the pointer itself, so constData() is the address of a PGconn*. The type
    // name is checked before the cast, which nothing else would verify.
    if (!handle.isValid() || !isConnectionType(handle.typeName())
        || !(connection_ = *static_cast<PGconn* const*>(handle.constData()))) {
        started_ = Failure{QStringLiteral("共有データベースのサーバーとつながっていません。")};
        return;
    }
    PGresult* result = PQexec(connection_, statement.toUtf8().constData());
    if (PQresultStatus(result) == PGRES_COPY_IN) {
        copying_ = true;
        // The size is tested only at a row's end, so the buffer can pass SendSize by almost a row.
        rows_.reserve(2 * SendSize);
    } else {
        started_ = Failure{resultProblem(connection_, result)};
    }
    PQclear(result);
}

PostgresCopy::~PostgresCopy()
{
    if (!copying_)
        return;
    PQputCopyEnd(connection_, "the rows were not all sent");
    drainResults(connection_);
}

void PostgresCopy::separate()
{
    if (rowBegun_)
        rows_.append('\t');
    rowBegun_ = true;
}

bool PostgresCopy::add(QStringView text)
{
    separate();
    const qsizetype from = rows_.size();
    // requiredSpace is an upper bound; the truncation below cuts the buffer back to the bytes
    // written.
    rows_.resize(from + utf8_.requiredSpace(text.size()));
    const char* end = utf8_.appendToBuffer(rows_.data() + from, text);
    rows_.truncate(end - rows_.constData());

    // UTF-8 never uses these bytes inside a character: they are escaped
    // where they stand. Most texts have none.
    qsizetype special = from;
    while (special < rows_.size() && !needsEscape(rows_.at(special)))
        ++special;
    if (special == rows_.size())
        return true;
    // For a, tab, b the scan stops at the tab: "a" stays, and the tab and "b" are appended again
    // as \t and b.
    const QByteArray rest = rows_.mid(special);
    rows_.truncate(special);
    for (const char c : rest) {
        switch (c) {
        case '\0': rows_.truncate(from); return false;
        case '\\': rows_.append("\\\\"); break;
        case '\t': rows_.append("\\t"); break;
        case '\n': rows_.append("\\n"); break;
        case '\r': rows_.append("\\r"); break;
        default: rows_.append(c);
        }
    }
    return true;
}

void PostgresCopy::add(qint64 value)
{
    separate();
    rows_.append(QByteArray::number(value));
}

void PostgresCopy::add(bool value)
{
    separate();
    rows_.append(value ? 't' : 'f');
}

Result<void> PostgresCopy::endRow()
{
    rows_.append('\n');
    rowBegun_ = false;
    return rows_.size() >= SendSize ? send() : Result<void>();
}

Result<void> PostgresCopy::send()
{
    // A copy that failed repeats its own reason; one already finished has a good started_ and gets
    // the general message.
    if (!copying_)
        return started_ ? Result<void>(Failure{QStringLiteral("共有データベースのサーバーとつながっていません。")})
                        : started_;
    if (!rows_.isEmpty() && PQputCopyData(connection_, rows_.constData(), static_cast<int>(rows_.size())) != 1)
        return fail(resultProblem(connection_, nullptr));
    rows_.truncate(0);   // keeps the capacity
    return {};
}

Result<void> PostgresCopy::fail(const QString& reason)
{
    // The copy is abandoned at once: the connection is left for the rollback.
    PQputCopyEnd(connection_, "the rows could not be sent");
    drainResults(connection_);
    copying_ = false;
    started_ = Failure{reason};
    return started_;
}

Result<void> PostgresCopy::finish()
{
    if (const Result<void> sent = send(); !sent)
        return sent;
    // Cleared first, so that the destructor does not end the copy a second time.
    copying_ = false;
    if (PQputCopyEnd(connection_, nullptr) != 1) {
        const QString reason = resultProblem(connection_, nullptr);
        drainResults(connection_);
        return Failure{reason};
    }
    // PQputCopyEnd only tells that the end was sent; rows the server refuses show up in this
    // result.
    PGresult* result = PQgetResult(connection_);
    const Result<void> outcome = PQresultStatus(result) == PGRES_COMMAND_OK
        ? Result<void>()
        : Result<void>(Failure{resultProblem(connection_, result)});
    // The message was copied into outcome before its memory is released here.
    PQclear(result);
    drainResults(connection_);
    return outcome;
}

} // namespace larkpost::orders
