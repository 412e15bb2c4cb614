/*
 * Keeps orders, their stages, replies, imports and header mappings in one SQL store, which is
 * either a local SQLite file or a shared PostgreSQL database. Construction opens the store, checks
 * its schema version and creates or upgrades the tables; a failure there leaves a message in
 * problem_ instead of throwing. The reading methods then answer with an empty result when the
 * store is unavailable, while writes go through a WriteTransaction, which carries that problem
 * back as a failure. The two kinds of store share most statements, and sharedAddress_ or the
 * dialect decides where they part. Text times are UTC and become local days only when read.
 */
#include "orders/OrdersDatabase.h"

#include "orders/RowValues.h"
#include "orders/SharedStoreConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <atomic>

namespace larkpost::orders {
namespace {

constexpr char SqliteMagic[] = "SQLite format 3";   // and its terminating zero: 16 bytes
constexpr int DefaultBusyTimeoutMs = 10000;

bool meansDamaged(const QSqlError& error)
{
    return meansDamagedFile(error);
}

const QString& damagedText()
{
    static const QString text = QStringLiteral("壊れています。");
    return text;
}

QString sqlError(const QSqlQuery& query)
{
    return queryProblem(query);
}

// (Qt binds an empty QString that is null as NULL: the statements read text
// parameters through COALESCE(?, '').)
Result<void> run(QSqlQuery& query)
{
    if (query.exec())
        return {};
    return Failure{sqlError(query)};
}

Result<void> runText(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return {};
    return Failure{sqlError(query)};
}

// A header set is kept as its JSON array, which keeps every header apart.
QString headerSetKey(const QStringList& headers)
{
    // The order of the headers is part of the key, so the same names in another order are another
    // set. Joining with a comma would not do: the lists "a,b" + "c" and "a" + "b,c" would give one
    // text, while as JSON they stay different.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(headers)).toJson(QJsonDocument::Compact));
}

// The tables as version 1 had them, parents before the tables that refer to them. An identifier is
// unique only within its header set, so two sets may both hold the same one. A note_field of 0
// means that no field takes the note. A reply keeps stage_name as text beside stage_id, so its
// history stays readable after the stage is removed and stage_id has become NULL.
const char* const SchemaStatements[] = {
    "CREATE TABLE header_sets ("
    " id INTEGER PRIMARY KEY,"
    " headers TEXT NOT NULL UNIQUE,"
    " id_header TEXT NOT NULL DEFAULT '',"
    " note_field INTEGER NOT NULL DEFAULT 0 CHECK (note_field = 0 OR note_field BETWEEN 6 AND 10))",
    "CREATE TABLE field_mappings ("
    " header_set_id INTEGER NOT NULL REFERENCES header_sets(id) ON DELETE CASCADE,"
    " field INTEGER NOT NULL CHECK (field BETWEEN 1 AND 10),"
    " header TEXT NOT NULL,"
    " PRIMARY KEY (header_set_id, field))",
    "CREATE TABLE stages ("
    " id INTEGER PRIMARY KEY,"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL UNIQUE CHECK (name <> ''),"
    " template_path TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE orders ("
    " id INTEGER PRIMARY KEY,"
    " header_set_id INTEGER NOT NULL REFERENCES header_sets(id),"
    " identifier TEXT NOT NULL,"
    " cw01 TEXT NOT NULL DEFAULT '', cw02 TEXT NOT NULL DEFAULT '', cw03 TEXT NOT NULL DEFAULT '',"
    " cw04 TEXT NOT NULL DEFAULT '', cw05 TEXT NOT NULL DEFAULT '', cw06 TEXT NOT NULL DEFAULT '',"
    " cw07 TEXT NOT NULL DEFAULT '', cw08 TEXT NOT NULL DEFAULT '', cw09 TEXT NOT NULL DEFAULT '',"
    " cw10 TEXT NOT NULL DEFAULT '',"
    " note TEXT NOT NULL DEFAULT '',"
    " stage_id INTEGER REFERENCES stages(id) ON DELETE SET NULL,"
    " last_reply_at TEXT,"
    " imported_at TEXT NOT NULL,"
    " UNIQUE (header_set_id, identifier))",
    "CREATE TABLE replies ("
    " id INTEGER PRIMARY KEY,"
    " order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,"
    " stage_id INTEGER REFERENCES stages(id) ON DELETE SET NULL,"
    " stage_name TEXT NOT NULL,"
    " sent_at TEXT NOT NULL,"
    " reply TEXT NOT NULL)",
    "CREATE INDEX replies_by_order ON replies(order_id, id)",
    "CREATE INDEX orders_by_stage ON orders(stage_id)",
};

// What version 2 adds to a file of version 1. A new file is made by both
// lists, so that new and upgraded files are alike.
const char* const Version2Statements[] = {
    // The orders an import added carry its id, and lie between its first
    // and last order id (an import holds the write lock throughout): the
    // range finds them without an index on orders.import_id, which would cost
    // every imported row.
    "CREATE TABLE imports ("
    " id INTEGER PRIMARY KEY,"
    " file_name TEXT NOT NULL DEFAULT '',"
    " imported_at TEXT NOT NULL,"
    " added INTEGER NOT NULL DEFAULT 0,"
    " first_order_id INTEGER,"
    " last_order_id INTEGER)",
    "ALTER TABLE header_sets ADD COLUMN date_header TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE stages ADD COLUMN deadline_days INTEGER"
    " CHECK (deadline_days IS NULL OR deadline_days BETWEEN 0 AND 365)",
    "ALTER TABLE stages ADD COLUMN deadline_business INTEGER NOT NULL DEFAULT 0 CHECK (deadline_business IN (0, 1))",
    "ALTER TABLE stages ADD COLUMN deadline_from TEXT NOT NULL DEFAULT 'auction'"
    " CHECK (deadline_from IN ('auction', 'previous'))",
    "ALTER TABLE orders ADD COLUMN import_id INTEGER REFERENCES imports(id)",
    "ALTER TABLE orders ADD COLUMN row_values TEXT NOT NULL DEFAULT '[]'",
    "ALTER TABLE orders ADD COLUMN auction_date TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE orders ADD COLUMN stage_reached_at TEXT",
    "ALTER TABLE orders ADD COLUMN cancelled_at TEXT",
    "ALTER TABLE orders ADD COLUMN cancel_reason TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE orders ADD COLUMN version INTEGER NOT NULL DEFAULT 0",
    // Only the orders at a stage: an imported order costs no entry.
    "DROP INDEX orders_by_stage",
    "CREATE INDEX orders_by_stage ON orders(stage_id) WHERE stage_id IS NOT NULL",
};

// What only the shared store keeps: who works on which order, so that two
// people do not answer the same buyer.
const char* const SharedStoreStatements[] = {
    "CREATE TABLE order_claims ("
    " order_id INTEGER PRIMARY KEY REFERENCES orders(id) ON DELETE CASCADE,"
    " staff TEXT NOT NULL,"
    " claimed_at TEXT NOT NULL)",
};

// What version 3 adds to the shared store: every reply may carry a key given
// by the program that sent it, so that a reply sent again after its answer was
// lost (the server went away) is not recorded twice.
const char* const SharedVersion3Statements[] = {
    "ALTER TABLE replies ADD COLUMN reply_key TEXT",
    "CREATE UNIQUE INDEX replies_by_key ON replies(reply_key)",
};

// What version 4 changes on the shared store, for the sake of imports:
// - an order's header set, import and stage are no longer checked by the
//   server row by row, which cost more than the rows themselves. The header
//   set and the import are written just before the orders, in the same
//   transaction, by the program that adds them; a header set is never
//   removed, and an import only with its orders. An order moves only to the
//   stage of a reply recorded in the same transaction, which the reply's own
//   reference holds, and a removed stage's orders are set to none by the
//   program;
// - identifiers compare byte by byte, as equal texts are equal in any
//   collation: the server only ever matches them, never sorts them, and the
//   database's own collation cost every order added to the unique key.
const char* const SharedVersion4Statements[] = {
    "ALTER TABLE orders DROP CONSTRAINT orders_header_set_id_fkey",
    "ALTER TABLE orders DROP CONSTRAINT orders_import_id_fkey",
    "ALTER TABLE orders DROP CONSTRAINT orders_stage_id_fkey",
    "ALTER TABLE orders ALTER COLUMN identifier TYPE TEXT COLLATE \"C\"",
};

// Ties a deadline to a stage by the stage's exact name, since ids are given out by the database
// and differ from store to store.
struct DefaultDeadline {
    const char16_t* stage;
    Deadline deadline;
};

// The deadlines marketplaces commonly set: the thanks the day after the
// auction, payment within five days of it, shipping two business days after
// the payment, the thanks for receipt a week after shipping.
const DefaultDeadline DefaultDeadlines[] = {
    {u"落札お礼", {1, false, Deadline::From::AuctionDay}},
    {u"入金確認", {5, false, Deadline::From::AuctionDay}},
    {u"発送連絡", {2, true, Deadline::From::PreviousStage}},
    {u"受取お礼", {7, false, Deadline::From::PreviousStage}},
};

// The two words must stay the ones that the CHECK on stages.deadline_from allows. stages() turns
// them back, reading "previous" as PreviousStage and other text as AuctionDay.
QString fromText(Deadline::From from)
{
    return from == Deadline::From::PreviousStage ? QStringLiteral("previous") : QStringLiteral("auction");
}

// Stops at the first statement that fails and leaves the earlier ones applied, so it has to run
// inside a transaction, as its callers do. Each statement passes through schemaStatement for the
// dialect of the connection before it is sent.
Result<void> runAll(const QSqlDatabase& db, const auto& statements)
{
    const SqlDialect dialect = dialectOf(db);
    for (const char* statement : statements)
        if (const Result<void> done = runText(db, schemaStatement(dialect, statement)); !done)
            return done;
    return {};
}

// The stages of the default names get their default deadlines.
Result<void> setDefaultDeadlines(const QSqlDatabase& db)
{
    // A stage that was renamed matches no row, which is no error: the UPDATE changes nothing and
    // the stage goes without a preset deadline. The stages must therefore be in the table before
    // this runs.
    QSqlQuery update(db);
    update.prepare(QStringLiteral(
        "UPDATE stages SET deadline_days = ?, deadline_business = ?, deadline_from = ? WHERE name = ?"));
    // One prepared statement serves all the presets. After each execution addBindValue starts
    // again at the first placeholder, so the four values must be added in the order of the
    // question marks every time round.
    for (const DefaultDeadline& preset : DefaultDeadlines) {
        update.addBindValue(preset.deadline.days);
        update.addBindValue(preset.deadline.businessDays ? 1 : 0);
        update.addBindValue(fromText(preset.deadline.from));
        update.addBindValue(QString::fromUtf16(preset.stage));
        if (const Result<void> done = run(update); !done)
            return done;
    }
    return {};
}

} // namespace

// The place in this list becomes the stage's position in a new store. The names must equal those
// in DefaultDeadlines, because setDefaultDeadlines finds the stages by name.
QStringList defaultStageNames()
{
    return {QStringLiteral("落札お礼"), QStringLiteral("入金確認"), QStringLiteral("発送連絡"),
            QStringLiteral("受取お礼")};
}

// Gives UTC in whole seconds with a trailing Z: 09:30 in a zone nine hours ahead is kept as 00:30.
// All texts having one form and one zone, comparing them as text compares the times, which
// MIN(sent_at) and the age test in claimByOthers depend on.
QString storedTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// The folder need not exist yet: open() makes it when there is no file at the path.
QString OrdersDatabase::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("orders.sqlite"));
}

// A negative timeout asks for the default, while 0 is kept as it is and means not waiting for a
// lock. The constructor does not report failure itself; the caller has to ask whether the store is
// available.
OrdersDatabase::OrdersDatabase(const QString& path, int busyTimeoutMs)
    : path_(path)
    , busyTimeoutMs_(busyTimeoutMs < 0 ? DefaultBusyTimeoutMs : busyTimeoutMs)
{
    // Qt's connection names are shared by the whole process, and adding a name a second time
    // replaces the first connection. The counter gives every object a name of its own, and being
    // atomic it does so for objects made on different threads too.
    static std::atomic<int> counter{0};
    connectionName_ = QStringLiteral("larkpost-orders-%1").arg(counter++);
    open();
}

// Here path_ holds a description of the server for messages, not a path of a file. That
// sharedAddress_ is set is what later sends open(), markUnavailable() and the upgrade down the
// shared branch.
OrdersDatabase::OrdersDatabase(const SharedStoreAddress& address, const QString& password)
    : path_(describeSharedStore(address))
    , busyTimeoutMs_(DefaultBusyTimeoutMs)
    , sharedAddress_(address)
    , password_(password)
{
    static std::atomic<int> counter{0};
    connectionName_ = QStringLiteral("larkpost-shared-orders-%1").arg(counter++);
    open();
}

OrdersDatabase::~OrdersDatabase()
{
    closeConnection();
}

void OrdersDatabase::closeConnection()
{
    // The kept queries belong to this connection, so they have to go before it is closed and
    // removed.
    dropKeptQueries();
    {
        // The block ends the life of this handle before removeDatabase, which expects that no
        // QSqlDatabase or query still uses the connection. The false argument keeps the lookup
        // from opening a connection that is closed.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

namespace {

// The companions SQLite keeps beside a file in write-ahead-log mode.
const QString FileAndCompanions[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A leftover companion counts as much as the file itself. If a name were taken whose "-wal" still
// lay there, the file put under that name would stand beside a log that belongs to another one.
bool anyExists(const QString& path)
{
    return std::any_of(std::begin(FileAndCompanions), std::end(FileAndCompanions),
                       [&](const QString& suffix) { return QFileInfo::exists(path + suffix); });
}

} // namespace

QString OrdersDatabase::damagedFileAsidePath(const QDate& today) const
{
    // The first file set aside on a day gets the bare name with the ISO day. If that name is
    // taken, the count starts at 2, so the next ones that day end in "-2" and "-3".
    const QString base = path_ + QStringLiteral(".damaged-") + today.toString(Qt::ISODate);
    QString aside = base;
    for (int count = 2; anyExists(aside); ++count)
        aside = base + QStringLiteral("-%1").arg(count);
    return aside;
}

// Works only after markDamaged() has set damaged_, so that a healthy file or one that is merely
// locked is not moved away. On success the old path is free and open() starts an empty store
// there. The returned path tells where the old file went, not whether the new store opened, which
// the caller must ask separately.
Result<QString> OrdersDatabase::setDamagedFileAside(const QDate& today)
{
    if (!damaged_)
        return Failure{QStringLiteral("注文の記録は壊れていません。")};
    // The connection is closed before the renames because SQLite may hold the files open, and some
    // platforms refuse to rename an open file. The free name is looked for after that.
    closeConnection();
    const QString aside = damagedFileAsidePath(today);
    // The file and its companions move together, or none of them does.
    std::vector<QString> moved;
    for (const QString& suffix : FileAndCompanions) {
        if (!QFileInfo::exists(path_ + suffix))
            continue;
        // QFile::rename does not overwrite an existing file. When one of the renames fails, those
        // already made are turned back, so the file is not parted from its write-ahead log, and
        // damaged_ stays set so that the call can be made again.
        if (!QFile::rename(path_ + suffix, aside + suffix)) {
            for (const QString& back : moved)
                (void)QFile::rename(aside + back, path_ + back);
            return Failure{QStringLiteral("%1 の名前を変えられませんでした。")
                               .arg(QDir::toNativeSeparators(path_ + suffix))};
        }
        moved.push_back(suffix);
    }
    // Both are cleared before open(), because open() only sets them when something is wrong and
    // does not reset them when all goes well. Left as they were, a good new store would still look
    // damaged.
    damaged_ = false;
    problem_.clear();
    open();
    return aside;
}

bool OrdersDatabase::watchChangesByOthers(QObject* context, const std::function<void()>& changed)
{
    // A local file has no server to send notifications, so false here means that nothing will be
    // heard, not that something broke.
    if (!sharedAddress_ || !isAvailable())
        return false;
    QSqlDriver* driver = connection().driver();
    if (!driver || !driver->subscribeToNotification(QString::fromLatin1(ChangeChannel)))
        return false;
    // Remembered for reconnectIfLost(), since the server ties a subscription to one connection and
    // a new connection has to subscribe again.
    watchingOthers_ = true;
    // The context object bounds the life of the callback: when it is destroyed Qt drops the
    // connection, and changed is not called any more.
    QObject::connect(driver, &QSqlDriver::notification, context,
                     [changed](const QString&, QSqlDriver::NotificationSource source, const QVariant&) {
                         // The server also delivers the announcements this very connection sent.
                         // Those have another source and are passed over, so the program's own
                         // commits do not set off its reaction to the changes of others.
                         if (source == QSqlDriver::OtherSource)
                             changed();
                     });
    return true;
}

// Looks the connection up by name each time instead of keeping a handle as a member, which would
// stand in the way of removeDatabase. With false it does not open a closed connection, so a store
// marked unavailable stays closed.
QSqlDatabase OrdersDatabase::connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

// Prepares a statement on first use and hands out the same query afterwards, which spares the
// server parsing it for every reply. The text is the key, so it must hold placeholders and not
// values. The pointer is good only until dropKeptQueries(), and a statement whose preparation
// failed is not kept, so it is tried again next time.
Result<QSqlQuery*> OrdersDatabase::keptQuery(const QString& statement)
{
    if (const auto kept = keptQueries_.find(statement); kept != keptQueries_.end())
        return &kept->second;
    QSqlQuery query(connection());
    if (!query.prepare(statement))
        return Failure{sqlError(query)};
    return &keptQueries_.emplace(statement, std::move(query)).first->second;
}

// Besides making the store unavailable, this sets the flag that setDamagedFileAside() asks for.
// Problems that may pass, such as a lock or a missing driver, go to markUnavailable() alone.
void OrdersDatabase::markDamaged()
{
    damaged_ = true;
    markUnavailable(damagedText());
}

void OrdersDatabase::markUnavailable(const QString& reason)
{
    // The reason is wrapped with the place it concerns, since this text is what the callers of a
    // later write get to see.
    problem_ = sharedAddress_
        ? QStringLiteral("共有データベース %1 を使えません: %2").arg(path_, reason)
        : QStringLiteral("注文の記録 %1 を使えません: %2").arg(QDir::toNativeSeparators(path_), reason);
    dropKeptQueries();
    // open() may fail before it has added a connection, and then there is nothing valid to close.
    // The name stays registered here; closeConnection() is what removes it.
    QSqlDatabase db = connection();
    if (db.isValid())
        db.close();
}

// The checks on the plain file come before SQLite touches it, so that a folder, a read-only file
// or a file of another kind gets its own message and is left unchanged. After them come the
// read-only integrity check, the real connection and at last the schema.
void OrdersDatabase::open()
{
    if (sharedAddress_)
        return openShared();
    const QFileInfo info(path_);
    if (info.exists()) {
        if (info.isDir())
            return markUnavailable(QStringLiteral("同じ名前のフォルダがあります。"));
        if (!info.isWritable())
            return markUnavailable(QStringLiteral("ファイルが読み取り専用です。"));
        // A file that is no SQLite database is left as it is.
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return markUnavailable(QStringLiteral("ファイルを読めません。"));
        // An empty file passes, because SQLite takes a file of zero length for a new database. A
        // file of five bytes gives back five, which differ from the sixteen expected, and so
        // counts as damaged.
        const QByteArray start = file.read(16);
        if (!start.isEmpty() && start != QByteArray(SqliteMagic, 16))
            return markDamaged();
    } else if (!QDir().mkpath(info.absolutePath())) {
        return markUnavailable(QStringLiteral("フォルダを作れません。"));
    }

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return markUnavailable(QStringLiteral("SQLite のドライバがありません。"));
    if (info.exists() && !checkIntact())
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
    if (!db.open())
        return meansDamaged(db.lastError()) ? markDamaged()
                                            : markUnavailable(sqlProblem(db.lastError(), SqlDialect::Sqlite));
    // SQLite leaves foreign keys off unless each connection turns them on, and ignores the request
    // inside a transaction, so it is made here before any. Without it the ON DELETE rules would
    // not run: deleting an order would leave its replies behind, and removing a stage would leave
    // replies pointing at it.
    if (const Result<void> keys = runText(db, QStringLiteral("PRAGMA foreign_keys = ON")); !keys)
        return markUnavailable(keys.error());
    prepareSchema();
}

void OrdersDatabase::openShared()
{
    // Asked first so that the message can name the package to install, which a failed connection
    // would not tell.
    if (!sharedStoreDriverAvailable())
        return markUnavailable(QStringLiteral("PostgreSQL のドライバ (libqt6sql6-psql) がありません。"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
    configureSharedStore(db, *sharedAddress_, password_);
    if (!db.open())
        return markUnavailable(QStringLiteral("接続できません: %1").arg(db.lastError().databaseText().trimmed()));
    prepareSchema();
}

// Brings the tables to the version this program works with. Version 0 means that no tables exist
// yet and they are created, an equal version needs nothing, a lower one is upgraded and a higher
// one is refused. Any failure on the way marks the store unavailable, so no method later runs
// against tables of another shape.
void OrdersDatabase::prepareSchema()
{
    const QSqlDatabase db = connection();
    const Result<int> found = readSchemaVersion(db);
    if (!found)
        return markUnavailable(found.error());
    // Tested before the journal mode is changed, so a file made by a newer program is turned away
    // without being written to.
    if (*found > schemaVersion())
        return markUnavailable(QStringLiteral("新しい版の Larkpost で作られています。"));
    if (dialectOf(db) == SqlDialect::Sqlite) {
        // Changing the journal does not wait for the lock: another program
        // making a new file at the same moment holds it briefly.
        QSqlQuery journal(db);
        QElapsedTimer waited;
        waited.start();
        while (!journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !journal.next()) {
            if (!meansBusy(journal.lastError()) || waited.elapsed() > busyTimeoutMs_)
                return markUnavailable(sqlError(journal));
            QThread::msleep(20);
        }
    }
    // The version found here was read without a lock. createSchema() and both upgrades therefore
    // read it once more inside their transaction before they change anything.
    if (*found == 0) {
        if (const Result<void> created = createSchema(); !created)
            return markUnavailable(created.error());
    } else if (*found < schemaVersion()) {
        // A shared store starts at version 2: only files have older versions.
        if (sharedAddress_ && *found < SchemaVersion)
            return markUnavailable(QStringLiteral("古い版の表があります。"));
        if (const Result<void> upgraded = sharedAddress_ ? upgradeSharedStore(*found) : upgradeSchema(*found);
            !upgraded)
            return markUnavailable(upgraded.error());
    }
}

bool OrdersDatabase::checkIntact()
{
    // A read-only connection, before any other: a writing one, once closed,
    // would copy the write-ahead log into a damaged file and remove the log.
    const QString name = connectionName_ + QStringLiteral("-check");
    // Stays false unless the check answers "ok", so each way of failing below returns false after
    // it has marked the store, and open() can simply stop.
    bool intact = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
        if (!db.open()) {
            meansDamaged(db.lastError()) ? markDamaged()
                                         : markUnavailable(sqlProblem(db.lastError(), SqlDialect::Sqlite));
        } else {
            QSqlQuery check(db);
            // quick_check gives a single row "ok" for a sound file and rows describing the
            // problems otherwise, so the first row is enough. It is quicker than the full
            // integrity check because it does not compare the indexes with their tables. An error
            // of the query itself counts as damage only when meansDamaged() says so.
            if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
                meansDamaged(check.lastError()) ? markDamaged() : markUnavailable(sqlError(check));
            else if (check.value(0).toString() != u"ok")
                markDamaged();
            else
                intact = true;
        }
        // The query has gone out of scope by now and the handle goes with the end of the block, so
        // nothing uses the connection when its name is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return intact;
}

// Builds a store from nothing in one transaction: version 1, what version 2 added, for PostgreSQL
// also the shared additions, then the default stages. As the version is written in the same
// transaction, a store does not end up with a version number but only some of its tables.
Result<void> OrdersDatabase::createSchema()
{
    return inWriteTransaction([this]() -> Result<void> {
        const QSqlDatabase db = connection();
        // Another Larkpost may have made the tables while this one waited.
        if (const Result<void> locked = lockSchemaChanges(db); !locked)
            return locked;
        const Result<int> version = readSchemaVersion(db);
        if (!version)
            return Failure{version.error()};
        // Tables made by another program in the meantime are a success here, and creating them
        // again would fail on names that exist.
        if (*version != 0)
            return {};
        if (const Result<void> made = runAll(db, SchemaStatements); !made)
            return made;
        // The lists build on each other: this one alters tables of the first, and the shared lists
        // alter columns and constraints that the first two made. They must run in this order.
        if (const Result<void> made = runAll(db, Version2Statements); !made)
            return made;
        if (dialectOf(db) == SqlDialect::Postgres) {
            if (const Result<void> made = runAll(db, SharedStoreStatements); !made)
                return made;
            if (const Result<void> made = runAll(db, SharedVersion3Statements); !made)
                return made;
            if (const Result<void> made = runAll(db, SharedVersion4Statements); !made)
                return made;
        }
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO stages (position, name) VALUES (?, ?)"));
        const QStringList names = defaultStageNames();
        // The four default stages get the positions 0 to 3, and addStage() later goes on from the
        // highest one.
        for (int position = 0; position < names.size(); ++position) {
            insert.addBindValue(position);
            insert.addBindValue(names[position]);
            if (const Result<void> added = run(insert); !added)
                return added;
        }
        // Comes after the inserts, since it updates stages found by name and would change nothing
        // in an empty table.
        if (const Result<void> set = setDefaultDeadlines(db); !set)
            return set;
        return writeSchemaVersion(db, schemaVersion());
    });
}

namespace {

// Only the tables' owner may change them: the staff, whose roles may only
// read and write rows, are told whom to ask.
Result<void> mayChangeTables(const QSqlDatabase& db)
{
    // The second column tells whether the current user is the owner or belongs to the owner's
    // role, which is what PostgreSQL requires for ALTER TABLE. Asking beforehand gives a message
    // that names the owner instead of a bare refusal by the server.
    QSqlQuery owner(db);
    if (!owner.exec(QStringLiteral("SELECT tableowner, pg_has_role(current_user, tableowner, 'MEMBER')"
                                   " FROM pg_catalog.pg_tables WHERE tablename = 'orders'"
                                   " AND schemaname = current_schema()")))
        return Failure{sqlError(owner)};
    // No row means that the table was not found in the current schema. That is let through, and
    // the statements that follow report what is wrong.
    if (!owner.next() || owner.value(1).toBool())
        return {};
    return Failure{QStringLiteral("表が古い版です。表の持ち主 (%1) が新しい版の Larkpost で一度つなぐと、新しくなります。")
                       .arg(owner.value(0).toString())};
}

} // namespace

// Takes a shared store from version 2 or 3 to the present one in a single transaction. The rights
// are checked only after the version has been read again, so a user who may not change tables gets
// no complaint when somebody else has just finished the upgrade.
Result<void> OrdersDatabase::upgradeSharedStore(int fromVersion)
{
    return inWriteTransaction([&]() -> Result<void> {
        const QSqlDatabase db = connection();
        // Another Larkpost may have upgraded the store while this one waited.
        if (const Result<void> locked = lockSchemaChanges(db); !locked)
            return locked;
        const Result<int> version = readSchemaVersion(db);
        if (!version)
            return Failure{version.error()};
        if (*version != fromVersion)
            return {};
        if (const Result<void> allowed = mayChangeTables(db); !allowed)
            return allowed;
        // A store of version 2 gets both lists. One of version 3 has reply_key already, and adding
        // the column again would fail, so it gets only the second.
        if (fromVersion < 3)
            if (const Result<void> made = runAll(db, SharedVersion3Statements); !made)
                return made;
        if (const Result<void> made = runAll(db, SharedVersion4Statements); !made)
            return made;
        return writeSchemaVersion(db, SharedSchemaVersion);
    });
}

QString OrdersDatabase::upgradeBackupPath(const QString& path, int fromVersion)
{
    // From version 1, "orders.sqlite" gives "orders.sqlite.v1-backup", and if that or one of its
    // companions exists, the same name with "-2", then "-3". Earlier copies are thus kept.
    const QString base = path + QStringLiteral(".v%1-backup").arg(fromVersion);
    QString backup = base;
    for (int count = 2; anyExists(backup); ++count)
        backup = base + QStringLiteral("-%1").arg(count);
    return backup;
}

namespace {

// The local day of a stored UTC time.
QDate localDayOf(const QString& storedUtc)
{
    // The day can differ from the one in the text: 20:00 UTC is already the next day in a zone
    // nine hours ahead. The zone is that of the computer at the time of reading, and a text that
    // cannot be read gives an invalid date.
    return QDateTime::fromString(storedUtc, Qt::ISODate).toLocalTime().date();
}

// Orders kept before imports were recorded: one import per time of import,
// and that time's local day as their 落札日.
Result<void> recordEarlierImports(const QSqlDatabase& db)
{
    // Orders with the same imported_at are taken for one import. If the orders 1 to 3 share one
    // time and 4 and 5 another, two imports come out, with added 3 and 2 and the ranges 1 to 3 and
    // 4 to 5. imports() and undoImport() look for orders in just these ranges.
    QSqlQuery times(db);
    times.setForwardOnly(true);
    if (!times.exec(QStringLiteral("SELECT imported_at, COUNT(*), MIN(id), MAX(id) FROM orders"
                                   " GROUP BY imported_at ORDER BY imported_at")))
        return Failure{sqlError(times)};
    struct Import {
        QString importedAt;
        qint64 added;
        qint64 firstOrder;
        qint64 lastOrder;
    };
    // All groups are read into memory before the first write, because the loop below updates the
    // same orders table that the query reads.
    std::vector<Import> imports;
    while (times.next())
        imports.push_back({times.value(0).toString(), times.value(1).toLongLong(), times.value(2).toLongLong(),
                           times.value(3).toLongLong()});
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO imports (imported_at, added, first_order_id, last_order_id) VALUES (?, ?, ?, ?)"));
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE orders SET import_id = ?, auction_date = ? WHERE imported_at = ?"));
    for (const auto& [importedAt, added, firstOrder, lastOrder] : imports) {
        insert.addBindValue(importedAt);
        insert.addBindValue(added);
        insert.addBindValue(firstOrder);
        insert.addBindValue(lastOrder);
        if (const Result<void> done = run(insert); !done)
            return done;
        // The id is taken right after its insert, before the next round runs the same query again.
        // It ties the orders to the record just made.
        update.addBindValue(insert.lastInsertId());
        update.addBindValue(localDayOf(importedAt).toString(Qt::ISODate));
        update.addBindValue(importedAt);
        if (const Result<void> done = run(update); !done)
            return done;
    }
    return {};
}

// The rows of orders kept before whole rows were: the values the mapping
// kept, in their columns; the columns it did not keep are empty.
Result<void> rebuildRows(const QSqlDatabase& db)
{
    // Builds one UPDATE for each header set, since every set has its own columns in its own order.
    // The array has one value for each header, so the value at a place belongs to the header at
    // the same place.
    QSqlQuery sets(db);
    sets.setForwardOnly(true);
    if (!sets.exec(QStringLiteral("SELECT id, headers, id_header FROM header_sets")))
        return Failure{sqlError(sets)};
    struct Set {
        qint64 id;
        QStringList headers;
        QString idHeader;
    };
    std::vector<Set> found;
    while (sets.next()) {
        QStringList headers;
        for (const QJsonValue& header : QJsonDocument::fromJson(sets.value(1).toString().toUtf8()).array())
            headers.append(header.toString());
        found.push_back({sets.value(0).toLongLong(), headers, sets.value(2).toString()});
    }
    for (const Set& set : found) {
        QSqlQuery fields(db);
        fields.prepare(QStringLiteral("SELECT field, header FROM field_mappings WHERE header_set_id = ? ORDER BY field"));
        fields.addBindValue(set.id);
        if (const Result<void> read = run(fields); !read)
            return read;
        // Turned round from field to header into header to field, as the loop below goes through
        // the headers. The ORDER BY field makes "the first" mean the lowest field number.
        QHash<QString, int> fieldOf;
        while (fields.next())
            if (!fieldOf.contains(fields.value(1).toString()))   // a column in two fields: the first
                fieldOf.insert(fields.value(1).toString(), fields.value(0).toInt());
        // Only column names chosen here go into the statement; no header does.
        QStringList values;
        // The identifier's column comes first, even when the same header is also mapped to a
        // field. A header without a mapping gives 0 from fieldOf and ends as an empty text. Three
        // headers of which the first is the id header, the second is field 1 and the third is not
        // mapped thus become identifier, the column of field 1 and ''.
        for (const QString& header : set.headers) {
            if (!set.idHeader.isEmpty() && header == set.idHeader)
                values.append(QStringLiteral("identifier"));
            else if (const int field = fieldOf.value(header); field >= 1 && field <= FieldCount)
                values.append(fieldName(field));
            else
                values.append(QStringLiteral("''"));
        }
        QSqlQuery update(db);
        // SQLite computes the array from each order's own columns, so one statement does the whole
        // set and no order has to be read into the program.
        update.prepare(QStringLiteral("UPDATE orders SET row_values = json_array(%1) WHERE header_set_id = ?")
                           .arg(values.join(u',')));
        update.addBindValue(set.id);
        if (const Result<void> done = run(update); !done)
            return done;
    }
    return {};
}

} // namespace

Result<void> OrdersDatabase::upgradeSchema(int fromVersion)
{
    // The copy first, from a read of its own: it holds what the write-ahead
    // log holds too, and VACUUM INTO never writes over a file.
    const QString backup = upgradeBackupPath(path_, fromVersion);
    {
        // VACUUM cannot run inside a transaction, so the copy is made before the transaction below
        // begins. If it cannot be made the upgrade ends here, with the file still as it was.
        QSqlQuery copy(connection());
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.addBindValue(backup);
        if (!copy.exec())
            return Failure{QStringLiteral("古い版の注文の記録の控え %1 を作れませんでした: %2")
                               .arg(QDir::toNativeSeparators(backup), sqlError(copy))};
    }
    return inWriteTransaction([&]() -> Result<void> {
        const QSqlDatabase db = connection();
        // Another Larkpost may have upgraded the file while this one waited.
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
            return Failure{sqlError(version)};
        // Another version than the expected one means that the work has been done by someone else.
        // Running the ALTER statements again would fail on columns that exist.
        if (version.value(0).toInt() != fromVersion)
            return {};
        // Ends the read, so that no open statement stands in the way of the schema changes that
        // follow.
        version.finish();
        // The order matters: the new columns and the imports table must exist before the
        // deadlines, the imports and the rows can be filled in. A failure in any step returns
        // before the new version is written.
        if (const Result<void> made = runAll(db, Version2Statements); !made)
            return made;
        if (const Result<void> set = setDefaultDeadlines(db); !set)
            return set;
        if (const Result<void> done = recordEarlierImports(db); !done)
            return done;
        if (const Result<void> done = rebuildRows(db); !done)
            return done;
        // The stage was reached with the first reply of the stage after the
        // last reply of another one.
        if (const Result<void> done = runText(db, QStringLiteral(
                "UPDATE orders SET stage_reached_at = (SELECT MIN(r.sent_at) FROM replies r"
                " WHERE r.order_id = orders.id AND r.stage_id = orders.stage_id"
                " AND r.id > COALESCE((SELECT MAX(p.id) FROM replies p WHERE p.order_id = orders.id"
                " AND p.stage_id IS NOT NULL AND p.stage_id <> orders.stage_id), 0))"
                " WHERE stage_id IS NOT NULL"));
            !done)
            return done;
        return writeSchemaVersion(db, SchemaVersion);
    });
}

// Tries to begin at once and keeps the outcome in started_, which the owner must look at before
// writing. writing_ is set only after a successful begin, so each early return leaves it untouched
// and the destructor has nothing to undo.
OrdersDatabase::WriteTransaction::WriteTransaction(OrdersDatabase& database)
    : database_(database)
{
    if (!database_.isAvailable()) {
        started_ = Failure{database_.problem()};
        return;
    }
    QSqlQuery begin(database_.connection());
    if (!begin.exec(beginWriteStatement(dialectOf(database_.connection())))) {
        // A server that went away and came back: connect again, once.
        // Otherwise SQLITE_BUSY: another Larkpost kept writing for longer
        // than the wait.
        if (!database_.reconnectIfLost()) {
            started_ = Failure{sqlError(begin)};
            return;
        }
        // A new query is needed, since the old one belongs to the connection that was lost. The
        // dialect can be named outright because reconnectIfLost() returns true only for a shared
        // store. Trying again is harmless at this point: nothing has been written yet, so no
        // change can be made twice.
        QSqlQuery again(database_.connection());
        if (!again.exec(beginWriteStatement(SqlDialect::Postgres))) {
            started_ = Failure{sqlError(again)};
            return;
        }
    }
    database_.writing_ = true;
}

// Returns true only when a connection was really lost and a new one is open. An ordinary error on
// a living connection gives false, and the caller reports that error instead.
bool OrdersDatabase::reconnectIfLost()
{
    if (!sharedAddress_)
        return false;
    QSqlDatabase db = connection();
    if (!sharedConnectionLost(db))
        return false;
    // The server forgot the statements prepared on the old connection.
    dropKeptQueries();
    // Closing and opening the same connection keeps its name and its driver object. The signal
    // that watchChangesByOthers() connected therefore still holds, and only the subscription on
    // the server has to be made again.
    db.close();
    if (!db.open())
        return false;
    // The window that listened to the others hears them again.
    if (watchingOthers_)
        db.driver()->subscribeToNotification(QString::fromLatin1(ChangeChannel));
    return true;
}

// Wraps reconnectIfLost() so that a window which reads often does not stand still at every read.
// An attempt that fails after three seconds starts a pause of 15 seconds in which this returns
// false at once; one that fails after 50 ms starts none, as trying again costs little.
bool OrdersDatabase::reconnectForReading()
{
    // An attempt on a server that does not answer waits for libpq's connect
    // timeout: after one such, readers fail at once for a while.
    constexpr qint64 SlowAttemptMs = 1000;
    constexpr qint64 PauseAfterSlowMs = 15000;
    if (slowReconnect_.isValid() && !slowReconnect_.hasExpired(PauseAfterSlowMs))
        return false;
    QElapsedTimer attempt;
    attempt.start();
    const bool reconnected = reconnectIfLost();
    if (!reconnected && attempt.hasExpired(SlowAttemptMs))
        slowReconnect_.start();
    else
        slowReconnect_.invalidate();
    return reconnected;
}

OrdersDatabase::WriteTransaction::~WriteTransaction()
{
    // Covers each way out without a successful commit, be it an early return, an exception or a
    // COMMIT that failed. The result of ROLLBACK is dropped because a destructor has nobody to
    // tell.
    if (started_ && !done_)
        (void)runText(database_.connection(), QStringLiteral("ROLLBACK"));
    if (started_)
        database_.writing_ = false;
}

Result<void> OrdersDatabase::WriteTransaction::commit()
{
    if (!started_ || done_)
        return Failure{started_.error()};
    // Not sent in one text with COMMIT: Qt's PostgreSQL driver reads only the
    // first statement's result, and would miss a COMMIT that failed.
    if (const Result<void> told = announceChange(database_.connection()); !told)
        return told;
    const Result<void> committed = runText(database_.connection(), QStringLiteral("COMMIT"));
    // Set only when COMMIT succeeded, so that after a failure the destructor still sends ROLLBACK
    // and the connection is ready for the next transaction.
    done_ = committed.ok();
    return committed;
}

Result<std::vector<Stage>> OrdersDatabase::stages() const
{
    std::vector<Stage> result;
    if (!isAvailable())
        return result;
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, name, template_path, deadline_days, deadline_business, deadline_from"
                                   " FROM stages ORDER BY position, id")))
        return Failure{sqlError(query)};
    while (query.next()) {
        Stage stage{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(), {}};
        // NULL in deadline_days is what says that a stage has no deadline. The other two columns
        // always hold a value and mean nothing in that case.
        if (!query.value(3).isNull())
            stage.deadline = Deadline{query.value(3).toInt(), query.value(4).toInt() != 0,
                                      query.value(5).toString() == u"previous" ? Deadline::From::PreviousStage
                                                                               : Deadline::From::AuctionDay};
        result.push_back(std::move(stage));
    }
    return result;
}

namespace {

const Failure NoStageName{QStringLiteral("段階の名前がありません。")};

// A name of blanks alone counts as missing. The CHECK in the table would not catch it, as it
// refuses only the empty text. addStage() and renameStage() also store names trimmed, so the
// UNIQUE constraint does not take "A" and "A " for two stages.
bool noStageName(const QString& name)
{
    return name.trimmed().isEmpty();
}

} // namespace

Result<qint64> OrdersDatabase::addStage(const QString& name, const QString& templatePath)
{
    if (noStageName(name))
        return NoStageName;
    return inWriteTransaction([&]() -> Result<qint64> {
        QSqlQuery insert(connection());
        // The new stage goes last: after the positions 0 to 3 it gets 4, and in an empty table
        // COALESCE makes it -1 + 1 = 0. Places left by removed stages before the last are not
        // filled again. RETURNING gives the id in the same statement, for both kinds of store.
        insert.prepare(QStringLiteral(
            "INSERT INTO stages (position, name, template_path)"
            " VALUES ((SELECT COALESCE(MAX(position), -1) + 1 FROM stages), ?, COALESCE(?, '')) RETURNING id"));
        insert.addBindValue(name.trimmed());
        insert.addBindValue(templatePath);
        if (const Result<void> added = run(insert); !added)
            return Failure{added.error()};
        if (!insert.next())
            return Failure{sqlError(insert)};
        return insert.value(0).toLongLong();
    });
}

namespace {

// One statement with bound values.
Result<void> runBound(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    // The values are bound in the order of the placeholders, so the list a caller passes must
    // follow its statement.
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return run(query);
}

// One UPDATE or DELETE with bound values, in its own transaction.
Result<void> changeOne(OrdersDatabase& database, const QString& statement, const QVariantList& values)
{
    // An id that matches no row still gives success, since only the execution is checked.
    // cancelOrder() and undoImport() count the rows themselves, because there a missing one must
    // be reported.
    return database.inWriteTransaction([&] { return runBound(database.connection(), statement, values); });
}

} // namespace

// Replies already recorded keep the name the stage had when they were sent, so stageDays() can
// list the old and the new name side by side. A name another stage has is refused by the UNIQUE
// constraint.
Result<void> OrdersDatabase::renameStage(qint64 id, const QString& name)
{
    if (noStageName(name))
        return NoStageName;
    return changeOne(*this, QStringLiteral("UPDATE stages SET name = ? WHERE id = ?"), {name.trimmed(), id});
}

Result<void> OrdersDatabase::setStageTemplate(qint64 id, const QString& templatePath)
{
    return changeOne(*this, QStringLiteral("UPDATE stages SET template_path = COALESCE(?, '') WHERE id = ?"),
                     {templatePath, id});
}

Result<void> OrdersDatabase::removeStage(qint64 id)
{
    // Replies of the stage stay. Their reference is set to NULL by the table's own rule in both
    // stores, and their stage_name still tells what the stage was called.
    return inWriteTransaction([&]() -> Result<void> {
        // The stage first: a reply being recorded for it holds the stage
        // until the reply's commit, so every order moved to it is found by
        // the statement after.
        if (const Result<void> done = runBound(connection(), QStringLiteral("DELETE FROM stages WHERE id = ?"), {id});
            !done)
            return done;
        // The orders at it are at none (the file's reference does it too; the
        // shared store keeps none).
        return runBound(connection(), QStringLiteral("UPDATE orders SET stage_id = NULL WHERE stage_id = ?"), {id});
    });
}

Result<void> OrdersDatabase::setStageDeadline(qint64 id, std::optional<Deadline> deadline)
{
    // Checked here so that the user gets a message with the permitted range; the CHECK in the
    // table would only give a database error.
    if (deadline && (deadline->days < 0 || deadline->days > Deadline::MaxDays))
        return Failure{QStringLiteral("期限の日数は 0 から %1 までです。").arg(Deadline::MaxDays)};
    // Without a deadline a NULL that still has the type of an integer is bound. The other two
    // columns then go back to their defaults, 0 and 'auction', so nothing of the former deadline
    // remains.
    const QVariant days = deadline ? QVariant(deadline->days) : QVariant(QMetaType(QMetaType::Int));
    return changeOne(*this,
                     QStringLiteral("UPDATE stages SET deadline_days = ?, deadline_business = ?, deadline_from = ?"
                                    " WHERE id = ?"),
                     {days, deadline && deadline->businessDays ? 1 : 0,
                      fromText(deadline ? deadline->from : Deadline::From::AuctionDay), id});
}

// An empty optional means that this set of headers is not known yet, which is no error. The match
// is exact: one header more, fewer or in another place makes it an unknown set.
Result<std::optional<FieldMapping>> OrdersDatabase::storedMapping(const QStringList& headers) const
{
    if (!isAvailable())
        return std::optional<FieldMapping>();
    QSqlQuery set(connection());
    set.prepare(QStringLiteral("SELECT id, id_header, note_field, date_header FROM header_sets WHERE headers = ?"));
    set.addBindValue(headerSetKey(headers));
    if (const Result<void> read = run(set); !read)
        return Failure{read.error()};
    if (!set.next())
        return std::optional<FieldMapping>();
    FieldMapping mapping;
    const qint64 setId = set.value(0).toLongLong();
    mapping.idHeader = set.value(1).toString();
    mapping.noteField = set.value(2).toInt();
    mapping.dateHeader = set.value(3).toString();
    QSqlQuery fields(connection());
    fields.prepare(QStringLiteral("SELECT field, header FROM field_mappings WHERE header_set_id = ?"));
    fields.addBindValue(setId);
    if (const Result<void> read = run(fields); !read)
        return Failure{read.error()};
    while (fields.next()) {
        const int field = fields.value(0).toInt();
        // The number becomes an index into mapping.headers, so a row outside 1 to FieldCount is
        // passed over. Fields without a row keep their default.
        if (field >= 1 && field <= FieldCount)
            mapping.headers[field] = fields.value(1).toString();
    }
    return std::optional(mapping);
}

// Runs several statements without beginning a transaction itself, so a caller that wants them to
// hold together must be inside one. Otherwise a failure after the DELETE would leave the set
// without its fields.
Result<qint64> OrdersDatabase::keepMapping(const QStringList& headers, const FieldMapping& mapping)
{
    const QSqlDatabase db = connection();
    QSqlQuery upsert(db);
    // A set that is known already is updated and not replaced, so its id stays the same and the
    // orders that refer to it still find it.
    upsert.prepare(QStringLiteral(
        "INSERT INTO header_sets (headers, id_header, note_field, date_header)"
        " VALUES (?, COALESCE(?, ''), ?, COALESCE(?, ''))"
        " ON CONFLICT (headers) DO UPDATE SET id_header = excluded.id_header, note_field = excluded.note_field,"
        " date_header = excluded.date_header"));
    const QString key = headerSetKey(headers);
    upsert.addBindValue(key);
    upsert.addBindValue(mapping.idHeader);
    upsert.addBindValue(mapping.noteField);
    upsert.addBindValue(mapping.dateHeader);
    if (const Result<void> kept = run(upsert); !kept)
        return Failure{kept.error()};
    // The id is read back in a query of its own because the statement above may have updated an
    // existing row, in which case there is no newly inserted id to ask for.
    QSqlQuery find(db);
    find.prepare(QStringLiteral("SELECT id FROM header_sets WHERE headers = ?"));
    find.addBindValue(key);
    if (const Result<void> found = run(find); !found)
        return Failure{found.error()};
    if (!find.next())
        return Failure{sqlError(find)};
    const qint64 setId = find.value(0).toLongLong();

    QSqlQuery clear(db);
    // The old fields are cleared first, so a field that was mapped before and is empty now
    // disappears. It also keeps the inserts below from meeting the primary key of set and field.
    clear.prepare(QStringLiteral("DELETE FROM field_mappings WHERE header_set_id = ?"));
    clear.addBindValue(setId);
    if (const Result<void> cleared = run(clear); !cleared)
        return Failure{cleared.error()};
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO field_mappings (header_set_id, field, header) VALUES (?, ?, ?)"));
    for (int field = 1; field <= FieldCount; ++field) {
        const QString& header = mapping.headers[field];
        if (header.isEmpty())
            continue;
        insert.addBindValue(setId);
        insert.addBindValue(field);
        insert.addBindValue(header);
        if (const Result<void> added = run(insert); !added)
            return Failure{added.error()};
    }
    return setId;
}

namespace {

// NULL means that it has not happened, such as an order that was not cancelled, and becomes an
// empty optional rather than an invalid time.
std::optional<QDateTime> storedTimeOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

} // namespace

Result<std::optional<StoredOrder>> OrdersDatabase::order(qint64 id) const
{
    if (!isAvailable())
        return std::optional<StoredOrder>();
    // The field columns go first in the SELECT, each followed by a comma, and the fixed ones after
    // them. Field 1 is thus at index 0, and with ten fields the identifier is at index 10.
    QString columns;
    for (int field = 1; field <= FieldCount; ++field)
        columns += QStringLiteral("o.%1, ").arg(fieldName(field));
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("SELECT %1 o.identifier, o.note, o.stage_id, h.note_field, o.auction_date,"
                                 " h.headers, o.row_values, o.import_id, o.stage_reached_at, o.cancelled_at,"
                                 " o.cancel_reason, o.version"
                                 " FROM orders o JOIN header_sets h ON h.id = o.header_set_id WHERE o.id = ?")
                      .arg(columns));
    query.addBindValue(id);
    if (const Result<void> read = run(query); !read)
        return Failure{read.error()};
    if (!query.next())
        return std::optional<StoredOrder>();
    StoredOrder order;
    order.id = id;
    for (int field = 1; field <= FieldCount; ++field)
        order.fields[field] = query.value(field - 1).toString();
    // From here on each read moves one column further, so these lines must stay in the order of
    // the SELECT. A column added in the middle of one has to be added at the same place in the
    // other.
    int column = FieldCount;
    order.identifier = query.value(column++).toString();
    order.note = query.value(column++).toString();
    if (const QVariant stage = query.value(column++); !stage.isNull())
        order.stageId = stage.toLongLong();
    // When the header set names a field for the note, the order's note takes the place of what was
    // imported into that field. A value of 0 is below FirstCommaField and leaves the fields as
    // they are.
    const int noteField = query.value(column++).toInt();
    if (noteField >= FirstCommaField && noteField <= FieldCount)
        order.fields[noteField] = order.note;
    order.auctionDate = QDate::fromString(query.value(column++).toString(), Qt::ISODate);
    order.headers = rowValuesOfJson(query.value(column++).toString());
    order.rowValues = rowValuesOfJson(query.value(column++).toString());
    // An order without an import has NULL here, which is read as 0.
    order.importId = query.value(column++).toLongLong();
    order.stageReachedAt = storedTimeOf(query.value(column++));
    order.cancelledAt = storedTimeOf(query.value(column++));
    order.cancelReason = query.value(column++).toString();
    order.version = query.value(column++).toLongLong();
    return std::optional(order);
}

Result<qint64> OrdersDatabase::orderCount() const
{
    if (!isAvailable())
        return qint64(0);
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM orders")) || !query.next())
        return Failure{sqlError(query)};
    return query.value(0).toLongLong();
}

// Leaves the order's version alone, so editing a note does not make a reply that someone is
// writing count as based on an outdated order.
Result<void> OrdersDatabase::setNote(qint64 orderId, const QString& note)
{
    return changeOne(*this, QStringLiteral("UPDATE orders SET note = COALESCE(?, '') WHERE id = ?"), {note, orderId});
}

// Gives neither a version nor a key. The order therefore cannot count as changed meanwhile, and
// calling this twice records two replies.
Result<void> OrdersDatabase::recordReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                                         const QDateTime& sentAt)
{
    const Result<RecordedReply> kept = keepReply(orderId, stageId, reply, sentAt, std::nullopt, {});
    return kept ? Result<void>() : Failure{kept.error()};
}

Result<RecordedReply> OrdersDatabase::recordReplySeen(qint64 orderId, std::optional<qint64> stageId,
                                                      const QString& reply, const QDateTime& sentAt,
                                                      qint64 seenVersion, const QString& replyKey)
{
    return keepReply(orderId, stageId, reply, sentAt, seenVersion, replyKey);
}

// Records a reply and, when allowed, moves the order to the reply's stage, all in one transaction.
// It reads the order first, then adds the reply and then updates the order. The reply is recorded
// even if the order has changed since it was seen, because it has been sent; only the move is left
// out, and the outcome tells the caller so.
Result<RecordedReply> OrdersDatabase::keepReply(qint64 orderId, std::optional<qint64> stageId, const QString& reply,
                                                const QDateTime& sentAt, std::optional<qint64> seenVersion,
                                                const QString& replyKey)
{
    // Only the shared store keeps the keys.
    const bool keyed = sharedAddress_ && !replyKey.isEmpty();
    return inWriteTransaction([&]() -> Result<RecordedReply> {
        const Result<QSqlQuery*> read = keptQuery(QStringLiteral("SELECT stage_id, version FROM orders WHERE id = ?")
                                                  + lockingRead(dialectOf(connection())));
        if (!read)
            return Failure{read.error()};
        QSqlQuery& current = **read;
        current.addBindValue(orderId);
        if (const Result<void> done = run(current); !done)
            return Failure{done.error()};
        if (!current.next())
            return Failure{QStringLiteral("注文が見つかりません。")};
        RecordedReply outcome;
        if (!current.value(0).isNull())
            outcome.stageId = current.value(0).toLongLong();
        outcome.version = current.value(1).toLongLong();
        // If the caller saw version 3 and the store holds 4, someone moved or cancelled the order
        // in between. Without a seenVersion this stays false.
        outcome.changedMeanwhile = seenVersion && *seenVersion != outcome.version;
        // Three things must hold: the reply has a stage, the order is not at that stage already,
        // and nobody changed it meanwhile. An order at no stage differs from any given stage, so
        // its first reply moves it.
        const bool movesOn = stageId && outcome.stageId != stageId && !outcome.changedMeanwhile;
        // A kept query lives on after this call, so its result has to be ended by hand; going out
        // of scope will not do it.
        current.finish();

        const QVariant stage = stageId ? QVariant(*stageId) : QVariant(QMetaType(QMetaType::LongLong));
        const QString at = storedTime(sentAt);
        // The stage is bound twice, once as the reference and once to look up its name at this
        // moment. A reply without a stage, or with one that no longer exists by then, finds no
        // name and COALESCE stores the empty text.
        const Result<QSqlQuery*> adding =
            keptQuery(keyed ? QStringLiteral("INSERT INTO replies (order_id, stage_id, stage_name, sent_at, reply,"
                                             " reply_key) VALUES (?, ?, COALESCE((SELECT name FROM stages WHERE id = ?),"
                                             " ''), ?, COALESCE(?, ''), ?) ON CONFLICT (reply_key) DO NOTHING")
                            : QStringLiteral("INSERT INTO replies (order_id, stage_id, stage_name, sent_at, reply)"
                                             " VALUES (?, ?, COALESCE((SELECT name FROM stages WHERE id = ?), ''), ?,"
                                             " COALESCE(?, ''))"));
        if (!adding)
            return Failure{adding.error()};
        QSqlQuery& insert = **adding;
        insert.addBindValue(orderId);
        insert.addBindValue(stage);
        insert.addBindValue(stage);
        insert.addBindValue(at);
        insert.addBindValue(reply);
        if (keyed)
            insert.addBindValue(replyKey);
        if (const Result<void> kept = run(insert); !kept)
            return Failure{kept.error()};
        // With DO NOTHING a key that exists already adds no row, and that is how a repeated send
        // shows. The order is not updated a second time. changedMeanwhile is reset because the
        // earlier send may itself have raised the version, say from the 3 the caller saw to 4,
        // which is no change by somebody else.
        if (keyed && insert.numRowsAffected() == 0) {
            // Recorded by an earlier send: the order moved then, if it did.
            outcome.alreadyRecorded = true;
            outcome.changedMeanwhile = false;
            return outcome;
        }
        const Result<QSqlQuery*> changing =
            keptQuery(movesOn ? QStringLiteral("UPDATE orders SET stage_id = ?, last_reply_at = ?, stage_reached_at = ?,"
                                               " version = version + 1 WHERE id = ?")
                              : QStringLiteral("UPDATE orders SET last_reply_at = ? WHERE id = ?"));
        if (!changing)
            return Failure{changing.error()};
        QSqlQuery& update = **changing;
        // Only a move to another stage sets stage_reached_at and raises the version; a further
        // reply at the same stage changes last_reply_at alone. The outcome follows the UPDATE by
        // hand, so a stored 4 is returned as 5 without reading the row again. The row has to stay
        // unchanged by others since the first read for that to be true.
        if (movesOn) {
            update.addBindValue(stage);
            update.addBindValue(at);
            update.addBindValue(at);
            outcome.stageId = stageId;
            outcome.version += 1;
        } else {
            update.addBindValue(at);
        }
        update.addBindValue(orderId);
        if (const Result<void> done = run(update); !done)
            return Failure{done.error()};
        return outcome;
    });
}

Result<void> OrdersDatabase::claimOrder(qint64 orderId, const QString& staff, const QDateTime& at)
{
    // Claims exist only in the shared store; for a file this is a success that does nothing. On
    // the shared store there is one row for each order, and a later claim takes it over from
    // whoever had it.
    if (!sharedAddress_)
        return {};
    return changeOne(*this,
                     QStringLiteral("INSERT INTO order_claims (order_id, staff, claimed_at) VALUES (?, ?, ?)"
                                    " ON CONFLICT (order_id) DO UPDATE SET staff = excluded.staff,"
                                    " claimed_at = excluded.claimed_at"),
                     {orderId, staff, storedTime(at)});
}

Result<std::optional<Claim>> OrdersDatabase::claimByOthers(qint64 orderId, const QString& staff,
                                                          const QDateTime& now) const
{
    if (!sharedAddress_ || !isAvailable())
        return std::optional<Claim>();
    QSqlQuery query(connection());
    // The stored times are UTC in one format: they compare as text.
    query.prepare(QStringLiteral("SELECT staff, claimed_at FROM order_claims"
                                 " WHERE order_id = ? AND staff <> ? AND claimed_at >= ?"));
    query.addBindValue(orderId);
    query.addBindValue(staff);
    // The oldest time that still counts lies ClaimMinutes before now, and a claim made exactly
    // then is included. Older claims are passed over but stay in the table until the next claim on
    // the order replaces them.
    query.addBindValue(storedTime(now.addSecs(-ClaimMinutes * 60)));
    if (const Result<void> read = run(query); !read)
        return Failure{read.error()};
    if (!query.next())
        return std::optional<Claim>();
    return std::optional(Claim{query.value(0).toString(), QDateTime::fromString(query.value(1).toString(), Qt::ISODate)});
}

Result<std::vector<ReplyRecord>> OrdersDatabase::replies(qint64 orderId) const
{
    std::vector<ReplyRecord> result;
    if (!isAvailable())
        return result;
    QSqlQuery query(connection());
    // Sorted by id, which is the order in which the replies were recorded, whatever their sent_at
    // says.
    query.prepare(QStringLiteral("SELECT stage_name, sent_at, reply FROM replies WHERE order_id = ? ORDER BY id"));
    query.addBindValue(orderId);
    if (const Result<void> read = run(query); !read)
        return Failure{read.error()};
    while (query.next())
        result.push_back({query.value(0).toString(),
                          QDateTime::fromString(query.value(1).toString(), Qt::ISODate), query.value(2).toString()});
    return result;
}

Result<QMap<QString, QDate>> OrdersDatabase::stageDays(qint64 orderId) const
{
    QMap<QString, QDate> days;
    if (!isAvailable())
        return days;
    QSqlQuery query(connection());
    // The day of a stage is that of its earliest reply, found by comparing the times as text and
    // only then turned into a local day. Replies without a stage have an empty name and are left
    // out.
    query.prepare(QStringLiteral("SELECT stage_name, MIN(sent_at) FROM replies"
                                 " WHERE order_id = ? AND stage_name <> '' GROUP BY stage_name"));
    query.addBindValue(orderId);
    if (const Result<void> read = run(query); !read)
        return Failure{read.error()};
    while (query.next())
        days.insert(query.value(0).toString(), localDayOf(query.value(1).toString()));
    return days;
}

namespace {

const Failure NoSuchOrder{QStringLiteral("注文が見つかりません。")};

} // namespace

// Raising the version makes a reply written against the earlier state count as based on a changed
// order, so it does not move the order on. Cancelling again replaces the time and the reason and
// raises the version once more.
Result<void> OrdersDatabase::cancelOrder(qint64 orderId, const QString& reason, const QDateTime& at)
{
    return inWriteTransaction([&]() -> Result<void> {
        QSqlQuery update(connection());
        update.prepare(QStringLiteral("UPDATE orders SET cancelled_at = ?, cancel_reason = COALESCE(?, ''),"
                                      " version = version + 1 WHERE id = ?"));
        update.addBindValue(storedTime(at));
        update.addBindValue(reason);
        update.addBindValue(orderId);
        if (const Result<void> done = run(update); !done)
            return done;
        if (update.numRowsAffected() != 1)
            return NoSuchOrder;
        return {};
    });
}

// An id that no longer exists is passed over without an error, and an empty list is a success. The
// record of the import stays, and imports() then shows fewer orders remaining than were added.
Result<void> OrdersDatabase::deleteOrders(const std::vector<qint64>& orderIds)
{
    return inWriteTransaction([&]() -> Result<void> {
        // Their replies go with them (ON DELETE CASCADE).
        QSqlQuery remove(connection());
        remove.prepare(QStringLiteral("DELETE FROM orders WHERE id = ?"));
        for (const qint64 id : orderIds) {
            remove.addBindValue(id);
            if (const Result<void> done = run(remove); !done)
                return done;
        }
        return {};
    });
}

Result<std::vector<ImportRecord>> OrdersDatabase::imports() const
{
    std::vector<ImportRecord> result;
    if (!isAvailable())
        return result;
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // The fourth value is how many orders the import added at the time, the fifth how many of them
    // still exist, the sixth how many have a reply. The id range only narrows the search and
    // import_id decides, since other orders could lie in the range. An import without a range
    // counts as 0 orders.
    if (!query.exec(QStringLiteral(
            "SELECT i.id, i.file_name, i.imported_at, i.added,"
            " (SELECT COUNT(*) FROM orders o"
            "  WHERE o.id BETWEEN i.first_order_id AND i.last_order_id AND o.import_id = i.id),"
            " (SELECT COUNT(DISTINCT r.order_id) FROM replies r JOIN orders o ON o.id = r.order_id"
            "  WHERE o.import_id = i.id)"
            " FROM imports i ORDER BY i.id DESC")))
        return Failure{sqlError(query)};
    while (query.next())
        result.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                          QDateTime::fromString(query.value(2).toString(), Qt::ISODate), query.value(3).toLongLong(),
                          query.value(4).toLongLong(), query.value(5).toLongLong()});
    return result;
}

Result<void> OrdersDatabase::undoImport(qint64 importId)
{
    return inWriteTransaction([&]() -> Result<void> {
        const QSqlDatabase db = connection();
        QSqlQuery replied(db);
        // This must come before the deletion and in the same transaction: the replies would vanish
        // together with their orders, and with them the record of what buyers were told. One order
        // with a reply is enough to refuse the whole undo.
        replied.prepare(QStringLiteral("SELECT COUNT(DISTINCT r.order_id) FROM replies r"
                                       " JOIN orders o ON o.id = r.order_id WHERE o.import_id = ?"));
        replied.addBindValue(importId);
        if (const Result<void> read = run(replied); !read)
            return read;
        if (!replied.next())
            return Failure{sqlError(replied)};
        if (const qint64 count = replied.value(0).toLongLong(); count > 0)
            return Failure{QStringLiteral("この取り込みの注文のうち %1 件に返信の記録があるため、取り込みを取り消せません。")
                               .arg(count)};
        replied.finish();
        QSqlQuery orders(db);
        // The orders go before the import's own row. The range is read from that row, and in the
        // file the orders still refer to it, so deleting it first would be refused.
        orders.prepare(QStringLiteral(
            "DELETE FROM orders WHERE id BETWEEN (SELECT first_order_id FROM imports WHERE id = ?)"
            " AND (SELECT last_order_id FROM imports WHERE id = ?) AND import_id = ?"));
        orders.addBindValue(importId);
        orders.addBindValue(importId);
        orders.addBindValue(importId);
        if (const Result<void> done = run(orders); !done)
            return done;
        QSqlQuery record(db);
        record.prepare(QStringLiteral("DELETE FROM imports WHERE id = ?"));
        record.addBindValue(importId);
        if (const Result<void> done = run(record); !done)
            return done;
        // An unknown id gets this far, since it has no replies and no orders to delete, and is
        // noticed only because no import row was removed.
        if (record.numRowsAffected() != 1)
            return Failure{QStringLiteral("その取り込みの記録がありません。")};
        return {};
    });
}

QString OrdersDatabase::orderProgressQuery()
{
    // orderProgress() reads these columns by their position, so a change here needs the same
    // change there.
    return QStringLiteral("SELECT id, identifier, cw01, cw02, stage_id, auction_date, stage_reached_at,"
                          " cancelled_at FROM orders ORDER BY id");
}

Result<std::vector<OrderProgress>> OrdersDatabase::orderProgress() const
{
    std::vector<OrderProgress> result;
    if (!isAvailable())
        return result;
    QSqlQuery query(connection());
    // The whole orders table passes through here, and forward only spares Qt from keeping the rows
    // it has already gone past.
    query.setForwardOnly(true);
    if (!query.exec(orderProgressQuery()))
        return Failure{sqlError(query)};
    while (query.next()) {
        OrderProgress order;
        order.id = query.value(0).toLongLong();
        order.identifier = query.value(1).toString();
        order.bidder = query.value(2).toString();
        order.item = query.value(3).toString();
        if (const QVariant stage = query.value(4); !stage.isNull())
            order.stageId = stage.toLongLong();
        order.auctionDay = QDate::fromString(query.value(5).toString(), Qt::ISODate);
        if (const QVariant reached = query.value(6); !reached.isNull())
            order.stageReachedDay = localDayOf(reached.toString());
        order.cancelled = !query.value(7).isNull();
        result.push_back(std::move(order));
    }
    // next() returns false at the end and on an error alike. Without this question a list cut
    // short by an error would pass for all the orders.
    if (query.lastError().isValid())
        return Failure{sqlError(query)};
    return result;
}

} // namespace larkpost::orders
