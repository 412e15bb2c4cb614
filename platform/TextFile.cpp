#include "TextFile.h"

#include "Cp932.h"
#include "FileIo.h"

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
    if (!text.contains(u'\r') && !text.contains(QChar::LineSeparator) && !text.contains(QChar::ParagraphSeparator))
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

TextReadResult readTextFile(const QString& path)
{
    TextReadResult result;
    const auto bytes = readFileBytes(path, &result.error);
    if (!bytes)
        return result;
    DecodedText decoded = decodeTextFile(*bytes);
    result.ok = true;
    result.text = std::move(decoded.text);
    result.encoding = decoded.encoding;
    return result;
}

TextWriteResult writeTextFile(const QString& path, QStringView text, TextEncoding encoding)
{
    const EncodedText encoded = encodeText(toFileLineBreaks(text), encoding);
    TextWriteResult result;
    result.encoding = encoded.encoding;
    result.ok = writeFileAtomically(path, encoded.bytes, &result.error);
    return result;
}

} // namespace larkpost
