#include "platform/TextFile.h"

#include "platform/Cp932.h"
#include "platform/FileIo.h"

#include <QFileDevice>
#include <QStringDecoder>

#include <algorithm>

namespace larkpost {
namespace {

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype Utf8BomSize = 3;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Valid UTF-8 as text; a byte order mark in it is a character like any other.
QString utf8ToText(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// Which encoding the bytes are in, and the bytes of the text itself (without
// a byte order mark). The validity checks stop at the first byte that is not
// UTF-8, so a code page 932 file costs next to nothing here.
struct DetectedText {
    TextEncoding encoding;
    QByteArrayView text;
};

DetectedText detectEncoding(QByteArrayView bytes, bool acceptUtf8WithoutBom)
{
    if (bytes.startsWith(QByteArrayView(Utf8Bom, Utf8BomSize))) {
        const QByteArrayView rest = bytes.sliced(Utf8BomSize);
        if (rest.isValidUtf8())
            return {TextEncoding::Utf8WithBom, rest};
    } else if (acceptUtf8WithoutBom && !isAscii(bytes) && bytes.isValidUtf8()) {
        return {TextEncoding::Utf8, bytes};
    }
    return {TextEncoding::Cp932, bytes};
}

} // namespace

DecodedText decodeFileBytes(QByteArrayView bytes, bool acceptUtf8WithoutBom)
{
    const DetectedText detected = detectEncoding(bytes, acceptUtf8WithoutBom);
    if (detected.encoding == TextEncoding::Cp932)
        return {cp932::decode(detected.text), detected.encoding};
    return {utf8ToText(detected.text), detected.encoding};
}

EncodedText encodeText(QStringView text, TextEncoding preferred, bool acceptUtf8WithoutBom)
{
    if (preferred == TextEncoding::Cp932) {
        // Code page 932 bytes that happen to be valid UTF-8 would be read back
        // as UTF-8: then only UTF-8 with a byte order mark keeps the text.
        auto bytes = cp932::encode(text);
        if (bytes && detectEncoding(*bytes, acceptUtf8WithoutBom).encoding == TextEncoding::Cp932)
            return {std::move(*bytes), TextEncoding::Cp932};
        preferred = TextEncoding::Utf8WithBom;
    }
    QByteArray bytes;
    if (preferred == TextEncoding::Utf8WithBom)
        bytes = QByteArray(Utf8Bom, Utf8BomSize);
    bytes += text.toUtf8();
    return {std::move(bytes), preferred};
}

QString toInternalLineBreaks(QStringView text)
{
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text.toString();
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    char16_t* const begin = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            *out++ = u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    result.resize(out - begin);
    return result;
}

QString toFileLineBreaks(QStringView text)
{
    if (text.isEmpty())
        return {};
    const QString lines = toInternalLineBreaks(text);
    const bool lastLineEnded = lines.endsWith(u'\n');
    QString result(lines.size() + lines.count(u'\n') + (lastLineEnded ? 0 : 2), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (const QChar c : lines) {
        if (c == u'\n')
            *out++ = u'\r';
        *out++ = c.unicode();
    }
    // The last line is followed by a line break too.
    if (!lastLineEnded) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return result;
}

DecodedText decodeTextFile(QByteArrayView bytes)
{
    const DetectedText detected = detectEncoding(bytes, /*acceptUtf8WithoutBom=*/true);
    if (detected.encoding == TextEncoding::Cp932)
        return {cp932::decode(detected.text, cp932::LineBreaks::ToLineFeed), detected.encoding};
    return {toInternalLineBreaks(utf8ToText(detected.text)), detected.encoding};
}

namespace {

constexpr qsizetype kReadPiece = 32 * 1024;

// The next piece of the input; empty at its end.
Result<QByteArray> readPiece(QFileDevice& input)
{
    QByteArray bytes = input.read(kReadPiece);
    if (bytes.isEmpty() && input.error() != QFileDevice::NoError)
        return Failure{input.errorString()};
    return bytes;
}

// Hands each piece of the input to `take` until the input ends or `take`
// returns false.
template <typename Take>
Result<void> forEachPiece(QFileDevice& input, Take&& take)
{
    for (;;) {
        const Result<QByteArray> bytes = readPiece(input);
        if (!bytes)
            return Failure{bytes.error()};
        if (bytes->isEmpty() || !take(*bytes))
            return {};
    }
}

// The start of `bytes` that decodes on its own as within the whole: behind
// the last line feed, or, in a line longer than the bytes, behind the last
// whole character that is no CR.
qsizetype wholeCharactersPrefix(QByteArrayView bytes, TextEncoding encoding)
{
    const qsizetype lineFeed = bytes.lastIndexOf('\n');
    if (lineFeed >= 0)
        return lineFeed + 1;
    if (encoding == TextEncoding::Cp932)
        return cp932::completeCharacters(bytes);
    qsizetype complete = completeUtf8Prefix(bytes);
    if (complete > 0 && bytes[complete - 1] == '\r')
        --complete;
    return complete;
}

// Reads the bytes that decide the encoding, as detectEncoding decides it for
// the whole: UTF-8 only when everything is valid UTF-8. Stops at the first
// byte that is not. `held` receives what was read when the input cannot go
// back to its start.
Result<TextEncoding> detectStreamEncoding(QFileDevice& input, QByteArray& held)
{
    const bool rewinds = !input.isSequential();
    QByteArray pending;   // a sequence cut at the end of a read
    bool valid = true;
    bool nonAscii = false;
    bool bom = false;
    bool first = true;
    const Result<void> read = forEachPiece(input, [&](const QByteArray& bytes) {
        if (!rewinds)
            held += bytes;
        pending += bytes;
        QByteArrayView view(pending);
        if (first && view.size() >= Utf8BomSize) {
            first = false;
            bom = view.startsWith(QByteArrayView(Utf8Bom, Utf8BomSize));
            if (bom)
                view = view.sliced(Utf8BomSize);
        }
        const qsizetype complete = first ? 0 : completeUtf8Prefix(view);
        const QByteArrayView checked = view.first(complete);
        nonAscii = nonAscii || !isAscii(checked);
        if (!checked.isValidUtf8()) {
            valid = false;
            return false;
        }
        pending = view.sliced(complete).toByteArray();
        return true;
    });
    if (!read)
        return Failure{read.error()};
    if (valid && !pending.isEmpty()) {
        QByteArrayView rest(pending);
        if (first && rest.startsWith(QByteArrayView(Utf8Bom, Utf8BomSize))) {
            bom = true;
            rest = rest.sliced(Utf8BomSize);
        }
        nonAscii = nonAscii || !isAscii(rest);
        valid = rest.isValidUtf8();
    }
    if (rewinds && !input.seek(0))
        return Failure{input.errorString()};
    if (valid && bom)
        return TextEncoding::Utf8WithBom;
    if (valid && nonAscii)
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

} // namespace

qsizetype completeUtf8Prefix(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;   // a continuation byte: its lead is further back
        const int length = byte < 0x80 ? 1 : (byte >= 0xF0 ? 4 : (byte >= 0xE0 ? 3 : (byte >= 0xC0 ? 2 : 1)));
        return length > back ? size - back : size;
    }
    return size;
}

Result<void> readTextPieces(QFileDevice& input, const std::function<void(QStringView)>& feed)
{
    QByteArray held;
    const Result<TextEncoding> detected = detectStreamEncoding(input, held);
    if (!detected)
        return Failure{detected.error()};
    const TextEncoding encoding = *detected;

    QByteArray carried;
    bool atStart = true;
    const auto decodeBytes = [&](QByteArrayView bytes) {
        if (atStart && encoding == TextEncoding::Utf8WithBom)
            bytes = bytes.sliced(Utf8BomSize);
        atStart = false;
        const QString text = encoding == TextEncoding::Cp932
                                 ? cp932::decode(bytes, cp932::LineBreaks::ToLineFeed)
                                 : toInternalLineBreaks(utf8ToText(bytes));
        if (!text.isEmpty())
            feed(text);
    };
    // Whole lines (or at least whole characters) go on; the rest waits for
    // the next bytes. The byte order mark is never cut: no piece ends inside it.
    const auto take = [&](QByteArrayView bytes) {
        carried += bytes;
        const qsizetype whole = wholeCharactersPrefix(carried, encoding);
        if (whole == 0)
            return;
        decodeBytes(QByteArrayView(carried).first(whole));
        carried.remove(0, whole);
    };

    for (qsizetype at = 0; at < held.size(); at += kReadPiece)
        take(QByteArrayView(held).sliced(at, std::min(kReadPiece, held.size() - at)));
    held = QByteArray();
    const Result<void> read = forEachPiece(input, [&](const QByteArray& bytes) {
        take(bytes);
        return true;
    });
    if (!read)
        return read;
    if (!carried.isEmpty() || atStart)
        decodeBytes(carried);
    return {};
}

Result<DecodedText> readTextFile(const QString& path)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return Failure{bytes.error()};
    return decodeTextFile(*bytes);
}

Result<TextEncoding> writeTextFile(const QString& path, QStringView text, TextEncoding encoding)
{
    const EncodedText encoded = encodeText(toFileLineBreaks(text), encoding);
    if (const Result<void> written = writeFileAtomically(path, encoded.bytes); !written)
        return Failure{written.error()};
    return encoded.encoding;
}

} // namespace larkpost
