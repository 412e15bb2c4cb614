/*
 * Checks how the place of the orders is kept in the [Orders] section: an empty optional stands for
 * this PC, an address for a shared store. The tests work on a ProfileFile in memory, which
 * writeOrdersStore changes and readOrdersStore only reads.
 */
#include "settings/OrdersStoreSettings.h"
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

using namespace larkpost;

namespace {

ProfileFile profile(const char* text)
{
    return ProfileFile(QByteArrayView(text));
}

} // namespace

TEST(OrdersStoreSettingsTest, AFileWithoutTheSectionKeepsTheOrdersOnThisPcAndIsLeftAsItWas)
{
    ProfileFile file = profile("[Window]\r\nState=0\r\n");
    EXPECT_FALSE(readOrdersStore(file));
    const QByteArray before = file.bytes();
    writeOrdersStore(file, std::nullopt);
    EXPECT_EQ(file.bytes(), before);
}

TEST(OrdersStoreSettingsTest, ASharedStoreReadsBackAndChoosingThisPcAgainKeepsNoServer)
{
    ProfileFile file = profile("[Window]\r\nState=0\r\n");
    SharedStoreAddress address;
    address.host = QStringLiteral("db.example");
    address.port = 5433;
    address.database = QStringLiteral("shop");
    address.user = QStringLiteral("hanako");
    address.sslMode = QStringLiteral("verify-full");
    address.staffName = QStringLiteral("花子");
    writeOrdersStore(file, address);
    // Parsing the written bytes anew makes the comparison cover the text itself, not just the
    // state of the object.
    EXPECT_EQ(readOrdersStore(ProfileFile(file.bytes())), address);
    EXPECT_FALSE(file.bytes().toLower().contains("password"));

    writeOrdersStore(file, std::nullopt);
    EXPECT_FALSE(readOrdersStore(file));
    // With the section already there, the choice of this PC is written out instead of being left
    // away.
    EXPECT_EQ(file.readString(u"Orders", u"Store"), QStringLiteral("local"));
}

TEST(OrdersStoreSettingsTest, AServiceNameAloneAndAPortOutOfRangeRead)
{
    const ProfileFile file = profile("[Orders]\r\nStore=Shared\r\nService=shop\r\nPort=99999\r\n");
    const std::optional<SharedStoreAddress> read = readOrdersStore(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->service, QStringLiteral("shop"));
    // 99999 is above 65535, the highest port; it reads as 0 and the rest of the address still
    // counts.
    EXPECT_EQ(read->port, 0);
    EXPECT_TRUE(read->host.isEmpty());
}
