// Template files that are not what a template file should be: binary garbage,
// bytes that are no code page 932 characters, a very large file, an empty file,
// a missing file, a folder. Each reads as documented or fails with a reason;
// nothing is lost when such a file is saved again unchanged.

#include "platform/TextFile.h"
#include "tests/robustness/ScratchFolder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace larkpost {
namespace {

using robustness::readBytes;
using robustness::writeBytes;

class TemplateFileInput : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // Reads the file, writes the text back in the encoding it was read in, and
    // returns the bytes written.
    QByteArray openAndSaveUnchanged(const QByteArray& bytes)
    {
        writeBytes(path("in.txt"), bytes);
        const Result<DecodedText> read = readTextFile(path("in.txt"));
        EXPECT_TRUE(read) << read.error().toStdString();
        if (!read)
            return {};
        const Result<TextEncoding> written = writeTextFile(path("out.txt"), read->text, read->encoding);
        EXPECT_TRUE(written) << written.error().toStdString();
        if (!written)
            return {};
        EXPECT_EQ(*written, read->encoding);
        return readBytes(path("out.txt"));
    }

    QTemporaryDir folder;
};

TEST_F(TemplateFileInput, InvalidCodePageBytesSurviveOpenAndSave)
{
    // Single bytes that are no character (0x80, 0xA0, 0xFD..0xFF), a lead byte
    // before a byte that cannot follow it, a lead byte at the end of a line,
    // and an unassigned double-byte code, between ordinary Japanese text.
    const QByteArray lines[] = {
        "\x97\x8E\x8E\x44\x8E\xD2\x96\xBC $cw01$ \x80\xA0\xFD\xFE\xFF\r\n",
        "\x81\x20 [1+2] \x85\x40\x81\r\n",
        "\x88\x9F\x82\xA0\xEB\x40\r\n",
    };
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line;
    EXPECT_EQ(openAndSaveUnchanged(bytes), bytes);
}

TEST_F(TemplateFileInput, BinaryGarbageOpensAndReadsBackAsTheSameText)
{
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(932);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);

    writeBytes(path("garbage.bin"), bytes);
    const Result<DecodedText> read = readTextFile(path("garbage.bin"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->text.contains(u'\r'));
    EXPECT_FALSE(read->text.contains(QChar::ReplacementCharacter));

    // Line breaks are written as CR LF, so the bytes may differ there, and the
    // last line gains one; the text may not change otherwise.
    const QString expected = read->text.endsWith(u'\n') ? read->text : read->text + u'\n';
    const Result<TextEncoding> written = writeTextFile(path("again.txt"), read->text, read->encoding);
    ASSERT_TRUE(written);
    const Result<DecodedText> again = readTextFile(path("again.txt"));
    ASSERT_TRUE(again);
    const auto difference = std::mismatch(again->text.begin(), again->text.end(), expected.begin(), expected.end());
    EXPECT_TRUE(again->text == expected)
        << "written as " << int(*written) << ", first difference at " << (difference.first - again->text.begin())
        << ": " << QStringView(again->text).mid(difference.first - again->text.begin() - 4, 8).toUtf8().toHex(' ').constData()
        << " instead of " << QStringView(expected).mid(difference.second - expected.begin() - 4, 8).toUtf8().toHex(' ').constData();
}

TEST_F(TemplateFileInput, AHundredMegabyteFileOpensAndSavesByteForByte)
{
    const QByteArray line = "\x97\x8E\x8E\x44\x89\xBF\x8A\x69 [$cw03$+$cw04$] \x80\xFF $cw01$ \x81\x40\r\n";
    const qsizetype lineCount = 100 * 1024 * 1024 / line.size();
    QByteArray bytes;
    bytes.reserve(line.size() * lineCount);
    for (qsizetype i = 0; i < lineCount; ++i)
        bytes += line;

    const QByteArray saved = openAndSaveUnchanged(bytes);
    EXPECT_EQ(saved.size(), bytes.size());
    EXPECT_TRUE(saved == bytes);   // not EXPECT_EQ: a failure would print 100 MB
}

TEST_F(TemplateFileInput, EmptyMissingAndFolderPaths)
{
    writeBytes(path("empty.txt"), {});
    const Result<DecodedText> empty = readTextFile(path("empty.txt"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->text.isEmpty());

    for (const QString& unreadable : {path("missing.txt"), folder.path(), QString()}) {
        const Result<DecodedText> read = readTextFile(unreadable);
        EXPECT_FALSE(read) << unreadable.toStdString();
        EXPECT_FALSE(read.error().isEmpty()) << unreadable.toStdString();
    }
}

} // namespace
} // namespace larkpost
