#pragma once
// The text forms of integer and colour values in the settings file.

#include "reply/ReplySheet.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace larkpost {

// A whole 32-bit number: optional sign, then decimal digits, or "$" and
// hexadecimal digits (up to FFFFFFFF, taken as the 32-bit pattern). Nothing
// when the text does not convert or overflows.
std::optional<qint32> integerFromText(QStringView text);

// As integerFromText(), and a text of more than two characters starting with
// "0x" or "0X" is hexadecimal too (the reading rule of integer keys).
std::optional<qint32> profileIntegerFromText(QStringView text);

// A colour name ("clRed", "clWindow", "clNone", ...; any case) or a number as
// integerFromText() reads it. Nothing when the text is neither.
std::optional<TColor> colourFromText(QStringView text);

// The colour's name when it has one, else "$" and eight upper-case hexadecimal
// digits ("$000004FF").
QString colourToText(TColor colour);

// The message for a text that is not a whole number:
// "'abc' is not a valid integer value".
QString invalidIntegerMessage(QStringView text);

} // namespace larkpost
