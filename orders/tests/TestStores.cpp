/*
 * Makes a throwaway orders store for each test and gives tests several ways to reach it. Building
 * a TestStore either creates a uniquely named PostgreSQL database or leaves a reason in problem_;
 * the destructor drops that database again. Administrative statements go through runOnServer,
 * where an empty string means success, while tests get their own OrdersDatabase connections to the
 * same store. The server's address is read from the environment at each use.
 */
#include "orders/tests/TestStores.h"

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

#include "orders/SharedStoreConnection.h"

namespace larkpost::orders::testing {
namespace {

// Reads a flag only and does not try to connect; an unset variable or a value other than "1"
// counts as no server.
bool testServerRunning()
{
    return qEnvironmentVariable("LARKPOST_TEST_POSTGRES") == u"1";
}

// Runs one statement on the test server's `database`, on a connection of its own.
QString runOnServer(const QString& database, const QString& statement)
{
    // Qt keeps connections in a registry by name, and adding a name twice replaces the first, so
    // each call needs a new one.
    const QString name = QStringLiteral("larkpost-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configureSharedStore(db, testServer(database));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                problem = query.lastError().text();
        }
        db.close();
    }
    // The block above has ended, so db and query are gone; Qt warns and breaks queries if a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(name);
    return problem;
}

} // namespace

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info)
{
    return info.param == StoreKind::Local ? "Local" : "Shared";
}

SharedStoreAddress testServer(const QString& database)
{
    SharedStoreAddress address;
    address.host = qEnvironmentVariable("PGHOST");
    // Gives 0 when PGPORT is unset or not a number.
    address.port = qEnvironmentVariableIntValue("PGPORT");
    address.user = qEnvironmentVariable("PGUSER");
    address.database = database;
    return address;
}

namespace {

// pg_virtualenv's cluster is "regress", of the version it sets in PGVERSION.
bool testCluster(const char* action)
{
    const QString command = QStringLiteral("pg_ctlcluster %1 regress %2 -m fast")
                                .arg(qEnvironmentVariable("PGVERSION"), QString::fromLatin1(action));
    // Blocks until the command ends; only exit status 0 counts as success.
    return std::system(command.toLocal8Bit().constData()) == 0;
}

} // namespace

bool stopTestServer()
{
    return testCluster("stop");
}

bool startTestServer()
{
    return testCluster("start");
}

TestStore::TestStore(StoreKind kind)
    : kind_(kind)
{
    if (kind_ == StoreKind::Local)
        return;
    if (!testServerRunning()) {
        problem_ = QStringLiteral("No PostgreSQL server: the shared store's tests run through scripts/with-postgres.sh.");
        return;
    }
    if (!sharedStoreDriverAvailable()) {
        problem_ = QStringLiteral("Qt SQL's PostgreSQL driver (libqt6sql6-psql) is missing.");
        return;
    }
    // The prefix plus 32 hex digits makes 46 characters, within PostgreSQL's limit of 63 and valid
    // as an identifier without quotes.
    database_ = QStringLiteral("larkpost_test_") + QUuid::createUuid().toString(QUuid::Id128);
    // The name is made here, never taken from outside.
    problem_ = runOnServer(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database_));
    if (!problem_.isEmpty())
        database_.clear();
}

TestStore::~TestStore()
{
    // A database cannot be dropped from a connection to itself, hence "postgres". FORCE ends
    // sessions a test still holds, which would otherwise block the drop.
    if (!database_.isEmpty())
        (void)runOnServer(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database_));
}

std::unique_ptr<OrdersDatabase> TestStore::open() const
{
    if (kind_ == StoreKind::Local)
        return std::make_unique<OrdersDatabase>(dir_.filePath(QStringLiteral("orders.sqlite")));
    return std::make_unique<OrdersDatabase>(testServer(database_));
}

// For shared stores only: kind_ is not checked, and a local store has an empty database_.
std::unique_ptr<OrdersDatabase> TestStore::openAs(const QString& user, const QString& password) const
{
    SharedStoreAddress address = testServer(database_);
    address.user = user;
    return std::make_unique<OrdersDatabase>(address, password);
}

QString TestStore::address() const
{
    if (kind_ == StoreKind::Local)
        return dir_.filePath(QStringLiteral("orders.sqlite"));
    const SharedStoreAddress server = testServer(database_);
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(server.user, server.host).arg(server.port).arg(database_);
}

bool TestStore::execute(const QString& statement) const
{
    if (kind_ == StoreKind::Shared)
        return runOnServer(database_, statement).isEmpty();
    // Must outlive the query, which uses its connection.
    const std::unique_ptr<OrdersDatabase> database = open();
    return QSqlQuery(database->connection()).exec(statement);
}

bool TestStore::makeEarlierSharedSchema(int version) const
{
    QStringList statements;
    // The steps add up: version 3 runs these three and the version update, version 2 also the two
    // below, six in all.
    if (version <= 3)
        statements << QStringLiteral("ALTER TABLE orders ADD CONSTRAINT orders_header_set_id_fkey"
                                     " FOREIGN KEY (header_set_id) REFERENCES header_sets(id)")
                   << QStringLiteral("ALTER TABLE orders ADD CONSTRAINT orders_import_id_fkey"
                                     " FOREIGN KEY (import_id) REFERENCES imports(id)")
                   << QStringLiteral("ALTER TABLE orders ADD CONSTRAINT orders_stage_id_fkey"
                                     " FOREIGN KEY (stage_id) REFERENCES stages(id) ON DELETE SET NULL");
    if (version <= 2)
        statements << QStringLiteral("DROP INDEX replies_by_key")
                   << QStringLiteral("ALTER TABLE replies DROP COLUMN reply_key");
    statements << QStringLiteral("UPDATE schema_version SET version = %1").arg(version);
    // Stops at the first failure. Each statement has its own connection, so earlier ones stay
    // applied; the version number, being last, changes only if all others worked.
    return std::all_of(statements.begin(), statements.end(),
                       [this](const QString& statement) { return execute(statement); });
}

} // namespace larkpost::orders::testing
