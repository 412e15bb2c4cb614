#include "orders/PostgresCopy.h"

#include "orders/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <QtEndian>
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

// What the binary format begins with: its signature, no flags, no extension.
constexpr char BinaryHeader[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
constexpr qsizetype BinaryHeaderSize = 19;
static_assert(sizeof(BinaryHeader) == BinaryHeaderSize + 1);

// Appends one of the format's numbers (big-endian).
template <typename Number>
void appendBigEndian(QByteArray& bytes, Number value)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + qsizetype(sizeof(Number)));
    qToBigEndian(value, bytes.data() + at);
}

} // namespace

PostgresCopy::PostgresCopy(const QSqlDatabase& connection, const QString& statement)
{
    const QVariant handle = connection.isValid() && connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || !isConnectionType(handle.typeName())
        || !(connection_ = *static_cast<PGconn* const*>(handle.constData()))) {
        started_ = Failure{QStringLiteral("共有データベースのサーバーとつながっていません。")};
        return;
    }
    PGresult* result = PQexec(connection_, statement.toUtf8().constData());
    if (PQresultStatus(result) == PGRES_COPY_IN) {
        copying_ = true;
        rows_.reserve(2 * SendSize);
        rows_.append(BinaryHeader, BinaryHeaderSize);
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

void PostgresCopy::beginColumn()
{
    if (rowStart_ < 0) {
        rowStart_ = rows_.size();
        appendBigEndian<qint16>(rows_, 0);   // the count, once the row is ended
        columns_ = 0;
    }
    ++columns_;
}

bool PostgresCopy::add(QStringView text)
{
    if (text.contains(QChar(u'\0')))
        return false;
    beginColumn();
    const qsizetype lengthAt = rows_.size();
    rows_.resize(lengthAt + 4 + utf8_.requiredSpace(text.size()));
    const char* end = utf8_.appendToBuffer(rows_.data() + lengthAt + 4, text);
    rows_.truncate(end - rows_.constData());
    qToBigEndian(static_cast<qint32>(rows_.size() - lengthAt - 4), rows_.data() + lengthAt);
    return true;
}

void PostgresCopy::add(qint32 value)
{
    beginColumn();
    appendBigEndian<qint32>(rows_, sizeof value);
    appendBigEndian(rows_, value);
}

Result<void> PostgresCopy::endRow()
{
    if (rowStart_ >= 0)
        qToBigEndian(columns_, rows_.data() + rowStart_);
    rowStart_ = -1;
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
    appendBigEndian<qint16>(rows_, -1);   // the end of the rows
    if (const Result<void> sent = send(); !sent)
        return sent;
    copying_ = false;
    if (PQputCopyEnd(connection_, nullptr) != 1) {
        const QString reason = resultProblem(connection_, nullptr);
        drainResults(connection_);
        return Failure{reason};
    }
    PGresult* result = PQgetResult(connection_);
    const Result<void> outcome = PQresultStatus(result) == PGRES_COMMAND_OK
        ? Result<void>()
        : Result<void>(Failure{resultProblem(connection_, result)});
    PQclear(result);
    drainResults(connection_);
    return outcome;
}

} // namespace larkpost::orders
