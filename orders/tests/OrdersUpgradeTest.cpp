// A file of the first schema version, made by the Larkpost that wrote it
// (four orders from two header sets, a note, replies at two stages and one
// at none, a template bound, a stage added), upgraded in place.
#include "orders/OrdersDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace larkpost;
using namespace larkpost::orders;
using larkpost::testfiles::readBytes;
using larkpost::testfiles::writeBytes;

namespace {

const QString FirstVersionFixture = QStringLiteral(ORDERS_FIXTURES_DIR "/orders-v1.sqlite");

class UpgradedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(FirstVersionFixture, path()));
        QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QString path() const { return dir.filePath(QStringLiteral("orders.sqlite")); }

    QTemporaryDir dir;
};

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

TEST_F(UpgradedFile, KeepsEveryOrderAndReplyAndFillsTheNewColumns)
{
    OrdersDatabase database(path());
    ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    EXPECT_EQ(database.orderCount().value(), 4);

    const StoredOrder first = database.order(1).value().value();
    EXPECT_EQ(first.identifier, u"A-1");
    EXPECT_EQ(first.fields[1], u"山田 太郎");
    EXPECT_EQ(first.fields[3], u"1500");
    EXPECT_EQ(first.fields[7], u"水曜に発送");   // the note, in its field
    EXPECT_EQ(first.headers, QStringList({"注文番号", "落札者名", "商品名", "落札価格", "発送料金", "終了日時"}));
    // The row as far as the mapping kept it.
    EXPECT_EQ(first.rowValues, QStringList({"A-1", "山田 太郎", "青い壺", "1500", "800", ""}));
    EXPECT_TRUE(first.auctionDate.isValid());
    EXPECT_NE(first.importId, 0);
    EXPECT_EQ(first.stageReachedAt, utc(2026, 12, 12, 9, 30));   // its stage is 入金確認
    EXPECT_FALSE(first.cancelledAt);

    const std::vector<ReplyRecord> replies = database.replies(1).value();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].stageName, u"落札お礼");
    EXPECT_EQ(replies[0].reply, u"山田 太郎 様\nご落札ありがとうございます。");
    EXPECT_EQ(replies[1].sentAt, utc(2026, 12, 12, 9, 30));
    EXPECT_EQ(database.replies(2).value().size(), 2u);

    // A reply at no stage leaves the stage reached where it was.
    EXPECT_EQ(database.order(2).value()->stageReachedAt, utc(2026, 12, 12, 3, 15));
    EXPECT_FALSE(database.order(3).value()->stageReachedAt);
    // A list without an order number: the row is what the mapping kept of it.
    EXPECT_EQ(database.order(4).value()->rowValues, QStringList({"高橋", "赤い箸"}));

    const std::vector<Stage> stages = database.stages().value();
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[0].templatePath, u"/home/seller/templates/thanks.txt");
    EXPECT_EQ(stages[1].deadline, (Deadline{5, false, Deadline::From::AuctionDay}));
    EXPECT_EQ(stages[2].deadline, (Deadline{2, true, Deadline::From::PreviousStage}));
    EXPECT_EQ(stages[4].name, u"再送連絡");
    EXPECT_FALSE(stages[4].deadline);

    // The orders of one import: undone together while none has a reply.
    const std::vector<ImportRecord> imports = database.imports().value();
    ASSERT_FALSE(imports.empty());
    qsizetype added = 0;
    for (const ImportRecord& record : imports)
        added += record.added;
    EXPECT_EQ(added, 4);

    const FieldMapping mapping = database.storedMapping(first.headers).value().value();
    EXPECT_EQ(mapping.idHeader, u"注文番号");
    EXPECT_EQ(mapping.noteField, 7);
    EXPECT_TRUE(mapping.dateHeader.isEmpty());
}

TEST_F(UpgradedFile, ACopyOfTheOldFileIsKeptBesideItAndNeverWrittenOver)
{
    const QString backup = OrdersDatabase::upgradeBackupPath(path(), 1);
    EXPECT_EQ(backup, path() + QStringLiteral(".v1-backup"));
    writeBytes(backup, "an earlier copy");
    {
        OrdersDatabase database(path());
        ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
    }
    EXPECT_EQ(readBytes(backup), "an earlier copy");
    const QString second = path() + QStringLiteral(".v1-backup-2");
    ASSERT_TRUE(QFile::exists(second));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        db.setDatabaseName(second);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM orders), (SELECT COUNT(*) FROM replies)")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 4);
        EXPECT_EQ(query.value(1).toInt(), 4);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
}

TEST_F(UpgradedFile, TheCopyHoldsWhatIsStillInTheWriteAheadLog)
{
    // Another program holds the file open with a change not yet folded into it.
    const QString other = QStringLiteral("other program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery change(db);
        ASSERT_TRUE(change.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        ASSERT_TRUE(change.exec(QStringLiteral("UPDATE orders SET note = 'in the log' WHERE id = 3")));
        ASSERT_TRUE(QFile::exists(path() + QStringLiteral("-wal")));

        OrdersDatabase database(path());
        ASSERT_TRUE(database.isAvailable()) << database.problem().toStdString();
        EXPECT_EQ(database.order(3).value()->note, u"in the log");
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        copy.setDatabaseName(path() + QStringLiteral(".v1-backup"));
        ASSERT_TRUE(copy.open());
        QSqlQuery note(copy);
        ASSERT_TRUE(note.exec(QStringLiteral("SELECT note FROM orders WHERE id = 3")) && note.next());
        EXPECT_EQ(note.value(0).toString(), u"in the log");
        note.finish();
        copy.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
}
