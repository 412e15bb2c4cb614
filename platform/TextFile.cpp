#include "TextFile.h"

#include "Cp932.h"
#include "FileIo.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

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

// CR LF and a lone CR become LF, in place. Done on the bytes before decoding:
// neither byte can be part of a code page 932 or UTF-8 character, and the text
// is then decoded without a further copy.
void toInternalLineBreaks(QByteArray& bytes)
{
    qsizetype cr = bytes.indexOf('\r');
    if (cr < 0)
        return;
    char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype out = cr;
    while (cr >= 0) {
        data[out++] = '\n';
        qsizetype from = cr + 1;
        if (from < size && data[from] == '\n')
            ++from;
        // Move the run up to the next CR in one piece.
        const auto* next = static_cast<const char*>(std::memchr(data + from, '\r', size_t(size - from)));
        const qsizetype runEnd = next ? next - data : size;
        std::memmove(data + out, data + from, size_t(runEnd - from));
        out += runEnd - from;
        cr = next ? runEnd : -1;
    }
    bytes.truncate(out);
}

} // namespace

DecodedText decodeFileBytes(QByteArrayView bytes, bool acceptUtf8WithoutBom)
{
    // The validity checks stop at the first byte that is not UTF-8, so a code
    // page 932 file costs next to nothing here.
    if (bytes.startsWith(QByteArrayView(Utf8Bom, Utf8BomSize))) {
        const QByteArrayView rest = bytes.sliced(Utf8BomSize);
        if (rest.isValidUtf8())
            return {utf8ToText(rest), TextEncoding::Utf8WithBom};
    } else if (acceptUtf8WithoutBom && !isAscii(bytes) && bytes.isValidUtf8()) {
        return {utf8ToText(bytes), TextEncoding::Utf8};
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

DecodedText decodeTextFile(QByteArray bytes)
{
    toInternalLineBreaks(bytes);
    return decodeFileBytes(bytes);
}

TextReadResult readTextFile(const QString& path)
{
    TextReadResult result;
    auto bytes = readFileBytes(path, &result.error);
    if (!bytes)
        return result;
    DecodedText decoded = decodeTextFile(std::move(*bytes));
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
