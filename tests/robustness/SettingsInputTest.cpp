// Settings files that no run of the program wrote: garbage, huge numbers of
// saved strings, a "Count" of 2147483647, a value of 10 MB, bytes that are no
// code page 932 characters. Reading gives what it can and defaults for the
// rest; writing at exit keeps whatever it does not own.

#include "platform/Cp932.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"
#include "tests/robustness/ScratchFolder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

using robustness::readBytes;
using robustness::writeBytes;

const QString ProgramPath = QStringLiteral("/opt/larkpost/larkpost");

class SettingsInput : public ::testing::Test {
protected:
    QString iniPath() const { return folder.filePath("larkpost.ini"); }

    SettingsLoadResult load(const QByteArray& bytes)
    {
        writeBytes(iniPath(), bytes);
        return readSettings(readProfileFileOrEmpty(iniPath()), ProgramPath);
    }

    // The exit: the values that were read are written back.
    void saveWhatWasRead(const SettingsLoadResult& read)
    {
        const Result<void> saved = saveSettings(iniPath(), read.values, read.extent);
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    }

    QTemporaryDir folder;
};

TEST_F(SettingsInput, GarbageGivesDefaultsAndIsKeptAtExit)
{
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(4);
    for (char& byte : garbage) {
        byte = char(random.bounded(256));
        if (byte == '[' || byte == '=')
            byte = '?';   // no section or key by chance
    }
    const SettingsLoadResult read = load(garbage);
    EXPECT_TRUE(read.extent.complete());
    SettingsValues defaults;
    defaults.lastOpen = ProgramPath;
    EXPECT_EQ(read.values, defaults);

    saveWhatWasRead(read);
    const QByteArray saved = readBytes(iniPath());
    EXPECT_EQ(readSettings(readProfileFileOrEmpty(iniPath()), ProgramPath).values, defaults);
    // The garbage lines stay in front of the sections that were added.
    EXPECT_EQ(cp932::decode(saved).count(QStringLiteral("[SetText]")), 1);
}

TEST_F(SettingsInput, AHundredThousandSavedStringsReadAndWriteBack)
{
    constexpr int Count = 100'000;
    QByteArray bytes = "[cw02]\r\nCount=" + QByteArray::number(Count) + "\r\n";
    for (int k = 0; k < Count; ++k)
        bytes += QByteArray::number(k) + "=item " + QByteArray::number(k) + "\r\n";

    const SettingsLoadResult read = load(bytes);
    const QStringList& strings = read.values.fieldOptions.savedStrings[2];
    ASSERT_EQ(strings.size(), Count);
    EXPECT_EQ(strings.back(), QStringLiteral("item 99999"));

    saveWhatWasRead(read);
    EXPECT_EQ(readSettings(readProfileFileOrEmpty(iniPath()), ProgramPath).values, read.values);
}

TEST_F(SettingsInput, AHugeCountMakesUpABoundedNumberOfEmptyStrings)
{
    for (const QByteArray count : {"2147483647", "0x7FFFFFFF", "$7FFFFFFF"}) {
        const SettingsLoadResult read = load("[cw01]\r\nCount=" + count + "\r\n0=first\r\n");
        const QStringList& strings = read.values.fieldOptions.savedStrings[1];
        ASSERT_EQ(strings.size(), 1 + MaxMissingSavedStrings) << count.constData();
        EXPECT_EQ(strings.front(), QStringLiteral("first"));
        EXPECT_TRUE(strings.back().isEmpty());
    }
    // Counts that do not convert, or are out of range, give none.
    for (const QByteArray count : {"-5", "99999999999", "lots", "0x"}) {
        const SettingsLoadResult read = load("[cw01]\r\nCount=" + count + "\r\n0=first\r\n");
        EXPECT_TRUE(read.values.fieldOptions.savedStrings[1].isEmpty()) << count.constData();
    }
}

TEST_F(SettingsInput, ATenMegabyteValueIsReadInPartAndKeptWhereTheProgramDoesNotWrite)
{
    const QByteArray huge(10 * 1024 * 1024, 'v');
    const QByteArray other = "[Other]\r\nNote=" + huge + "\r\n";
    const SettingsLoadResult read = load("[SetText]\r\nLabel6=" + huge + "\r\n" + other);
    EXPECT_EQ(read.values.fieldOptions.titles[6], QString(ProfileFile::MaxValueBytes, u'v'));

    saveWhatWasRead(read);
    const QByteArray saved = readBytes(iniPath());
    EXPECT_TRUE(saved.contains(other));
    EXPECT_TRUE(saved.contains("Label6=" + QByteArray(ProfileFile::MaxValueBytes, 'v') + "\r\n"));
}

TEST_F(SettingsInput, InvalidCodePageBytesInValuesComeBackUnchanged)
{
    // A title and a saved string holding bytes that are no characters, and a
    // key of another program holding more of them.
    const QByteArray title = "\x97\x8E\x80\xFF\x81";
    const QByteArray saved = "\xA0\xFD\x85\x40x";
    const QByteArray foreign = "[Other]\r\nKey=\x81\x20\xFE\r\n";
    const SettingsLoadResult read =
        load("[SetText]\r\nLabel1=" + title + "\r\n[cw01]\r\nCount=1\r\n0=" + saved + "\r\n" + foreign);
    EXPECT_EQ(read.values.fieldOptions.titles[1], cp932::decode(title));
    ASSERT_EQ(read.values.fieldOptions.savedStrings[1].size(), 1);

    saveWhatWasRead(read);
    const QByteArray written = readBytes(iniPath());
    EXPECT_TRUE(written.contains("Label1=" + title + "\r\n"));
    EXPECT_TRUE(written.contains("0=" + saved + "\r\n"));
    EXPECT_TRUE(written.contains(foreign));
    EXPECT_EQ(readSettings(readProfileFileOrEmpty(iniPath()), ProgramPath).values, read.values);
}

TEST_F(SettingsInput, AColourThatDoesNotConvertStopsReadingAndProtectsTheRest)
{
    const QByteArray bytes = "[SetColor]\r\ncw01=clRed\r\ncw02=not a colour\r\ncw03=$00000000\r\n"
                             "[SetText]\r\nLabel1=mine\r\n[cw01]\r\nCount=1\r\n0=kept\r\n";
    const SettingsLoadResult read = load(bytes);
    EXPECT_FALSE(read.extent.complete());
    EXPECT_FALSE(read.error.isEmpty());

    saveWhatWasRead(read);
    const QByteArray written = readBytes(iniPath());
    for (const QByteArray kept : {"cw02=not a colour", "cw03=$00000000", "Label1=mine", "0=kept"})
        EXPECT_TRUE(written.contains(kept)) << kept.constData();
}

} // namespace
} // namespace larkpost
