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

// The bytes as UTF-8, or nothing when they are not valid UTF-8 (an incomplete
// sequence at the end included). Decoded in pieces, so that a code page 932
// file is given up on at its first non-ASCII character instead of at its end.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    constexpr qsizetype PieceSize = 64 * 1024;
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text;
    text.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        qsizetype end = std::min(PieceSize, bytes.size());
        // A piece ends before the start of a character, never inside one.
        while (end < bytes.size() && end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        if (end == 0)
            end = std::min(PieceSize, bytes.size());
        text += decoder(bytes.first(end));
        if (decoder.hasError())
            return std::nullopt;
        bytes = bytes.sliced(end);
    }
    return text;
}

} // namespace

DecodedText decodeFileBytes(QByteArrayView bytes, bool acceptUtf8WithoutBom)
{
    if (bytes.startsWith(QByteArrayView(Utf8Bom, Utf8BomSize))) {
        if (auto text = decodeUtf8(bytes.sliced(Utf8BomSize)))
            return {std::move(*text), TextEncoding::Utf8WithBom};
    } else if (acceptUtf8WithoutBom && !isAscii(bytes)) {
        if (auto text = decodeUtf8(bytes))
            return {std::move(*text), TextEncoding::Utf8};
    }
    return {cp932::decode(bytes), TextEncoding::Cp932};
}

EncodedText encodeText(QStringView text, TextEncoding preferred)
{
    if (preferred == TextEncoding::Cp932) {
        if (auto bytes = cp932::encode(text))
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
    if (!text.contains(u'\r'))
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

TextReadResult readTextFile(const QString& path)
{
    TextReadResult result;
    const auto bytes = readFileBytes(path, &result.error);
    if (!bytes)
        return result;
    DecodedText decoded = decodeFileBytes(*bytes);
    result.ok = true;
    result.text = toInternalLineBreaks(decoded.text);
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
