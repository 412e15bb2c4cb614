#include "platform/Cp932.h"
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QTemporaryDir>

using namespace larkpost;

namespace {

// A hand-edited file with what such files hold: comments, blank lines, blanks
// around names and values, quotes, duplicates and lines that are no keys.
const char* const HandEdited =
    "; settings of Larkpost\r\n"
    "lead=before any section\r\n"
    "[ Window ]\r\n"
    "  Top = 12  \r\n"
    "Left=\"  quoted  \"\r\n"
    "Width='7'\r\n"
    "Height=\"unbalanced\r\n"
    "State\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "\r\n"
    "[SetText]\r\n"
    "LABEL1=\t落札者名　\r\n"
    "Empty=\r\n"
    "[window]\r\n"
    "Extra=in a second section of the same name\r\n";

ProfileFile fromText(const QString& text)
{
    return ProfileFile(*cp932::encode(text));
}

// The file on disk: missing, unreadable, created.
class ProfileFileOnDiskTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("larkpost.ini"); }

    QByteArray bytes() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

} // namespace

TEST(ProfileFileTest, ReadsWhatWindowsReads)
{
    const ProfileFile file = fromText(QString::fromUtf8(HandEdited));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"window", "TOP", "12"},                 // names without case and blanks
        {"Window", "Left", "  quoted  "},        // one pair of quotes goes, the blanks inside stay
        {"Window", "Width", "7"},
        {"Window", "Height", "\"unbalanced"},
        {"Window", "State", "default"},          // a line without "=" is no key
        {"Window", "Dup", "first"},
        {"Window", "Extra", "default"},          // only the first section of a name counts
        {"Window", "lead", "default"},
        {"", "lead", "default"},
        {"SetText", "Label1", "落札者名　"},       // tabs go, an ideographic space stays
        {"SetText", "Empty", ""},
        {"Missing", "Top", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(file.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), u"default"_qs),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(file.readInteger(u"Window", u"Width", -1), 7);
    EXPECT_EQ(file.readInteger(u"Window", u"Left", -1), -1);
    EXPECT_EQ(file.keyNames(u"WINDOW"), QList<QStringView>({u"Top", u"Left", u"Width", u"Height",
                                                            u"Dup", u"Dup"}));
}

// Names match without case in any script (full-width letters here), and with
// blanks around them, when read and when written.
TEST(ProfileFileTest, NamesMatchWithoutCaseOrBlanksInAnyScript)
{
    ProfileFile file = fromText(u"[ＳＥＣ]\r\nＫＥＹ=全角\r\n[Window]\r\nTop=1\r\n"_qs);
    EXPECT_EQ(file.readString(u"ｓｅｃ", u"ｋｅｙ"), u"全角");
    EXPECT_EQ(file.readString(u" window\t", u" TOP "), u"1");
    file.writeString(u"ｓｅｃ", u"ｋｅｙ", u"new");
    file.writeString(u"\tWINDOW ", u"top ", u"2");
    EXPECT_EQ(file.bytes(), *cp932::encode(u"[ＳＥＣ]\r\nＫＥＹ=new\r\n[Window]\r\nTop=2\r\n"_qs));
}

// A value written over an existing one keeps to its line as a new one does.
TEST(ProfileFileTest, AReplacedValueWritesItsLineBreaksAsBlanks)
{
    ProfileFile file = fromText(u"[A]\r\n x = old\r\n[B]\r\n"_qs);
    file.writeString(u"A", u"X", u"one\r\n[B]\ntwo");
    EXPECT_EQ(file.bytes(), "[A]\r\n x =one  [B] two\r\n[B]\r\n");
}

TEST(ProfileFileTest, WritingChangesOnlyWhatIsWritten)
{
    ProfileFile file = fromText(QString::fromUtf8(HandEdited));
    file.writeInteger(u"WINDOW", u"top", 5);                 // in its line, spelling kept
    file.writeString(u"Window", u"Dup", u"changed");         // the first of the duplicates
    file.writeString(u"Window", u"Right", u"30");            // after the last line of the section
    file.writeString(u"SetText", u"Label2", u"商品名");
    file.writeString(u"Dir", u"LastOpen", u"/t/a.txt");      // a new section at the end
    file.writeString(u"Dir", u"Next", u"line\r\n[Window]");  // a line break cannot start a line

    EXPECT_EQ(file.bytes(), *cp932::encode(QString::fromUtf8(
                           "; settings of Larkpost\r\n"
                           "lead=before any section\r\n"
                           "[ Window ]\r\n"
                           "  Top =5\r\n"
                           "Left=\"  quoted  \"\r\n"
                           "Width='7'\r\n"
                           "Height=\"unbalanced\r\n"
                           "State\r\n"
                           "Dup=changed\r\n"
                           "Dup=second\r\n"
                           "Right=30\r\n"
                           "\r\n"
                           "[SetText]\r\n"
                           "LABEL1=\t落札者名　\r\n"
                           "Empty=\r\n"
                           "Label2=商品名\r\n"
                           "[window]\r\n"
                           "Extra=in a second section of the same name\r\n"
                           "[Dir]\r\n"
                           "LastOpen=/t/a.txt\r\n"
                           "Next=line  [Window]\r\n")));
}

// Lines and names look into the text the profile was read from and into the
// lines it wrote: a copy reads and writes as the original did, after the
// original is gone.
TEST(ProfileFileTest, ACopyOutlivesTheOriginal)
{
    auto original = std::make_unique<ProfileFile>(fromText(u"[A]\r\nx=1\r\n[ｂ]\r\nＹ=2\r\n"_qs));
    original->writeString(u"C", u"z", u"3");
    ProfileFile copy = *original;
    original->writeString(u"A", u"x", u"changed in the original");
    original.reset();

    EXPECT_EQ(copy.readString(u"a", u"X"), u"1");
    EXPECT_EQ(copy.readString(u"Ｂ", u"ｙ"), u"2");
    EXPECT_EQ(copy.readString(u"c", u"Z"), u"3");
    copy.writeString(u"A", u"x", u"4");
    copy.writeString(u"C", u"w", u"5");
    EXPECT_EQ(copy.bytes(), *cp932::encode(u"[A]\r\nx=4\r\n[ｂ]\r\nＹ=2\r\n[C]\r\nz=3\r\nw=5\r\n"_qs));
}

TEST(ProfileFileTest, NewSectionAfterALastLineWithoutLineBreak)
{
    ProfileFile file(QByteArrayView("[A]\nx=1"));
    file.writeString(u"B", u"y", u"2");
    file.writeString(u"A", u"z", u"3");
    EXPECT_EQ(file.bytes(), "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileOnDiskTest, MissingFileIsCreated)
{
    Result<ProfileFile> file = readProfileFile(path());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->readString(u"A", u"x", u"d"_qs), u"d");
    file->writeString(u"A", u"x", u"1");
    ASSERT_TRUE(writeProfileFile(path(), *file).ok());
    EXPECT_EQ(bytes(), "[A]\r\nx=1\r\n");
}

TEST(ProfileFileTest, ValuesAreReadUpTo2047Bytes)
{
    const QString ascii(3000, u'a');
    const QString japanese(3000, u'字');
    const ProfileFile file = fromText(QStringLiteral("[A]\r\nascii=") + ascii + QStringLiteral("\r\njapanese=")
                                      + japanese + QStringLiteral("\r\nmixed=a") + japanese
                                      + QStringLiteral("\r\n"));
    EXPECT_EQ(file.readString(u"A", u"ascii", {}), ascii.left(2047));
    EXPECT_EQ(file.readString(u"A", u"japanese", {}), japanese.left(1023));
    EXPECT_EQ(file.readString(u"A", u"mixed", {}), QLatin1Char('a') + japanese.left(1023));
}

TEST(ProfileFileTest, TenMegabyteValueReadsItsStart)
{
    QByteArray big = "[A]\r\nbig=";
    big += QByteArray(10 * 1024 * 1024, 'v');
    big += "\r\nafter=1\r\n";
    const ProfileFile file(big);
    EXPECT_EQ(file.readString(u"A", u"big", {}), QString(2047, u'v'));
    EXPECT_EQ(file.readInteger(u"A", u"after", 0), 1);
}

TEST(ProfileFileTest, EncodingIsKeptUnlessAValueDoesNotFit)
{
    // Code page 932 stays code page 932, undecodable bytes included.
    const QByteArray cp932File = "[A]\r\nodd=\x81\x20\xFF\r\n";
    QByteArray saved;
    {
        ProfileFile file(cp932File);
        file.writeString(u"A", u"x", u"日本");
        saved = file.bytes();
    }
    EXPECT_EQ(saved, cp932File + *cp932::encode(u"x=日本\r\n"));

    // A value code page 932 cannot hold turns the whole file into UTF-8.
    const QString emoji = QString::fromUtf8("😀 €");
    {
        ProfileFile file(saved);
        file.writeString(u"A", u"y", emoji);
        saved = file.bytes();
    }
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF[A]\r\n"));
    {
        ProfileFile file(saved);
        EXPECT_EQ(file.readString(u"A", u"y", {}), emoji);
        EXPECT_EQ(file.readString(u"A", u"x", {}), u"日本");
        file.writeString(u"A", u"y", u"plain");   // and UTF-8 it stays
        saved = file.bytes();
    }
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF"));
    // Only a byte order mark makes a settings file UTF-8.
    EXPECT_EQ(ProfileFile(QByteArrayView("[A]\r\nx=\xC3\xA9\r\n")).readString(u"A", u"x", {}), u"ﾃｩ");
}

TEST_F(ProfileFileOnDiskTest, FileThatCannotBeReadFails)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("larkpost.ini"));   // a folder where the file should be
    const Result<ProfileFile> file = readProfileFile(path());
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.error().isEmpty());
    EXPECT_EQ(readProfileFileOrEmpty(path()).readString(u"A", u"x", u"d"_qs), u"d");
}
