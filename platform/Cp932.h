#pragma once
// Windows code page 932: Shift-JIS with the Microsoft extensions ("①", "㈱",
// "～" as U+FF5E, the IBM kanji, half-width katakana), the code page of template
// files and of the settings file.
//
// Bytes that are not a character of the code page (0x80, 0xA0, 0xFD..0xFF, a
// lead byte without a fitting second byte, an unassigned double-byte code) are
// not lost: each such byte b becomes the private-use character U+F700 + b, which
// encoding turns back into the byte b. A file read and written again unchanged
// therefore keeps every byte (double-byte codes that the code page maps to the
// same character twice, such as the NEC and IBM forms of one kanji, are written
// in the code page's preferred form, as Windows does).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace larkpost::cp932 {

// The character that stands for an undecodable byte 0x80..0xFF.
constexpr char16_t escapeFor(unsigned char byte) { return char16_t(0xF700u + byte); }
constexpr bool isEscape(char16_t c) { return c >= 0xF780 && c <= 0xF7FF; }

// What decoding does with CR LF and a lone CR: keep them, or turn each into
// "\n" (the program's line break) in the same pass.
enum class LineBreaks { Keep, ToLineFeed };

QString decode(QByteArrayView bytes, LineBreaks lineBreaks = LineBreaks::Keep);

// The length of the longest start of `bytes` that decode() reads exactly as it
// reads it within the whole, whatever bytes follow: it ends behind a whole
// character, not behind a lead byte whose partner may follow, and not behind
// a CR that an LF may follow.
qsizetype completeCharacters(QByteArrayView bytes);

// The code page 932 form of the text, or nothing when the text holds a
// character that the code page cannot represent (or escaped bytes that would not
// read back as the same text). Never substitutes a character.
std::optional<QByteArray> encode(QStringView text);

// True when encode() succeeds: the text survives a write and a read unchanged.
bool canEncode(QStringView text);

// The longest start of the text whose code page 932 form takes at most maxBytes
// bytes. A character is never split; a character the code page cannot hold
// counts as two bytes (one outside the 16-bit range as four).
QStringView leftBytes(QStringView text, qsizetype maxBytes);

} // namespace larkpost::cp932
