#pragma once
// The reply sheet: ten fields, each with a name ("cw01".."cw10"), a placeholder
// ("$cw01$".."$cw10$"), a default title and a default highlight colour.
// Every pass over the fields goes from field 1 to field 10.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace larkpost {

constexpr int FieldCount = 10;

// A colour number: the low byte is red, then green, then blue. A value with the
// top bit set stands for a system colour.
using TColor = std::uint32_t;

constexpr TColor DefaultTextColour = 0x00000001;   // near black, not black
constexpr int DefaultCommaFlag = 1;
constexpr int FirstCommaField = 6;                 // comma flags exist for 6..10

using FieldTexts = std::array<QString, FieldCount>;  // index 0 is field 1
using FieldTitles = std::array<QString, FieldCount>; // index 0 is field 1
using CommaFlags = std::array<int, FieldCount>;      // only fields 6..10 use theirs

QString fieldName(int index);           // "cw01"
QString placeholder(int index);         // "$cw01$"
// The field whose placeholder starts at `at` in `text`, or 0: a look at six
// characters, for passes that meet many "$" signs.
int placeholderFieldAt(QStringView text, qsizetype at);
QString captionLabelText(int index);    // "（$cw01$）"
QString defaultTitle(int index);
TColor defaultHighlightColour(int index);

using HighlightColours = std::array<TColor, FieldCount>;   // index 0 is field 1
HighlightColours defaultHighlightColours();

FieldTitles defaultTitles();
CommaFlags defaultCommaFlags();   // every flag DefaultCommaFlag

// The titles that switch the amount handling on (compared exactly).
QString priceTitle();      // field 3
QString shippingTitle();   // field 4
QString totalTitle();      // field 5

} // namespace larkpost
