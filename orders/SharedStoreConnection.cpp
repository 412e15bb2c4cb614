/*
 * Reads the address of a shared store from text into a SharedStoreAddress, which then feeds either
 * a single libpq connection test or the setup of a Qt SQL connection. libpq's own parser splits
 * the text, and only a fixed set of its keys is accepted. The test hands the parts over in
 * separate arrays, while the Qt setup has to join some into one option string, which is why modes
 * and service names are checked again there. Both use the same timeout and application name.
 */
#include "orders/SharedStoreConnection.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace larkpost::orders {
namespace {

// parseSharedStoreAddress() refuses a mode that is not listed here; configureSharedStore() leaves
// it out of the options.
const QStringList SslModes = {QStringLiteral("disable"), QStringLiteral("allow"),  QStringLiteral("prefer"),
                              QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// Seconds libpq waits for a server that does not answer.
constexpr char ConnectTimeout[] = "5";
constexpr char ApplicationName[] = "Larkpost";

// A service name goes into Qt's option list, which splits at ';' and hands
// the rest to libpq: only plain names pass.
bool plainServiceName(const QString& name)
{
    // The name office-db passes; a;sslmode=disable does not, and neither does an empty name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(name).hasMatch();
}

// A text libpq cannot read is echoed in the message, and so is a part of it in
// libpq's reason, unless it may hold a password: a "password" key, or a URI's
// "USER:PASSWORD@".
bool mayHoldPassword(const QString& text)
{
    static const QRegularExpression userAndPassword(QStringLiteral("^postgres(ql)?://[^/@]*:[^/@]*@"));
    // Deliberately wide: a database called passwords counts as well, which costs no more than a
    // less exact message.
    return text.contains(u"password", Qt::CaseInsensitive) || userAndPassword.match(text).hasMatch();
}

const QString PasswordRefused =
    QStringLiteral("パスワードはデータベースの指定に書かず、~/.pgpass か PGPASSWORD で渡してください。");

// Frees the whole option array, strings included, on each way out of the parser.
struct ConninfoFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
// libpq wants PQfinish() for a failed connection too, not just for an open one.
struct ConnectionFinish {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

} // namespace

// Looks at the start of the text only, so parseSharedStoreAddress() may still refuse what passes
// here.
bool namesSharedStore(const QString& text)
{
    // A key=value list starts with a libpq keyword; a file's path with an
    // '=' further on ("/home/hanako/a=b/orders.sqlite") stays a path.
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return text.startsWith(u"postgresql://") || text.startsWith(u"postgres://") || keyValue.match(text).hasMatch();
}

Result<SharedStoreAddress> parseSharedStoreAddress(const QString& text)
{
    char* error = nullptr;
    // A null result comes with a message allocated by libpq, or with none when memory ran out.
    // Both failure paths below release it with PQfreemem(), which accepts null.
    std::unique_ptr<PQconninfoOption, ConninfoFree> options(PQconninfoParse(text.toUtf8().constData(), &error));
    if (!options) {
        if (mayHoldPassword(text)) {
            PQfreemem(error);
            return Failure{PasswordRefused};
        }
        const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("メモリが足りません。");
        PQfreemem(error);
        return Failure{QStringLiteral("データベースの指定 %1 を読めません: %2").arg(text, why)};
    }
    SharedStoreAddress address;
    // The array lists the keywords libpq knows and ends with a null keyword. Parsing fills in no
    // defaults, so val is null for whatever the text did not set.
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromLatin1(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (key == u"host") {
            address.host = value;
        } else if (key == u"port") {
            bool isNumber = false;
            address.port = value.toInt(&isNumber);
            // Refuses 0, 65536 and a list such as 5432,5433; a port that is not given never gets
            // here.
            if (!isNumber || address.port <= 0 || address.port > 65535)
                return Failure{QStringLiteral("ポート %1 は番号ではありません。").arg(value)};
        } else if (key == u"dbname") {
            address.database = value;
        } else if (key == u"user") {
            address.user = value;
        } else if (key == u"sslmode") {
            address.sslMode = value;
        } else if (key == u"service") {
            address.service = value;
        } else if (key == u"password") {
            return Failure{PasswordRefused};
        } else {
            // A key libpq itself understands, such as connect_timeout, is refused as well, rather
            // than dropped without a word.
            return Failure{QStringLiteral("データベースの指定の %1 は使えません。").arg(key)};
        }
    }
    if (!address.sslMode.isEmpty() && !SslModes.contains(address.sslMode))
        return Failure{QStringLiteral("sslmode %1 はありません (%2)。").arg(address.sslMode, SslModes.join(u", "))};
    if (!address.service.isEmpty() && !plainServiceName(address.service))
        return Failure{QStringLiteral("サービス名 %1 は使えません。").arg(address.service)};
    return address;
}

// The outbox files its replies under this text, so a change of wording would leave those already
// waiting under the old one unfound.
QString describeSharedStore(const SharedStoreAddress& address)
{
    QString text;
    if (!address.user.isEmpty())
        text += address.user + u'@';
    text += address.host.isEmpty() ? QStringLiteral("localhost") : address.host;
    if (address.port > 0)
        text += u':' + QString::number(address.port);
    if (!address.database.isEmpty())
        text += u'/' + address.database;
    // A service alone is shown by its name, since the localhost in text is then only a filler.
    // With host db1 and database orders the parts follow in brackets: サービス office (db1/orders).
    if (!address.service.isEmpty())
        text = address.host.isEmpty() && address.user.isEmpty() && address.database.isEmpty()
            ? QStringLiteral("サービス %1").arg(address.service)
            : QStringLiteral("サービス %1 (%2)").arg(address.service, text);
    return text;
}

// Blanks alone count as no name. Without USER set, the home directory's last part is used:
// /home/user1 gives user1.
QString staffName(const SharedStoreAddress& address)
{
    if (!address.staffName.trimmed().isEmpty())
        return address.staffName.trimmed();
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QDir::home().dirName() : user;
}

bool sharedStoreDriverAvailable()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
}

ConnectionCheck checkSharedStore(const SharedStoreAddress& address, const QString& password)
{
    // Keywords and values go to libpq apart, never as one string.
    std::vector<QByteArray> keys;
    // These two vectors own the bytes that the pointer arrays below refer to, so they have to live
    // until libpq has connected. A keyword and its value share an index.
    std::vector<QByteArray> values;
    const auto add = [&](const char* key, const QString& value) {
        // A part left out makes libpq turn to its own sources, such as the environment or the
        // service file. Port 0 arrives here as an empty text.
        if (value.isEmpty())
            return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    add("host", address.host);
    add("port", address.port > 0 ? QString::number(address.port) : QString());
    add("dbname", address.database);
    add("user", address.user);
    add("sslmode", address.sslMode);
    add("service", address.service);
    add("password", password);
    add("connect_timeout", QString::fromLatin1(ConnectTimeout));
    add("application_name", QString::fromLatin1(ApplicationName));
    std::vector<const char*> keyPointers;
    std::vector<const char*> valuePointers;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys[i].constData());
        valuePointers.push_back(values[i].constData());
    }
    // libpq finds the end of the arrays by a null keyword.
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);

    // Waits until the connection stands or has failed. The final 0 makes libpq take dbname as a
    // plain name, never as a connection string to expand.
    const std::unique_ptr<PGconn, ConnectionFinish> connection(
        PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0));
    ConnectionCheck check;
    if (!connection) {
        check.message = QStringLiteral("メモリが足りません。");
        return check;
    }
    if (PQstatus(connection.get()) == CONNECTION_OK) {
        check.outcome = ConnectionCheck::Outcome::Connected;
        return check;
    }
    const QString said = QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    const QString where = describeSharedStore(address);
    // True when the server asked for a password and none was found; the next test is true when one
    // was used. With neither, the outcome stays Unreachable.
    if (PQconnectionNeedsPassword(connection.get())) {
        check.outcome = ConnectionCheck::Outcome::NeedsPassword;
        check.message = QStringLiteral("%1 に接続するにはパスワードが要ります。").arg(where);
    } else if (PQconnectionUsedPassword(connection.get())) {
        check.outcome = ConnectionCheck::Outcome::WrongPassword;
        check.message = QStringLiteral("%1 がパスワードを受け付けませんでした: %2").arg(where, said);
    } else {
        check.message = QStringLiteral("共有データベース %1 に接続できません: %2").arg(where, said);
    }
    return check;
}

// Meant to be asked after a statement failed: PQstatus() reads what libpq already knows and sends
// nothing, so a link that broke unnoticed still looks good.
bool sharedConnectionLost(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return false;
    if (!db.isOpen())   // an attempt to connect again failed
        return true;
    const QVariant handle = db.driver()->handle();
    // An open SQLite connection has another handle type and so never counts as lost. The type also
    // has to be right before the cast below.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    // The variant holds the pointer itself, so its data is a pointer to a PGconn pointer.
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

// Qt reads these settings when it opens the connection, so this has to come before open().
void configureSharedStore(QSqlDatabase& db, const SharedStoreAddress& address, const QString& password)
{
    // Qt quotes the parts it is given; the options are checked names only.
    db.setHostName(address.host);
    if (address.port > 0)
        db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(password);
    QStringList options{QStringLiteral("connect_timeout=%1").arg(QString::fromLatin1(ConnectTimeout)),
                        QStringLiteral("application_name=%1").arg(QString::fromLatin1(ApplicationName))};
    if (SslModes.contains(address.sslMode))
        options << QStringLiteral("sslmode=%1").arg(address.sslMode);
    if (!address.service.isEmpty() && plainServiceName(address.service))
        options << QStringLiteral("service=%1").arg(address.service);
    db.setConnectOptions(options.join(u';'));
}

} // namespace larkpost::orders
