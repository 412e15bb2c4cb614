#include "saleslist/SalesList.h"

#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <csv.h>
#include <memory>

namespace larkpost::orders {
namespace {

constexpr qint64 ChunkBytes = 64 * 1024;
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
// libcsv's parser state between two rows (its ROW_NOT_BEGUN).
constexpr int RowNotBegun = 0;

using Problem = SalesListProblem;
using Encoding = SalesListProblem::Encoding;

// The next piece to read: a chunk, or what is left of a file shorter than
// that, so that a small file is not read into a buffer of a whole chunk.
QByteArray readPiece(QIODevice& device)
{
    const qint64 left = device.isSequential() ? ChunkBytes : device.size() - device.pos();
    return device.read(std::clamp<qint64>(left, 1, ChunkBytes));
}

Problem cannotRead(const QIODevice& device)
{
    return Problem{.code = Problem::Code::CannotRead, .detail = device.errorString()};
}

// A lead byte of a three- or four-byte UTF-8 sequence: in valid UTF-8, a
// Japanese character.
bool holdsWideUtf8(QByteArrayView validUtf8)
{
    return std::any_of(validUtf8.begin(), validUtf8.end(), [](char c) { return uchar(c) >= 0xE0; });
}

// Whether the valid UTF-8 that starts `piece` (up to the first line that is
// not) holds a Japanese character.
bool validStartHoldsWideUtf8(QByteArrayView piece)
{
    qsizetype from = 0;
    while (from < piece.size()) {
        qsizetype to = from;
        while (to < piece.size() && piece[to] != '\n' && piece[to] != '\r')
            ++to;
        const QByteArrayView line = piece.sliced(from, to - from);
        if (!line.isValidUtf8())
            return false;
        if (holdsWideUtf8(line))
            return true;
        from = to + 1;
    }
    return false;
}

Result<bool, Problem> readsAsCp932(QIODevice& device)
{
    device.seek(0);
    QByteArray carry;
    while (!device.atEnd()) {
        const QByteArray read = readPiece(device);
        if (read.isEmpty())
            return cannotRead(device);
        QByteArray piece = carry + read;
        const qsizetype complete = device.atEnd() ? piece.size() : cp932::completeCharacters(piece);
        carry = piece.sliced(complete);
        piece.truncate(complete);
        const QString text = cp932::decode(piece);
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return cp932::isEscape(c.unicode()); }))
            return false;
    }
    return true;
}

// UTF-8 when the file starts with a byte order mark, or when all of it is
// valid UTF-8; code page 932 otherwise. Settled by reading the file once.
// A file that reads as Japanese UTF-8 up to a bad byte, and not as code page
// 932 either, is UTF-8 with a damaged byte: its rows are read as UTF-8, so
// that the row with that byte is the one named.
Result<Encoding, Problem> settleEncoding(QIODevice& device, bool byteOrderMark)
{
    if (byteOrderMark)
        return Encoding::Utf8;
    QByteArray carry;
    bool wideUtf8Seen = false;
    bool invalid = false;
    while (!invalid && !device.atEnd()) {
        const QByteArray read = readPiece(device);
        if (read.isEmpty())
            return cannotRead(device);
        QByteArray piece = carry + read;
        const qsizetype tail = piece.size() - completeUtf8Prefix(piece);
        carry = piece.right(tail);
        piece.chop(tail);
        if (!QByteArrayView(piece).isValidUtf8()) {
            invalid = true;
            wideUtf8Seen = wideUtf8Seen || validStartHoldsWideUtf8(piece);
        } else {
            wideUtf8Seen = wideUtf8Seen || holdsWideUtf8(piece);
        }
    }
    if (!invalid && QByteArrayView(carry).isValidUtf8())
        return Encoding::Utf8;
    if (!wideUtf8Seen)
        return Encoding::Cp932;
    const Result<bool, Problem> cp932 = readsAsCp932(device);
    if (!cp932)
        return cp932.failure();
    return *cp932 ? Encoding::Cp932 : Encoding::Neither;
}

// `utf8` checks and decodes in one pass (a byte order mark inside a value
// is kept as the character it is).
std::optional<QString> decodeValue(QByteArrayView bytes, Encoding encoding, QStringDecoder& utf8)
{
    if (encoding != Encoding::Cp932) {
        QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            utf8.resetState();
            return std::nullopt;
        }
        return text;
    }
    QString text = cp932::decode(bytes);
    for (const QChar c : std::as_const(text))
        if (cp932::isEscape(c.unicode()))
            return std::nullopt;
    return text;
}

// A tab in the header line (outside quotes, before any comma) makes the file
// tab-separated.
unsigned char settleSeparator(QByteArrayView firstPiece)
{
    bool quoted = false;
    for (const char c : firstPiece) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            return CSV_TAB;
        else if (!quoted && (c == ',' || c == '\n' || c == '\r'))
            break;
    }
    return CSV_COMMA;
}

int noSpaces(unsigned char) { return 0; }

class Reader {
public:
    Reader(const SalesListSink& sink, Encoding encoding) : sink_(sink), encoding_(encoding) {}

    // Called by libcsv for each value and each row end. Each value is
    // decoded as it comes, without a copy of its bytes.
    static void onValue(void* bytes, std::size_t size, void* self)
    {
        auto& reader = *static_cast<Reader*>(self);
        reader.pendingBytes_ += static_cast<qint64>(size);
        if (reader.undecodable_)
            return;
        std::optional<QString> text =
            decodeValue(QByteArrayView(static_cast<const char*>(bytes), static_cast<qsizetype>(size)), reader.encoding_,
                        reader.utf8_);
        if (text)
            reader.values_.append(std::move(*text));
        else
            reader.undecodable_ = true;
    }
    static void onRowEnd(int, void* self) { static_cast<Reader*>(self)->finishRow(); }

    void finishRow()
    {
        // The next row starts with room for as many values.
        const QStringList texts = std::exchange(values_, {});
        values_.reserve(texts.size());
        pendingBytes_ = 0;
        if (stop_)
            return;
        if (std::exchange(undecodable_, false)) {
            reject(Problem{.code = Problem::Code::NotText, .encoding = encoding_});
            return;
        }
        if (headers_.isEmpty()) {
            takeHeader(texts);
            return;
        }
        if (texts.size() != headers_.size()) {
            reject(Problem{.code = Problem::Code::ValueCount, .count = texts.size(), .expected = headers_.size()});
            return;
        }
        ++read_.rows;
        if (sink_.row && !sink_.row(rowLine_, texts))
            stopWith(SalesListRead::End::Stopped);
    }

    void takeHeader(const QStringList& headers)
    {
        QSet<QString> seen;
        for (qsizetype column = 0; column < headers.size(); ++column) {
            const QString& name = headers[column];
            if (name.trimmed().isEmpty())
                return fail(Problem{.code = Problem::Code::UnnamedColumn, .line = rowLine_, .count = column + 1});
            if (seen.contains(name))
                return fail(Problem{.code = Problem::Code::RepeatedHeader, .line = rowLine_, .text = name});
            seen.insert(name);
        }
        headers_ = headers;
        if (sink_.header && !sink_.header(headers_))
            stopWith(SalesListRead::End::Stopped);
    }

    // A row that cannot be read, at the row's line.
    void reject(Problem problem)
    {
        problem.line = rowLine_;
        problem.headerRow = headers_.isEmpty();
        if (problem.headerRow || !sink_.badRow || !sink_.badRow(problem))
            fail(std::move(problem));
    }

    // Only the first stop counts.
    void fail(Problem problem)
    {
        if (!stop_)
            failure_ = std::move(problem);
        stop_ = true;
    }

    void stopWith(SalesListRead::End end)
    {
        if (!stop_)
            read_.end = end;
        stop_ = true;
    }

    // Strict: a misplaced quote is an error, and so is a quote still open at
    // the end of the file. Values are kept as they stand, spaces and all.
    static void startParser(csv_parser& parser, unsigned char separator)
    {
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
        csv_set_space_func(&parser, noSpaces);
        csv_set_delim(&parser, separator);
    }

    SalesListResult<SalesListRead> run(QIODevice& device, qint64 start)
    {
        csv_parser parser{};
        unsigned char separator = CSV_COMMA;
        startParser(parser, separator);
        const std::unique_ptr<csv_parser, void (*)(csv_parser*)> freeParser(&parser, csv_free);
        device.seek(start);
        const qint64 total = device.size();
        bool separatorSettled = false;
        bool afterCarriageReturn = false;
        qsizetype line = 1;

        while (!stop_ && !device.atEnd()) {
            const QByteArray piece = readPiece(device);
            if (piece.isEmpty()) {
                fail(cannotRead(device));
                break;
            }
            if (!separatorSettled) {
                separator = settleSeparator(piece);
                csv_set_delim(&parser, separator);
                separatorSettled = true;
            }
            // One line at a time, so that a row is known by the line it starts on.
            qsizetype from = 0;
            while (!stop_ && from < piece.size()) {
                qsizetype to = from;
                while (to < piece.size() && piece[to] != '\n' && piece[to] != '\r')
                    ++to;
                const bool lineEnds = to < piece.size();
                if (parser.pstate == RowNotBegun)
                    rowLine_ = line;
                const qsizetype length = (lineEnds ? to + 1 : to) - from;
                if (csv_parse(&parser, piece.constData() + from, static_cast<std::size_t>(length),
                              onValue, onRowEnd, this) != static_cast<std::size_t>(length)) {
                    // The row is bad; reading goes on with a fresh parser at the
                    // next line.
                    values_.clear();
                    undecodable_ = false;
                    pendingBytes_ = 0;
                    reject(Problem{.code = Problem::Code::MisplacedQuote});
                    csv_free(&parser);
                    startParser(parser, separator);
                }
                if (lineEnds) {
                    // CR LF is one line break, and so are a lone CR and a lone LF.
                    const char c = piece[to];
                    const bool secondHalfOfCrLf = c == '\n' && to == from && afterCarriageReturn;
                    if (!secondHalfOfCrLf)
                        ++line;
                    afterCarriageReturn = c == '\r';
                } else if (length > 0) {
                    afterCarriageReturn = false;
                }
                from = to + (lineEnds ? 1 : 0);
                if (pendingBytes_ + static_cast<qint64>(parser.entry_pos) > MaxRowBytes)
                    fail(Problem{.code = Problem::Code::RowTooLong,
                                 .line = rowLine_,
                                 .count = MaxRowBytes / (1024 * 1024)});
            }
            if (!stop_ && sink_.progress && !sink_.progress(device.pos(), total))
                stopWith(SalesListRead::End::Cancelled);
        }
        if (!stop_) {
            if (parser.pstate == RowNotBegun)
                rowLine_ = line;
            if (csv_fini(&parser, onValue, onRowEnd, this) != 0 && !stop_)
                fail(Problem{.code = Problem::Code::UnclosedQuote, .line = rowLine_});
        }
        if (!stop_ && headers_.isEmpty())
            fail(Problem{.code = Problem::Code::NoHeaderRow, .line = 1});
        if (failure_)
            return *failure_;
        return read_;
    }

private:
    const SalesListSink& sink_;
    Encoding encoding_;
    QStringDecoder utf8_{QStringDecoder::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QStringList values_;         // the row's values so far
    bool undecodable_ = false;   // one of them is no text in the encoding
    qint64 pendingBytes_ = 0;
    QStringList headers_;
    qsizetype rowLine_ = 1;
    bool stop_ = false;
    SalesListRead read_;
    std::optional<Problem> failure_;
};

} // namespace

SalesListResult<SalesListRead> readSalesList(QIODevice& device, const SalesListSink& sink)
{
    device.seek(0);
    const bool byteOrderMark = device.peek(3) == QByteArrayView(Utf8Bom, 3);
    const Result<Encoding, Problem> encoding = settleEncoding(device, byteOrderMark);
    if (!encoding)
        return encoding.failure();
    Reader reader(sink, *encoding);
    return reader.run(device, byteOrderMark ? 3 : 0);
}

SalesListResult<SalesListRead> readSalesListFile(const QString& path, const SalesListSink& sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Problem{.code = Problem::Code::CannotOpen, .text = path, .detail = file.errorString()};
    return readSalesList(file, sink);
}

SalesListResult<QStringList> readSalesListHeader(const QString& path)
{
    // The reading stops at the first row that reads.
    QStringList found;
    SalesListSink sink;
    sink.header = [&](const QStringList& headers) {
        found = headers;
        return true;
    };
    sink.row = [](qsizetype, const QStringList&) { return false; };
    const SalesListResult<SalesListRead> read = readSalesListFile(path, sink);
    if (!read)
        return read.failure();
    if (read->end == SalesListRead::End::Done && read->rows == 0)
        return Problem{.code = Problem::Code::NoRows};
    return found;
}

} // namespace larkpost::orders
