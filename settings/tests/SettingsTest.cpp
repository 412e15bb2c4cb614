/*
 * Checks loading and saving of the whole settings file: window, colours, titles, last folder,
 * saved strings and comma flags. A test puts a file into its temporary folder, loads it, changes
 * the values and saves them over the same file, then compares either the values loaded again or
 * the exact text. Saving merges into the file on disk, so foreign keys and old lines must survive.
 * A reading that stopped early also returns an extent, which the save needs in order to leave the
 * unread keys alone.
 */
#include "platform/Cp932.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace larkpost;

namespace {

// Stands in for the last opened file when the settings hold none; no file has to exist there.
const QString ProgramPath = QStringLiteral("/opt/larkpost/larkpost");

class SettingsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("larkpost.ini"); }

    // Opening with WriteOnly empties the file, so a second call in one test replaces the first
    // text. A failing ASSERT leaves only this helper, not the test that called it.
    void putText(const QString& text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*cp932::encode(text));
    }

    QByteArray bytes() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString text() const { return cp932::decode(bytes()); }

    // Reads from disk on every call, so a load after a save shows what was really written. A
    // missing file counts as an empty one.
    SettingsLoadResult load() const { return readSettings(readProfileFileOrEmpty(path()), ProgramPath); }

    // The default extent stands for a complete reading and writes all values. After a reading that
    // stopped, pass loaded.extent, or defaults would replace stored values.
    void save(const SettingsValues& values, const ReadExtent& extent = {}) const
    {
        const Result<void> saved = saveSettings(path(), values, extent);
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    }

    QTemporaryDir dir;
};

QByteArray goldenFile(const char* name)
{
    // The folder is a macro that must be a string literal, as it is joined with "/" at compile
    // time.
    QFile file(QStringLiteral(LARKPOST_SETTINGS_TEST_DATA "/") + QLatin1String(name));
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

TEST_F(SettingsTest, FirstRunGivesTheDefaults)
{
    const SettingsLoadResult loaded = load();
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_TRUE(loaded.extent.complete());

    SettingsValues expected;
    expected.lastOpen = ProgramPath;
    // Apart from lastOpen, reading nothing must equal default-constructed values.
    EXPECT_EQ(loaded.values, expected);
    EXPECT_EQ(loaded.values.placement, (WindowPlacement{0, 0, 760, 468}));
    EXPECT_EQ(loaded.values.highlightColours[1], 0x000004FFu);
    EXPECT_EQ(loaded.values.fieldOptions.titles[3], u"落札価格");
    EXPECT_EQ(loaded.values.fieldOptions.commaFlags[6], 1);
}

TEST_F(SettingsTest, FirstWriteMatchesTheGoldenFile)
{
    save(load().values);
    EXPECT_EQ(bytes(), goldenFile("first-write.ini"));
}

TEST_F(SettingsTest, FirstWriteOfAMaximisedWindowStartsWithTheColours)
{
    SettingsValues values = load().values;
    values.windowState = WindowStateMaximised;
    save(values);
    const QString written = text();
    // New sections are added at the end in the order of their first key. A maximised window writes
    // no placement, so [Window] appears only with State, behind the colours.
    EXPECT_TRUE(written.startsWith(u"[SetColor]\r\nDef=$00000001\r\n")) << written.left(60).toStdString();
    EXPECT_TRUE(written.contains(u"cw10=$00930036\r\n[Window]\r\nState=2\r\n[SetText]\r\n"));
}

TEST_F(SettingsTest, EveryValueComesBack)
{
    SettingsValues values;
    // The order is top, left, width, height; negative positions must survive too.
    values.placement = {-20, 1930, 800, 500};
    values.defaultTextColour = 0x80000008;   // clWindowText
    values.highlightColours[1] = 0x000000FF;
    values.highlightColours[2] = 0x00123456;
    values.highlightColours[10] = 0x1FFFFFFF;
    values.fieldOptions.titles[1] = QStringLiteral("お名前 ①");
    values.fieldOptions.titles[10] = QString();
    values.lastOpen = QStringLiteral("/home/u/テンプレート/お礼.txt");
    // The empty string in the middle must keep its place, or the third one would move up.
    values.fieldOptions.savedStrings[1] = {u"山田 太郎"_qs, QString(), u"ｶﾀｶﾅ～"_qs};
    values.fieldOptions.savedStrings[10] = {u"last"_qs};
    values.fieldOptions.commaFlags[7] = 0;
    values.fieldOptions.commaFlags[10] = 3;
    save(values);
    EXPECT_EQ(load().values, values);

    // Again over the file just written, with fewer saved strings.
    values.fieldOptions.savedStrings[1] = {u"one"_qs};
    save(values);
    // Count alone ends the list: it is 1 now, so the leftover keys 1 and 2 must not come back.
    EXPECT_EQ(load().values, values);
    EXPECT_TRUE(text().contains(u"[cw01]\r\nCount=1\r\n0=one\r\n1=\r\n2=ｶﾀｶﾅ～\r\n"));   // old keys stay
}

TEST_F(SettingsTest, HandEditedFileReadsAndIsWrittenBack)
{
    putText(QStringLiteral("[window]\r\nSTATE=0\r\ntop=\"15\"\r\nLeft= 25 \r\nWidth=0x300\r\nHeight=high\r\n"
                           "[SetColor]\r\ncw03=255\r\ncw04=CLLIME\r\ncw05=$80000005\r\n"
                           "[settext]\r\nlabel1=  \"  spaced  \"  \r\nLabel2=\t品名 \r\n"
                           "[cw02]\r\nCount=3\r\n0=a\r\n2=c\r\nNote=kept\r\n"
                           "[cw03]\r\nCount=-1\r\n0=never\r\n"
                           "[Currency]\r\nCheck7=3\r\nCheck8=x\r\n"
                           "[Mine]\r\nKey=value\r\n"));
    const SettingsLoadResult loaded = load();
    ASSERT_TRUE(loaded.error.isEmpty());
    const SettingsValues& values = loaded.values;
    // 0x300 is 768; "high" is no integer, so the height falls back to 468 without an error.
    EXPECT_EQ(values.placement, (WindowPlacement{15, 25, 0x300, 468}));
    EXPECT_EQ(values.highlightColours[3], 0x000000FFu);
    EXPECT_EQ(values.highlightColours[4], 0x0000FF00u);
    EXPECT_EQ(values.highlightColours[5], 0x80000005u);
    EXPECT_EQ(values.fieldOptions.titles[1], u"  spaced  ");
    EXPECT_EQ(values.fieldOptions.titles[2], u"品名");
    // Key 1 is missing but lies within Count=3, so it becomes an empty string between the two
    // others.
    EXPECT_EQ(values.fieldOptions.savedStrings[2], QStringList({u"a"_qs, QString(), u"c"_qs}));
    // A negative Count means no strings, even though key 0 is there.
    EXPECT_TRUE(values.fieldOptions.savedStrings[3].isEmpty());
    EXPECT_EQ(values.fieldOptions.commaFlags[7], 3);   // kept as it is: only 1 switches the commas on
    EXPECT_EQ(values.fieldOptions.commaFlags[8], 1);

    save(values);
    const QString written = text();
    // Existing keys are rewritten in their own lines, with names where the colours have one (255
    // becomes clRed). Def had no line and goes behind the last key of the section.
    EXPECT_TRUE(written.contains(u"[SetColor]\r\ncw03=clRed\r\ncw04=clLime\r\ncw05=clWindow\r\nDef="));
    EXPECT_TRUE(written.contains(u"Height=468\r\n"));
    // The filled-in key 1 is added after the section's last line, not in numerical order; reading
    // goes by name, so the order does not matter.
    EXPECT_TRUE(written.contains(u"[cw02]\r\nCount=3\r\n0=a\r\n2=c\r\nNote=kept\r\n1=\r\n"));
    EXPECT_TRUE(written.contains(u"Check7=3\r\nCheck8=1\r\n"));
    EXPECT_TRUE(written.contains(u"[Mine]\r\nKey=value\r\n"));
    EXPECT_TRUE(written.contains(u"label1=  spaced  \r\n"));
}

TEST_F(SettingsTest, PlacementIsReadAndWrittenOnlyForANormalWindow)
{
    putText(QStringLiteral("[Window]\r\nTop=5\r\nLeft=6\r\nWidth=700\r\nHeight=400\r\nState=2\r\n"));
    SettingsValues values = load().values;
    EXPECT_EQ(values.windowState, WindowStateMaximised);
    EXPECT_EQ(values.placement, WindowPlacement{});

    values.placement = {1, 2, 3, 4};   // the window's bounds while maximised
    save(values);
    // The stored placement of the normal window stays, not the bounds it has while maximised.
    EXPECT_TRUE(text().startsWith(u"[Window]\r\nTop=5\r\nLeft=6\r\nWidth=700\r\nHeight=400\r\nState=2\r\n"));

    values.windowState = WindowStateMinimised;
    save(values);
    // A minimised window, unlike a maximised one, does write its bounds.
    EXPECT_TRUE(text().startsWith(u"[Window]\r\nTop=1\r\nLeft=2\r\nWidth=3\r\nHeight=4\r\nState=1\r\n"));
    EXPECT_EQ(load().values.placement, WindowPlacement{});   // not read for a minimised window
}

TEST_F(SettingsTest, ColourThatDoesNotConvertStopsTheReading)
{
    const QString stored = QStringLiteral(
        "[Window]\r\nState=0\r\n"
        "[SetColor]\r\nDef=clRed\r\ncw01=$00000002\r\ncw02=abc\r\ncw03=$00000003\r\n"
        "[SetText]\r\nLabel1=stored title\r\n"
        "[Dir]\r\nLastOpen=/stored/a.txt\r\n"
        "[cw01]\r\nCount=1\r\n0=stored string\r\n"
        "[Currency]\r\nCheck6=0\r\n");
    putText(stored);
    const SettingsLoadResult loaded = load();
    EXPECT_EQ(loaded.error, u"'abc' is not a valid integer value");
    EXPECT_FALSE(loaded.extent.complete());
    // Def and cw01 count as the two colours read; cw02 stopped the reading.
    EXPECT_EQ(loaded.extent.coloursRead, 2);

    SettingsValues builtIn;
    builtIn.lastOpen = ProgramPath;
    builtIn.defaultTextColour = 0x000000FF;
    builtIn.highlightColours[1] = 0x00000002;
    // Everything behind cw02 keeps its built-in value, even cw03 and the title, which would have
    // converted.
    EXPECT_EQ(loaded.values, builtIn);

    // At exit the keys that were never read keep their stored values.
    SettingsValues atExit = loaded.values;
    atExit.placement.top = 9;
    atExit.defaultTextColour = 0x00000004;
    atExit.highlightColours[6] = 0x00000006;
    atExit.fieldOptions.titles[1] = QStringLiteral("changed");
    save(atExit, loaded.extent);
    // The placement and Def were read before the stop, so their changes are written. The changes
    // to cw06 and Label1 are dropped, and the text that did not convert stays as it was.
    EXPECT_EQ(text(), QStringLiteral(
        "[Window]\r\nState=0\r\nTop=9\r\nLeft=0\r\nWidth=760\r\nHeight=468\r\n"
        "[SetColor]\r\nDef=$00000004\r\ncw01=$00000002\r\ncw02=abc\r\ncw03=$00000003\r\n"
        "[SetText]\r\nLabel1=stored title\r\n"
        "[Dir]\r\nLastOpen=/stored/a.txt\r\n"
        "[cw01]\r\nCount=1\r\n0=stored string\r\n"
        "[Currency]\r\nCheck6=0\r\n"));
}

TEST_F(SettingsTest, AbsurdCountsDoNotHang)
{
    // A huge Count with no keys makes up a bounded number of empty strings.
    putText(QStringLiteral("[cw01]\r\nCount=2147483647\r\n[cw02]\r\nCount=2147483647\r\n1=one\r\n"));
    SettingsLoadResult loaded = load();
    EXPECT_EQ(loaded.values.fieldOptions.savedStrings[1].size(), MaxMissingSavedStrings);
    // Key 0 is made up, key 1 is found, and the count of missing keys starts again behind it: 2
    // plus the maximum.
    EXPECT_EQ(loaded.values.fieldOptions.savedStrings[2].size(), 2 + MaxMissingSavedStrings);
    EXPECT_EQ(loaded.values.fieldOptions.savedStrings[2][1], u"one");

    // A key far beyond the others is not read: it would make up some billion
    // empty strings before it. A run of exactly the most missing keys is read over.
    putText(QStringLiteral("[cw01]\r\nCount=2147483647\r\n0=first\r\n2147483646=far\r\n"
                           "[cw02]\r\nCount=5000\r\n0=a\r\n1001=b\r\n2003=c\r\n"));
    loaded = load();
    EXPECT_EQ(loaded.values.fieldOptions.savedStrings[1].size(), 1 + MaxMissingSavedStrings);
    EXPECT_EQ(loaded.values.fieldOptions.savedStrings[1].front(), u"first");
    const QStringList& gaps = loaded.values.fieldOptions.savedStrings[2];
    // The maximum is 1000: keys 1 to 1000 are missing and are read over to reach b at 1001. Behind
    // it 1002 to 2002 are missing, one too many, so c at 2003 is not reached.
    ASSERT_EQ(gaps.size(), 1002 + MaxMissingSavedStrings);
    EXPECT_EQ(gaps[1001], u"b");
    EXPECT_FALSE(gaps.contains(u"c"_qs));

    // 100,000 saved strings are all read, then written back.
    QString many = QStringLiteral("[cw03]\r\nCount=2147483647\r\n");
    for (int k = 0; k < 100000; ++k)
        many += QStringLiteral("%1=s%1\r\n").arg(k);
    putText(many);
    loaded = load();
    const QStringList& strings = loaded.values.fieldOptions.savedStrings[3];
    // Count reaches far beyond the last key, so the usual run of made-up empty strings follows the
    // real ones.
    ASSERT_EQ(strings.size(), 100000 + MaxMissingSavedStrings);
    EXPECT_EQ(strings[99999], u"s99999");
    EXPECT_EQ(strings[100000], QString());
    // Without this cut the made-up strings would be saved as real ones. Now Count is written as
    // 100000 and the next load adds nothing.
    loaded.values.fieldOptions.savedStrings[3] = strings.mid(0, 100000);
    save(loaded.values);
    EXPECT_EQ(load().values.fieldOptions.savedStrings[3], strings.mid(0, 100000));
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNotSavedOver)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("larkpost.ini"));   // a folder where the file should be
    // Loading treats an unreadable file as empty, but a save must not: it would write a file
    // holding nothing of what was stored.
    const Result<void> saved = saveSettings(path(), SettingsValues{});
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(path())) << saved.error().toStdString();
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(SettingsTest, FailedWriteNamesTheSettingsFile)
{
    putText(QStringLiteral("[A]\r\nx=1\r\n"));
    // Root writes through permission bits; a folder below a regular file
    // cannot be made by anyone.
    const QString impossible = path() + QStringLiteral("/larkpost.ini");
    const Result<void> saved = saveSettings(impossible, SettingsValues{});
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(impossible)) << saved.error().toStdString();
    // The regular file that blocks the path must come through the failed save unchanged.
    EXPECT_EQ(text(), u"[A]\r\nx=1\r\n");
}
