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
// sequence at the end included).
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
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
    QString result = text.toString();
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

QString toFileLineBreaks(QStringView text)
{
    QString result = toInternalLineBreaks(text);
    if (result.isEmpty())
        return result;
    if (!result.endsWith(u'\n'))
        result += u'\n';
    result.replace(QLatin1String("\n"), QLatin1String("\r\n"));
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
