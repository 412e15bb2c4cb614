#pragma once
// Reading and writing template files.
//
// Reading: a file that starts with a UTF-8 byte order mark, or that is valid
// UTF-8 and holds non-ASCII bytes, is UTF-8; anything else is code page 932.
// CR LF, a lone LF, a lone CR and the Unicode line and paragraph separators
// each end a line; inside the program a line break is "\n".
//
// Writing: every line of the text is followed by CR LF (a final "\n" ends the
// last line and does not start an empty one), in the encoding the file was read
// in. Text that code page 932 cannot hold is written as UTF-8 with a byte order
// mark, so that it reads back unchanged. Writes are atomic: a failed write
// leaves the old file whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

#include "common/Result.h"

class QFileDevice;

namespace larkpost {

enum class TextEncoding {
    Cp932,
    Utf8,          // without byte order mark
    Utf8WithBom,
};

struct DecodedText {
    QString text;            // line breaks as they stand in the bytes
    TextEncoding encoding = TextEncoding::Cp932;
};

// A file's bytes as text. UTF-8 when they start with a UTF-8 byte order mark
// (dropped) and are valid UTF-8 after it, or, with acceptUtf8WithoutBom, when
// they are valid UTF-8 holding non-ASCII bytes; code page 932 otherwise, so that
// no byte is ever lost to a replacement character.
DecodedText decodeFileBytes(QByteArrayView bytes, bool acceptUtf8WithoutBom = true);

struct EncodedText {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Cp932;
};

// The text in the encoding the file was read in, with the byte order mark for
// Utf8WithBom. Code page 932 becomes UTF-8 with a byte order mark when the text
// does not fit it, or when its bytes would read back as UTF-8 (decodeFileBytes
// with the same acceptUtf8WithoutBom).
EncodedText encodeText(QStringView text, TextEncoding preferred, bool acceptUtf8WithoutBom = true);

// CR LF, lone LF and lone CR each become "\n"; so do the line and paragraph
// separators (U+2028, U+2029), which the template view shows as line breaks.
QString toInternalLineBreaks(QStringView text);

// A template file's bytes (from a file or standard input) as the program's text:
// decoded as decodeFileBytes does, with "\n" line breaks.
DecodedText decodeTextFile(QByteArrayView bytes);

// Each line of the text followed by CR LF; a text ending in "\n" gets no extra
// empty line, and an empty text gives nothing.
QString toFileLineBreaks(QStringView text);

// A template file's text handed to `feed` in pieces as `input` (open for
// reading: a file or standard input) is read, decoded and with "\n" line breaks
// exactly as decodeTextFile gives the whole, for files too large to hold.
// Pieces end at line ends where the lines allow it and never inside a
// character or a CR LF. The encoding is decided first: a file is read twice
// when it is UTF-8; standard input is held until the encoding is known (at its
// first byte that is not UTF-8, at its end for UTF-8). Fails when reading
// fails; what was fed by then stays fed.
Result<void> readTextPieces(QFileDevice& input, const std::function<void(QStringView)>& feed);

// The text with "\n" line breaks and the encoding it was read in. Fails for a
// missing file, a folder or an unreadable file.
Result<DecodedText> readTextFile(const QString& path);

// `encoding` is the encoding the file was read in (Cp932 for a new template);
// gives the encoding written.
Result<TextEncoding> writeTextFile(const QString& path, QStringView text,
                                   TextEncoding encoding = TextEncoding::Cp932);

// The length of the start of `bytes` that holds no cut UTF-8 sequence at its
// end (the rest may be completed by the next bytes read).
qsizetype completeUtf8Prefix(QByteArrayView bytes);

} // namespace larkpost
