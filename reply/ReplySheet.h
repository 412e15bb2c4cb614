#pragma once
// The reply sheet: ten fields, each with a name ("cw01".."cw10"), a placeholder
// ("$cw01$".."$cw10$"), a default title and a default highlight colour.
// Every pass over the fields goes from field 1 to field 10.

#include <QString>
#include <QStringView>
#include <array>
#include <concepts>
#include <cstdint>

namespace larkpost {

constexpr int FieldCount = 10;

// A colour number: the low byte is red, then green, then blue. A value with the
// top bit set stands for a system colour.
using TColor = std::uint32_t;

constexpr TColor DefaultTextColour = 0x00000001;   // near black, not black
constexpr int DefaultCommaFlag = 1;
constexpr int FirstCommaField = 6;                 // comma flags exist for 6..10

// One value for each field, looked up by the field index 1..10 as the sheet
// counts its fields; iteration goes from field 1 to field 10.
template <typename T>
class SheetArray {
public:
    constexpr SheetArray() = default;
    // The values of fields 1 to 10, in that order.
    constexpr explicit SheetArray(const std::array<T, FieldCount>& byField) : values_(byField) {}

    // An index outside 1..10 throws std::out_of_range, in every build.
    constexpr T& operator[](int index) { return values_.at(slot(index)); }
    constexpr const T& operator[](int index) const { return values_.at(slot(index)); }
    // Any other index type (a size or a position counted from 0) is refused at
    // compile time rather than taken as a field index.
    template <std::integral Other>
        requires(!std::same_as<Other, int>)
    T& operator[](Other) = delete;
    template <std::integral Other>
        requires(!std::same_as<Other, int>)
    const T& operator[](Other) const = delete;

    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    void fill(const T& value) { values_.fill(value); }

    friend bool operator==(const SheetArray&, const SheetArray&) = default;

private:
    // Field 0 or a negative index becomes a slot past the end, which at() refuses.
    static constexpr std::size_t slot(int index) { return static_cast<std::size_t>(index - 1); }

    std::array<T, FieldCount> values_{};
};

using FieldTexts = SheetArray<QString>;
using FieldTitles = SheetArray<QString>;
using CommaFlags = SheetArray<int>;   // only fields 6..10 use theirs

QString fieldName(int index);           // "cw01"
QString placeholder(int index);         // "$cw01$"
// The field whose placeholder starts at `at` in `text`, or 0: a look at six
// characters, for passes that meet many "$" signs.
int placeholderFieldAt(QStringView text, qsizetype at);
QString captionLabelText(int index);    // "（$cw01$）"
QString defaultTitle(int index);
TColor defaultHighlightColour(int index);

using HighlightColours = SheetArray<TColor>;
HighlightColours defaultHighlightColours();

FieldTitles defaultTitles();
CommaFlags defaultCommaFlags();   // every flag DefaultCommaFlag

// The titles that switch the amount handling on (compared exactly).
QString priceTitle();      // field 3
QString shippingTitle();   // field 4
QString totalTitle();      // field 5

} // namespace larkpost
