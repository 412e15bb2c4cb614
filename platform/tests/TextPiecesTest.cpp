// A template read in pieces decodes to the same text as the whole file, from
// a file (read twice when it is UTF-8) and from a pipe (held until the encoding
// is known), with pieces cut between any bytes the reads happen to end at.
#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <thread>
#include <unistd.h>

using namespace larkpost;

namespace {

QString readInPieces(QFile& input, int* pieces = nullptr)
{
    QString text;
    int count = 0;
    const Result<void> read = readTextPieces(input, [&](QStringView piece) { text += piece; ++count; });
    EXPECT_TRUE(read) << read.error().toStdString();
    if (pieces)
        *pieces = count;
    return text;
}

QString readFromFile(const QByteArray& bytes, int* pieces = nullptr)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return readInPieces(file, pieces);
}

QString readFromPipe(const QByteArray& bytes)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t written = write(ends[1], bytes.constData() + at, std::min<qsizetype>(bytes.size() - at, 4099));
            if (written <= 0)
                break;
            at += written;
        }
        close(ends[1]);
    });
    FILE* stream = fdopen(ends[0], "rb");
    QFile input;
    EXPECT_TRUE(input.open(stream, QIODevice::ReadOnly));
    EXPECT_TRUE(input.isSequential());
    const QString text = readInPieces(input);
    writer.join();
    input.close();
    std::fclose(stream);
    return text;
}

// About 700 KB of lines from the given parts, cut nowhere in particular.
QByteArray randomBytes(std::mt19937& random, const std::vector<QByteArray>& parts, qsizetype size = 700'000)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += parts[random() % parts.size()];
    return bytes;
}

TEST(TextPieces, DecodeAsTheWholeFileFromAFileAndFromAPipe)
{
    const QString japanese = QStringLiteral("落札者名 ①～ｱ様");
    const QByteArray cp932 = *cp932::encode(japanese);
    const QByteArray utf8 = japanese.toUtf8();
    const QByteArray bom("\xEF\xBB\xBF");
    std::mt19937 random(700);
    const std::vector<QByteArray> cp932Parts{cp932, "[$cw03$+$cw04$]", "\r\n", "\r", "\n", "\x81", "\xFF", "ab"};
    const std::vector<QByteArray> utf8Parts{utf8, "[$cw01$]", "\r\n", "\r", "\n", "x", "\xF0\x9F\x98\x80"};
    // No line feed: pieces end behind whole characters, unassigned pairs and
    // lone lead bytes read as the decoder reads them.
    const std::vector<QByteArray> noBreaks{cp932, utf8, "abc", "\x85\x40", "\x81", "\r"};

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"code page 932", randomBytes(random, cp932Parts)},
        {"UTF-8", randomBytes(random, utf8Parts)},
        {"UTF-8 with BOM", bom + randomBytes(random, utf8Parts)},
        {"UTF-8 but for its last byte", randomBytes(random, utf8Parts) + "\x82"},
        {"BOM and code page 932", bom + randomBytes(random, cp932Parts)},
        {"one long line", randomBytes(random, noBreaks, 300'000) + "\r\n"},
        {"ASCII", QByteArray("a\r\nb").repeated(100'000)},
        {"BOM alone", bom},
        {"empty", QByteArray()},
        {"a lone CR at the end", QByteArray("x\r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString whole = decodeTextFile(c.bytes).text;
        EXPECT_TRUE(readFromFile(c.bytes) == whole);
        EXPECT_TRUE(readFromPipe(c.bytes) == whole);
    }
}

TEST(TextPieces, ALargeFileComesInManyPieces)
{
    int pieces = 0;
    readFromFile(QByteArray("line\r\n").repeated(1'000'000), &pieces);
    EXPECT_GT(pieces, 10);
}

TEST(TextPieces, AFailedReadIsReported)
{
    QFile closed;
    const Result<void> read = readTextPieces(closed, [](QStringView) {});
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.error().isEmpty());
}

} // namespace
