// The code page 932 and UTF-8 decoders of template and settings files.
//
// Input: any bytes, taken both as the bytes of a file and as UTF-16 text.
//
// What must hold, in the terms of "what a file read and written again gives":
// - Bytes to text: code page 932 decoding never fails, and encoding the text
//   again always succeeds, gives as many bytes and decodes to the same text.
//   The bytes themselves are the same except where the code page has two codes
//   for one character (the NEC and IBM forms of a kanji), of which the
//   preferred one is written.
// - A file's bytes, decoded as the program reads a template (UTF-8 where it is
//   UTF-8, code page 932 otherwise) and encoded in the encoding it was read in,
//   read back as the same text; UTF-8 comes back byte for byte. A code page 932
//   file is written as UTF-8 with a byte order mark only where its code page
//   form would read back as UTF-8.
// - Text to bytes: a text that encodes decodes back to itself; the longest
//   start that fits n bytes is a start of the text and fits.

#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace larkpost;

[[noreturn]] void fail(const char* what, QByteArrayView bytes)
{
    std::fprintf(stderr, "%s: %s\n", what, bytes.toByteArray().toHex(' ').constData());
    std::abort();
}

void checkBytesToText(QByteArrayView bytes)
{
    const QString text = cp932::decode(bytes);
    const std::optional<QByteArray> again = cp932::encode(text);
    if (!again)
        fail("decoded text does not encode", bytes);
    if (again->size() != bytes.size() || cp932::decode(*again) != text)
        fail("decoded text encodes differently", bytes);
}

void checkFileRoundTrip(QByteArrayView bytes)
{
    for (const bool acceptUtf8WithoutBom : {true, false}) {
        const DecodedText read = decodeFileBytes(bytes, acceptUtf8WithoutBom);
        const EncodedText written = encodeText(read.text, read.encoding, acceptUtf8WithoutBom);
        // Code page 932 turns into UTF-8 with a byte order mark only where its
        // own form (a character with two codes written in the other one) would
        // read back as UTF-8.
        if (written.encoding != read.encoding
            && !(read.encoding == TextEncoding::Cp932 && written.encoding == TextEncoding::Utf8WithBom
                 && decodeFileBytes(*cp932::encode(read.text), acceptUtf8WithoutBom).encoding != TextEncoding::Cp932))
            fail("a file read in is written in another encoding", bytes);
        if (decodeFileBytes(written.bytes, acceptUtf8WithoutBom).text != read.text)
            fail("a file written unchanged reads back differently", bytes);
        if (read.encoding != TextEncoding::Cp932 && written.bytes != bytes)
            fail("a UTF-8 file written unchanged changes its bytes", bytes);
    }
}

void checkTextToBytes(QStringView text, QByteArrayView input)
{
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (bytes.has_value() != cp932::canEncode(text))
        fail("canEncode disagrees with encode", input);
    if (bytes && cp932::decode(*bytes) != text)
        fail("encoded text decodes differently", input);

    for (const qsizetype limit : {qsizetype(0), qsizetype(1), text.size() / 2, text.size()}) {
        const QStringView start = cp932::leftBytes(text, limit);
        if (!text.startsWith(start))
            fail("leftBytes is not a start of the text", input);
        if (const auto encoded = cp932::encode(start); encoded && encoded->size() > limit)
            fail("leftBytes does not fit its limit", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkBytesToText(bytes);
    checkFileRoundTrip(bytes);
    const QStringView text(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    checkTextToBytes(text, bytes);
    return 0;
}
