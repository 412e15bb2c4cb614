/*
 * Pins how file bytes become internal text and go back: encoding detection, line breaks, and the
 * write that replaces a file. The conversions are tested on bytes and strings alone, while the
 * fixture tests run readTextFile and writeTextFile on real files in a temporary folder. A read
 * reports the encoding it found, and handing that to the write keeps the file's form, unless the
 * text forces UTF-8 with BOM.
 */
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace larkpost;

namespace {

const QString Japanese = QStringLiteral("落札者名 ①～ｱ");

QByteArray cp932Of(const QString& text)
{
    // The optional is dereferenced unchecked, so the text must be one that code page 932 can hold.
    return *cp932::encode(text);
}

using testfiles::readBytes;
using testfiles::writeBytes;

// Each test gets its own folder, which is removed with the fixture, so fixed file names cannot
// collide between tests.
class TextFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST(TextFileEncoding, IsDetectedFromTheBytes)
{
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        const char* what;
        QByteArray bytes;
        // When false, bytes without a BOM count as code page 932 even if they are valid UTF-8: C3
        // A9 would be "é" but is expected as two half-width katakana.
        bool acceptUtf8WithoutBom;
        TextEncoding encoding;
        QString text;
    };
    // ASCII and empty input fit both encodings and are expected as Cp932, so plain UTF-8 is
    // reported only when non-ASCII characters show it.
    const Case cases[] = {
        {"UTF-8 with BOM", bom + Japanese.toUtf8(), true, TextEncoding::Utf8WithBom, Japanese},
        {"UTF-8 holding non-ASCII", Japanese.toUtf8(), true, TextEncoding::Utf8, Japanese},
        {"UTF-8 not accepted", "\xC3\xA9", false, TextEncoding::Cp932, QStringLiteral("ﾃｩ")},
        {"code page 932", cp932Of(Japanese), true, TextEncoding::Cp932, Japanese},
        {"ASCII", "abc", true, TextEncoding::Cp932, QStringLiteral("abc")},
        {"empty", "", true, TextEncoding::Cp932, QString()},
        {"second BOM is text", bom + bom + "a", true, TextEncoding::Utf8WithBom, QStringLiteral("\uFEFFa")},
        // UTF-8 cut short at the end is not UTF-8.
        {"incomplete UTF-8", QByteArray("\xE6\x97"), true, TextEncoding::Cp932,
         cp932::decode(QByteArray("\xE6\x97"))},
        // A BOM followed by bytes that are not UTF-8 would lose them as U+FFFD.
        {"BOM then invalid UTF-8", bom + "\xFF", true, TextEncoding::Cp932, cp932::decode(bom + "\xFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = decodeFileBytes(c.bytes, c.acceptUtf8WithoutBom);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, c.text);
    }
}

TEST(TextFileLineBreaks, EveryKindEndsALine)
{
    // The run after "d" is CR, CR LF, LF: three breaks, because a CR joins only with an LF
    // directly behind it.
    EXPECT_EQ(toInternalLineBreaks(u"a\r\nb\rc\nd\r\r\n\n"), u"a\nb\nc\nd\n\n\n");
    // The Unicode line and paragraph separators are breaks as well; the no-break space must
    // survive as text.
    EXPECT_EQ(toInternalLineBreaks(u"a\u2028b\u2029c\u00A0"), u"a\nb\nc\u00A0");

    const std::pair<const char16_t*, const char16_t*> written[] = {
        {u"", u""},
        {u"a", u"a\r\n"},
        {u"a\n", u"a\r\n"},           // the final line break ends the last line
        {u"a\nb", u"a\r\nb\r\n"},
        {u"a\n\n", u"a\r\n\r\n"},     // an empty line before the end is a line
        {u"\n", u"\r\n"},
        {u"a\rb\r\n", u"a\r\nb\r\n"},
    };
    for (const auto& [text, file] : written)
        EXPECT_EQ(toFileLineBreaks(text), QStringView(file));
}

TEST_F(TextFileTest, NewTemplateIsWrittenInCodePage932WithCrLf)
{
    const Result<TextEncoding> written = writeTextFile(path("a.txt"), Japanese + QStringLiteral("\n[$cw03$+$cw04$]\n"));
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(*written, TextEncoding::Cp932);
    EXPECT_EQ(readBytes(path("a.txt")), cp932Of(Japanese) + "\r\n[$cw03$+$cw04$]\r\n");

    const Result<DecodedText> read = readTextFile(path("a.txt"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->encoding, TextEncoding::Cp932);
    EXPECT_EQ(read->text, Japanese + QStringLiteral("\n[$cw03$+$cw04$]\n"));
}

TEST_F(TextFileTest, LoneLineFeedsAndCarriageReturnsEndLines)
{
    writeBytes(path("lf.txt"), cp932Of(Japanese) + "\nb\rc\r\n");
    const Result<DecodedText> read = readTextFile(path("lf.txt"));
    ASSERT_TRUE(read);
    // The text ends with a line break, so the split yields an empty last element.
    EXPECT_EQ(read->text.split(u'\n'), QStringList({Japanese, u"b"_qs, u"c"_qs, QString()}));
}

TEST_F(TextFileTest, FileIsWrittenBackInTheEncodingItWasReadIn)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // Each case ends with CR LF because writing would add a missing final break and the byte
    // comparison would then differ. The ASCII case with a BOM keeps it only because the encoding
    // from the read is passed on.
    const QByteArray cases[] = {
        Japanese.toUtf8() + "\r\n",
        bom + "abc\r\n",
        cp932Of(Japanese) + "\r\n",
        // Bytes that are not characters are kept through a read and a write.
        QByteArray("\x81 a\xFF\x85\x40\r\n") + cp932Of(Japanese) + "\r\n\xFD\x81\r\n",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        writeBytes(path("t.txt"), bytes);
        const Result<DecodedText> read = readTextFile(path("t.txt"));
        ASSERT_TRUE(read);
        ASSERT_TRUE(writeTextFile(path("t.txt"), read->text, read->encoding));
        EXPECT_EQ(readBytes(path("t.txt")), bytes);
    }
}

TEST_F(TextFileTest, TextCodePage932CannotHoldIsWrittenAsUtf8WithBom)
{
    const QString text = Japanese + QString::fromUtf8("\n€ 😀 \u00A5\n");
    const Result<TextEncoding> written = writeTextFile(path("u.txt"), text, TextEncoding::Cp932);
    ASSERT_TRUE(written);
    // The result names the encoding really used, not the one asked for, so a caller can tell that
    // the file changed its form.
    EXPECT_EQ(*written, TextEncoding::Utf8WithBom);
    EXPECT_TRUE(readBytes(path("u.txt")).startsWith("\xEF\xBB\xBF"));

    const Result<DecodedText> read = readTextFile(path("u.txt"));
    EXPECT_EQ(read->encoding, TextEncoding::Utf8WithBom);
    EXPECT_EQ(read->text, text);
}

// "$", an undecodable byte, "ｻｿ邨" and the IBM form of "Ⅸ": written back in
// the code page's preferred form, the bytes would be valid UTF-8 and read back
// as other text.
TEST(TextFileEncoding, CodePageBytesThatWouldReadAsUtf8AreWrittenAsUtf8WithBom)
{
    // These bytes are not UTF-8 because FA cannot continue the sequence E7 B5, and EF BB BF is no
    // BOM behind the "$". That is why the first read must give Cp932.
    const QByteArray original("$\xEF\xBB\xBF\xE7\xB5\xFA\x52");
    const DecodedText read = decodeFileBytes(original);
    ASSERT_EQ(read.encoding, TextEncoding::Cp932);
    const EncodedText written = encodeText(read.text, read.encoding);
    EXPECT_EQ(written.encoding, TextEncoding::Utf8WithBom);
    // Only the text is compared: the bytes differ after the change of encoding, but the characters
    // must survive.
    EXPECT_EQ(decodeFileBytes(written.bytes).text, read.text);
}

TEST_F(TextFileTest, FolderOrMissingFileCannotBeRead)
{
    for (const QString& unreadable : {dir.path(), path("missing.txt")}) {
        const Result<DecodedText> read = readTextFile(unreadable);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error().isEmpty());
    }
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldFileWhole)
{
    writeBytes(path("old.txt"), "old text\r\n");

    // Permission bits do not stop root, so the write is made to fail by a file
    // size limit: the new content is larger than the limit.
    struct FileSizeLimit {
        rlimit saved{};
        void (*savedHandler)(int) = nullptr;
        FileSizeLimit()
        {
            getrlimit(RLIMIT_FSIZE, &saved);
            // The default action of SIGXFSZ ends the process. With the signal ignored, the
            // oversized write returns an error that writeTextFile can report.
            savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            // Only the soft limit is lowered. The hard limit stays, so the destructor may raise
            // the soft one again without privileges.
            limit.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit()
        {
            // The limit goes back before the handler, so the default action is never active while
            // the small limit holds.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedHandler);
        }
    };
    Result<TextEncoding> written = Failure{};
    {
        // The limit applies to the whole process, so this scope lifts it before the assertions run
        // and possibly write output of their own.
        FileSizeLimit limit;
        written = writeTextFile(path("old.txt"), QString(1000, u'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_EQ(readBytes(path("old.txt")), "old text\r\n");
    // No temporary or partial file may stay behind beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"old.txt"_qs});

    // A folder that cannot exist: its parent is a regular file.
    const Result<TextEncoding> impossible = writeTextFile(path("old.txt/new.txt"), u"x");
    EXPECT_FALSE(impossible);
    EXPECT_FALSE(impossible.error().isEmpty());
}
