/*
 * Checks how the date format and the days off are read from the [Date] section, and that saving
 * the general settings leaves that section alone. Each test writes a small file in code page 932
 * into a temporary folder of its own and hands the profile parsed from it to readDateSettings,
 * which returns the settings and an error text side by side. Because of that pairing, a bad entry
 * can be reported while the good ones are still used.
 */
#include "platform/Cp932.h"
#include "settings/DateSettingsFile.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace larkpost;
using namespace larkpost::testfiles;

namespace {

class DateSettingsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("larkpost.ini"); }
    // encode() gives an optional that is dereferenced unchecked, so the text must fit code page
    // 932.
    void put(const char* text) const { writeBytes(path(), *cp932::encode(QString::fromUtf8(text))); }

    QTemporaryDir dir;
};

QDate day(const char* text)
{
    // A text that is no ISO date gives a null QDate without failing here.
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

TEST_F(DateSettingsTest, AFileWithoutTheSectionGivesTheDefaults)
{
    put("[Window]\r\nState=0\r\n");
    const DateSettingsLoadResult loaded = readDateSettings(readProfileFileOrEmpty(path()));
    EXPECT_EQ(loaded.settings, DateSettings());
    EXPECT_EQ(loaded.settings.format, QStringLiteral("M月d日(ddd)"));
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(readDateSettings(readProfileFileOrEmpty(dir.filePath("missing.ini"))).settings, DateSettings());
}

TEST_F(DateSettingsTest, FormatAndDaysOffAreRead)
{
    put("[Window]\r\nState=0\r\n[Date]\r\nFormat=yyyy年M月d日(ddd)\r\n"
        "DaysOff= 2026-12-29,2026-12-30 ,, 2027-01-04\r\n");
    const DateSettingsLoadResult loaded = readDateSettings(readProfileFileOrEmpty(path()));
    EXPECT_EQ(loaded.settings.format, QStringLiteral("yyyy年M月d日(ddd)"));
    // The blanks around the dates and the empty piece between the two commas vanish without an
    // error.
    EXPECT_EQ(loaded.settings.daysOff, (QList<QDate>{day("2026-12-29"), day("2026-12-30"), day("2027-01-04")}));
    EXPECT_TRUE(loaded.error.isEmpty());
}

TEST_F(DateSettingsTest, AnEmptyFormatIsTheDefault)
{
    put("[Date]\r\nFormat=\r\n");
    EXPECT_EQ(readDateSettings(readProfileFileOrEmpty(path())).settings.format, DateSettings::defaultDateFormat());
}

TEST_F(DateSettingsTest, ADayOffThatDoesNotReadIsNamedAndTheOthersAreKept)
{
    put("[Date]\r\nDaysOff=2026-02-30,2026-12-29,12/30,2026-1-5\r\n");
    const DateSettingsLoadResult loaded = readDateSettings(readProfileFileOrEmpty(path()));
    // Of the four pieces one is left: February has no 30th, and the last two are not in the form
    // yyyy-MM-dd.
    EXPECT_EQ(loaded.settings.daysOff, QList<QDate>{day("2026-12-29")});
    EXPECT_NE(loaded.error.indexOf(QStringLiteral("'2026-02-30'")), -1) << loaded.error.toStdString();
}

TEST_F(DateSettingsTest, SavingTheSettingsKeepsTheSectionAsWritten)
{
    const QByteArray section = *cp932::encode(QStringLiteral("[Date]\r\nFormat=M月d日\r\nDaysOff=2026-12-29\r\n"));
    writeBytes(path(), section);
    ASSERT_TRUE(saveSettings(path(), readSettings(readProfileFileOrEmpty(path()), QString()).values).ok());
    const QByteArray saved = readBytes(path());
    // The section opens the file, so whatever the save adds has to come behind it, and these first
    // bytes must stay identical.
    EXPECT_TRUE(saved.startsWith(section)) << saved.toStdString();
    EXPECT_EQ(readDateSettings(readProfileFileOrEmpty(path())).settings.format, QStringLiteral("M月d日"));
}
