#pragma once
// Reaching the shared store on a PostgreSQL server: reading the address the
// user gives on the command line, checking that the server answers (and
// whether it wants a password that libpq could not find), and setting a Qt SQL
// connection up. A password typed by the user lives in memory only.

#include "common/Result.h"
#include "settings/OrdersStoreSettings.h"

#include <QString>

class QSqlDatabase;

namespace larkpost::orders {

// "postgresql://USER@HOST:PORT/DB?sslmode=MODE" (or "postgres://"), or a
// libpq key=value list such as "service=NAME" or "host=H dbname=D". Only the
// server's parts, the TLS mode and a service name are taken; a password in
// the address, an unknown key and an unknown TLS mode are refused.
Result<SharedStoreAddress> parseSharedStoreAddress(const QString& text);
// The text names a server rather than an orders file.
bool namesSharedStore(const QString& text);
// The address as the user reads it in messages: "USER@HOST:PORT/DB" or
// "service NAME"; never a password.
QString describeSharedStore(const SharedStoreAddress& address);
// The name others see beside an order this user works on: the one set, else
// the desktop user's.
QString staffName(const SharedStoreAddress& address);

// Qt SQL's PostgreSQL driver is installed.
bool sharedStoreDriverAvailable();

struct ConnectionCheck {
    enum class Outcome { Connected, NeedsPassword, WrongPassword, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    QString message;   // for the user: the server and what it said
};
// Connects once with libpq and says how it went. `password` empty: libpq's
// own sources only.
ConnectionCheck checkSharedStore(const SharedStoreAddress& address, const QString& password = {});

// The QPSQL connection's link to the server broke (the server stopped or the
// network went): it has to be opened again.
bool sharedConnectionLost(const QSqlDatabase& db);

// A QPSQL connection to the address; `password` empty: libpq's own sources.
void configureSharedStore(QSqlDatabase& db, const SharedStoreAddress& address, const QString& password = {});

} // namespace larkpost::orders
