#pragma once
// The two kinds of orders store a database test runs on: the SQLite file on
// this PC, and the shared store on the PostgreSQL server that
// scripts/with-postgres.sh starts for the "Shared" cases. Each test gets a
// store of its own: a file in a temporary folder, or a new database that is
// dropped afterwards.

#include "orders/OrdersDatabase.h"
#include "settings/OrdersStoreSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace larkpost::orders::testing {

enum class StoreKind { Local, Shared };

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

// The test server's address (PGHOST, PGPORT, PGUSER; PGPASSWORD stays with
// libpq) for `database`.
SharedStoreAddress testServer(const QString& database);
// Stops or starts the test server itself, as a server that goes away and
// comes back; true when it did.
bool stopTestServer();
bool startTestServer();

class TestStore {
public:
    // A new, empty store. A shared one without the test server fails the test.
    explicit TestStore(StoreKind kind);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    StoreKind kind() const { return kind_; }
    // Why the store could not be made; empty when it was.
    const QString& problem() const { return problem_; }
    // A new connection to the store, as another program would open it.
    std::unique_ptr<OrdersDatabase> open() const;
    // A new connection to the shared store as another role of the server.
    std::unique_ptr<OrdersDatabase> openAs(const QString& user, const QString& password) const;
    // What `larkpost-orders --db` takes for this store.
    QString address() const;
    // A statement run as the store's owner, outside Larkpost.
    bool execute(const QString& statement) const;
    // Turns the shared store's tables back into those an earlier Larkpost
    // made (version 2 or 3), as its owner.
    bool makeEarlierSharedSchema(int version) const;
    // A folder for the test's other files.
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    StoreKind kind_;
    QTemporaryDir dir_;
    QString database_;   // the shared store's database
    QString problem_;
};

// The fixture of the tests that run on both kinds of store.
class OnEachStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { ASSERT_TRUE(store.problem().isEmpty()) << store.problem().toStdString(); }

    TestStore store{GetParam()};
};

} // namespace larkpost::orders::testing

// Runs the suite's TEST_P cases on the SQLite file ("/Local") and on the
// shared store ("/Shared").
#define LARKPOST_ON_EACH_STORE(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                               \
                             ::testing::Values(::larkpost::orders::testing::StoreKind::Local,             \
                                               ::larkpost::orders::testing::StoreKind::Shared),           \
                             ::larkpost::orders::testing::storeKindName)
