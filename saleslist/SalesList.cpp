#include "SalesList.h"

#include "Cp932.h"
#include "TextFile.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <csv.h>
#include <memory>

namespace larkpost::orders {
namespace {

constexpr qint64 ChunkBytes = 64 * 1024;
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
// libcsv's parser state between two rows (its ROW_NOT_BEGUN).
constexpr int RowNotBegun = 0;

enum class Encoding { Utf8, Cp932 };

// The next piece to read: a chunk, or what is left of a file shorter than
// that, so that a small file is not read into a buffer of a whole chunk.
QByteArray readPiece(QIODevice& device)
{
    const qint64 left = device.isSequential() ? ChunkBytes : device.size() - device.pos();
    return device.read(std::clamp<qint64>(left, 1, ChunkBytes));
}

// UTF-8 when the file starts with a byte order mark, or when all of it is
// valid UTF-8; code page 932 otherwise. Settled by reading the file once.
Result<Encoding> settleEncoding(QIODevice& device, bool byteOrderMark)
{
    if (byteOrderMark)
        return Encoding::Utf8;
    QByteArray carry;
    while (!device.atEnd()) {
        const QByteArray read = readPiece(device);
        if (read.isEmpty())
            return Failure{device.errorString()};
        QByteArray piece = carry + read;
        const qsizetype tail = piece.size() - completeUtf8Prefix(piece);
        carry = piece.right(tail);
        piece.chop(tail);
        if (!QByteArrayView(piece).isValidUtf8())
            return Encoding::Cp932;
    }
    return QByteArrayView(carry).isValidUtf8() ? Encoding::Utf8 : Encoding::Cp932;
}

std::optional<QString> decodeValue(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        if (!QByteArrayView(bytes).isValidUtf8())
            return std::nullopt;
        return QString::fromUtf8(bytes);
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

    // Called by libcsv for each value and each row end.
    static void onValue(void* bytes, std::size_t size, void* self)
    {
        auto& reader = *static_cast<Reader*>(self);
        reader.values_.append(QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
        reader.pendingBytes_ += static_cast<qint64>(size);
    }
    static void onRowEnd(int, void* self) { static_cast<Reader*>(self)->finishRow(); }

    void finishRow()
    {
        QList<QByteArray> raw = std::exchange(values_, {});
        pendingBytes_ = 0;
        if (stop_)
            return;
        QStringList texts;
        texts.reserve(raw.size());
        for (const QByteArray& bytes : raw) {
            std::optional<QString> text = decodeValue(bytes, encoding_);
            if (!text) {
                reject(QStringLiteral("bytes that are not %1 text")
                           .arg(encoding_ == Encoding::Utf8 ? QStringLiteral("UTF-8")
                                                            : QStringLiteral("code page 932")));
                return;
            }
            texts.append(std::move(*text));
        }
        if (headers_.isEmpty()) {
            takeHeader(texts);
            return;
        }
        if (texts.size() != headers_.size()) {
            reject(QStringLiteral("%1 values where the header has %2").arg(texts.size()).arg(headers_.size()));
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
                return fail(QStringLiteral("column %1 has no header").arg(column + 1), rowLine_);
            if (seen.contains(name))
                return fail(QStringLiteral("the header \"%1\" appears twice").arg(name), rowLine_);
            seen.insert(name);
        }
        headers_ = headers;
        if (sink_.header && !sink_.header(headers_))
            stopWith(SalesListRead::End::Stopped);
    }

    void reject(const QString& reason)
    {
        if (headers_.isEmpty())
            return fail(QStringLiteral("the header row holds ") + reason, rowLine_);
        if (!sink_.badRow || !sink_.badRow(rowLine_, QStringLiteral("the row holds ") + reason))
            fail(QStringLiteral("the row holds ") + reason, rowLine_);
    }

    // `line` 0: the failure concerns the whole file. Only the first stop counts.
    void fail(const QString& error, qsizetype line)
    {
        if (!stop_)
            failure_ = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(error) : error;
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

    Result<SalesListRead> run(QIODevice& device, qint64 start)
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
                fail(device.errorString(), 0);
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
                    pendingBytes_ = 0;
                    reject(QStringLiteral("a misplaced quote"));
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
                    fail(QStringLiteral("the row is longer than %1 MB (an unclosed quote?)")
                             .arg(MaxRowBytes / (1024 * 1024)),
                         rowLine_);
            }
            if (!stop_ && sink_.progress && !sink_.progress(device.pos(), total))
                stopWith(SalesListRead::End::Cancelled);
        }
        if (!stop_) {
            if (parser.pstate == RowNotBegun)
                rowLine_ = line;
            if (csv_fini(&parser, onValue, onRowEnd, this) != 0 && !stop_)
                fail(QStringLiteral("a quoted value is not closed"), rowLine_);
        }
        if (!stop_ && headers_.isEmpty())
            fail(QStringLiteral("the file has no header row"), 1);
        if (failure_)
            return Failure{*failure_};
        return read_;
    }

private:
    const SalesListSink& sink_;
    Encoding encoding_;
    QList<QByteArray> values_;
    qint64 pendingBytes_ = 0;
    QStringList headers_;
    qsizetype rowLine_ = 1;
    bool stop_ = false;
    SalesListRead read_;
    std::optional<QString> failure_;
};

} // namespace

Result<SalesListRead> readSalesList(QIODevice& device, const SalesListSink& sink)
{
    device.seek(0);
    const bool byteOrderMark = device.peek(3) == QByteArrayView(Utf8Bom, 3);
    const Result<Encoding> encoding = settleEncoding(device, byteOrderMark);
    if (!encoding)
        return Failure{encoding.error()};
    Reader reader(sink, *encoding);
    return reader.run(device, byteOrderMark ? 3 : 0);
}

Result<SalesListRead> readSalesListFile(const QString& path, const SalesListSink& sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    return readSalesList(file, sink);
}

Result<QStringList> readSalesListHeader(const QString& path)
{
    QStringList found;
    SalesListSink sink;
    sink.header = [&](const QStringList& headers) {
        found = headers;
        return false;
    };
    const Result<SalesListRead> read = readSalesListFile(path, sink);
    if (!read)
        return Failure{read.error()};
    return found;
}

} // namespace larkpost::orders
