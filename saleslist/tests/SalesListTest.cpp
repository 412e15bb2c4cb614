// Reading sales lists: encodings, separators, quoting, and the line named for
// every row that cannot be read.
#include "saleslist/SalesList.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace larkpost;
using namespace larkpost::orders;

namespace {

// What one reading handed over, each good or bad row paired with its line number. The outcome
// starts as a failure and holds that until readSalesList() has returned.
struct Read {
    SalesListResult<SalesListRead> outcome = SalesListProblem{};
    QStringList headers;
    std::vector<std::pair<qsizetype, QStringList>> rows;
    std::vector<std::pair<qsizetype, QString>> badRows;
};

// Runs readSalesList() over bytes in memory and records what it passes to the sink. With
// goOnAfterBadRows false, the first bad row ends the reading and its problem becomes the outcome's
// failure; with true, the row is only noted and the reading goes on.
Read readBytes(const QByteArray& bytes, bool goOnAfterBadRows = true)
{
    Read read;
    // QBuffer takes a pointer to an array it may change, so it gets a copy that lives as long as
    // the buffer does.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    SalesListSink sink;
    sink.header = [&](const QStringList& headers) { read.headers = headers; return true; };
    sink.row = [&](qsizetype line, const QStringList& values) { read.rows.emplace_back(line, values); return true; };
    sink.badRow = [&](const SalesListProblem& problem) {
        read.badRows.emplace_back(problem.line, englishText(problem));
        return goOnAfterBadRows;
    };
    read.outcome = readSalesList(buffer, sink);
    return read;
}

// Gives the empty text for a success, so it can be streamed into an assertion whatever the
// outcome; failure() is asked for only when there is one.
std::string failureText(const SalesListResult<SalesListRead>& outcome)
{
    return outcome ? std::string() : englishText(outcome.failure()).toStdString();
}

} // namespace

TEST(SalesList, ReadsQuotedValuesWithSeparatorsQuotesAndLineBreaks)
{
    const Read read = readBytes("注文番号,落札者,商品名\r\n"
                                "1,\"山田, 太郎\",\"壺 \"\"大\"\"\"\r\n"
                                "2,佐藤,\"二行\r\nの品\"\r\n"
                                "\r\n"
                                "3, 空白 ,\"\"\r\n");
    // ASSERT leaves the test on a failure, which keeps the uses of outcome-> below from reaching
    // for a value that is not there.
    ASSERT_TRUE(read.outcome) << failureText(read.outcome);
    EXPECT_EQ(read.outcome->end, SalesListRead::End::Done);
    EXPECT_EQ(read.headers, (QStringList{"注文番号", "落札者", "商品名"}));
    ASSERT_EQ(read.rows.size(), 3u);
    // The comma inside the quotation marks does not split the value, and a doubled mark inside
    // them reads as one.
    EXPECT_EQ(read.rows[0], (std::pair<qsizetype, QStringList>{2, {"1", "山田, 太郎", "壺 \"大\""}}));
    EXPECT_EQ(read.rows[1], (std::pair<qsizetype, QStringList>{3, {"2", "佐藤", "二行\r\nの品"}}));
    // A blank line is no row; values keep their spaces.
    EXPECT_EQ(read.rows[2], (std::pair<qsizetype, QStringList>{6, {"3", " 空白 ", ""}}));
}

// The same header and row are spelt in five ways, so one set of expectations holds for them all.
TEST(SalesList, ReadsEveryEncodingAndSeparator)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // "落札者" and "山田" in code page 932.
    const QByteArray sjisBidder = "\x97\x8e\x8e\x44\x8e\xd2";
    const QByteArray sjisName = "\x8e\x52\x93\x63";
    const Case cases[] = {
        {"utf8", "落札者,x\n山田,1\n"},
        {"utf8 with bom", "\xEF\xBB\xBF落札者,x\n山田,1\n"},
        {"cp932", sjisBidder + ",x\r\n" + sjisName + ",1\r\n"},
        {"tab separated", "落札者\tx\n山田\t1\n"},
        {"lone carriage returns, no final break", "落札者,x\r山田,1"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since the assertions in the loop are the same
        // for each case.
        SCOPED_TRACE(c.name);
        const Read read = readBytes(c.bytes);
        ASSERT_TRUE(read.outcome) << failureText(read.outcome);
        EXPECT_EQ(read.outcome->end, SalesListRead::End::Done);
        EXPECT_EQ(read.headers, (QStringList{"落札者", "x"}));
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].first, 2);
        EXPECT_EQ(read.rows[0].second, (QStringList{"山田", "1"}));
    }
}

TEST(SalesList, BadRowsAreNamedByTheLineTheyStartOnAndTheOthersAreRead)
{
    const Read read = readBytes("a,b\n"
                                "1,\"two\nlines\"\n"
                                "ragged\n"
                                "3,\xEF\xBB\xBF\n"
                                "4,5,6\n"
                                "7,8\n"
                                "\"8\"x,9\n"
                                "9,\"unclosed\n10,11\n");
    // An unclosed quote fails the whole reading although the sink asks to go on: what follows,
    // here "10,11", belongs to the open value. It is reported through the outcome and is not among
    // the bad rows.
    EXPECT_FALSE(read.outcome);
    EXPECT_EQ(failureText(read.outcome), "line 9: a quoted value is not closed");
    ASSERT_EQ(read.badRows.size(), 3u);
    EXPECT_EQ(read.badRows[0].first, 4);
    EXPECT_EQ(read.badRows[0].second.toStdString(), "line 4: the row holds 1 values where the header has 2");
    EXPECT_EQ(read.badRows[1].first, 6);
    EXPECT_EQ(read.badRows[2].first, 8);
    EXPECT_EQ(read.badRows[2].second.toStdString(),
              "line 8: the row holds a misplaced quote");
    ASSERT_EQ(read.rows.size(), 3u);   // lines 2, 5 (the BOM bytes are UTF-8) and 7
    EXPECT_EQ(read.rows[1].first, 5);
    EXPECT_EQ(read.rows[2].first, 7);
}

TEST(SalesList, MixedLineBreaksCountOneLineEach)
{
    const Read read = readBytes("a,b\r1,2\n3,4\r\n5,6\r\r\n7,8");
    ASSERT_TRUE(read.outcome);
    EXPECT_EQ(read.outcome->end, SalesListRead::End::Done);
    std::vector<qsizetype> lines;
    for (const auto& row : read.rows)
        lines.push_back(row.first);
    EXPECT_EQ(lines, (std::vector<qsizetype>{2, 3, 4, 6}));
}

TEST(SalesList, FilesThatCannotBeReadFailWithTheirLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    // The literal with the byte order mark is split before "a,b" because a hex escape runs on over
    // the hex digits after it, and "a" is one.
    const Case cases[] = {
        {"empty", "", "line 1: the file has no header row"},
        {"empty header", "a,,c\n1,2,3\n", "line 1: column 2 has no header"},
        {"duplicate header", "a,b,a\n1,2,3\n", "line 1: the header \"a\" appears twice"},
        {"invalid utf8 after a bom", "\xEF\xBB\xBF" "a,b\n1,\xFF\n", "line 2: the row holds bytes that are not UTF-8 text"},
        {"invalid cp932", "a,b\n1,\x81\x20\n", "line 2: the row holds bytes that are not code page 932 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopping at the first bad row turns its problem into the outcome's failure, so header
        // and row problems are compared in the same way.
        const Read read = readBytes(c.bytes, /*goOnAfterBadRows=*/false);
        EXPECT_FALSE(read.outcome);
        EXPECT_EQ(failureText(read.outcome), c.error);
        // In each case the problem lies in the header or in the first row, so no good row comes
        // before it.
        EXPECT_TRUE(read.rows.empty());
    }
}

TEST(SalesList, AnUnclosedQuoteInALargeFileStopsAtTheRowLimit)
{
    QByteArray bytes = "a,b\n1,\"";
    // The open value alone is 1,024 bytes longer than MaxRowBytes, so the limit is passed before
    // the data ends.
    bytes += QByteArray(MaxRowBytes + 1024, 'x');
    const Read read = readBytes(bytes);
    EXPECT_FALSE(read.outcome);
    EXPECT_TRUE(failureText(read.outcome).starts_with("line 2: ")) << failureText(read.outcome);
}

TEST(SalesList, ProgressCanCancel)
{
    QByteArray data = "a,b\n";
    // Each row is 22 bytes, which makes 440,004 bytes with the header: enough for progress to be
    // reported well before the end.
    for (int row = 0; row < 20000; ++row)
        data += "1234567890,abcdefghij\n";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    qsizetype rows = 0;
    SalesListSink sink;
    sink.row = [&](qsizetype, const QStringList&) { ++rows; return true; };
    // Returning false cancels; this does so from the first report at or past half of the bytes.
    sink.progress = [](qint64 done, qint64 total) { return done < total / 2; };
    const SalesListResult<SalesListRead> outcome = readSalesList(buffer, sink);
    ASSERT_TRUE(outcome) << failureText(outcome);
    // Cancelling is no failure: the outcome holds a value, and its end tells this from a finished
    // reading.
    EXPECT_EQ(outcome->end, SalesListRead::End::Cancelled);
    // How many rows come before the cancelling depends on how often progress is reported, so only
    // the bounds are checked.
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 20000);
}

TEST(SalesList, AUtf8ListWithADamagedByteNamesThatBytesRow)
{
    QByteArray list = "注文番号,落札者\n";
    for (int row = 2; row <= 7; ++row)
        list += QByteArray::number(row) + ",山田\n";
    struct Case {
        const char* name;
        QByteArray badRow;
    };
    const Case cases[] = {
        {"a byte of no encoding", "8,\xFF田\n"},
        {"a character cut short", "8,\xE5\xB1\n"},   // 山 without its last byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = list + c.badRow + "9,佐藤\n";
        const Read stopped = readBytes(bytes, /*goOnAfterBadRows=*/false);
        EXPECT_EQ(failureText(stopped.outcome), "line 8: bytes that are neither UTF-8 nor code page 932 text");

        // The other rows read as UTF-8.
        const Read read = readBytes(bytes);
        ASSERT_TRUE(read.outcome) << failureText(read.outcome);
        ASSERT_EQ(read.badRows.size(), 1u);
        EXPECT_EQ(read.badRows[0].first, 8);
        // Six rows before the damaged one and one after it.
        EXPECT_EQ(read.rows.size(), 7u);
        EXPECT_EQ(read.headers, (QStringList{"注文番号", "落札者"}));
        EXPECT_EQ(read.rows.back().second, (QStringList{"9", "佐藤"}));
    }
}

TEST(SalesList, AShiftJisListWhoseFirstCharactersAlsoReadAsUtf8StaysShiftJis)
{
    // E0 A0 B1: a kanji and a half-width ｱ in code page 932, and one valid
    // three-byte UTF-8 character; 8E 52 (山) is no UTF-8.
    const Read read = readBytes("a,b\r\n\xE0\xA0\xB1,\x8E\x52\r\n");
    ASSERT_TRUE(read.outcome) << failureText(read.outcome);
    ASSERT_EQ(read.rows.size(), 1u);
    // Read as UTF-8, the three bytes would be one character and the value would not end in this
    // one.
    EXPECT_EQ(read.rows[0].second[0].right(1), "ｱ");
    EXPECT_EQ(read.rows[0].second[1], "山");
}
