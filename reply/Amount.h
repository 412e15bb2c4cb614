#pragma once
// Money amounts: the currency value (a whole number of ten-thousandths, so four
// decimal places are exact), its conversion from what the user typed, and the
// "#,##0" writing shared by the amount fields and the bracket pass.

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace larkpost {

struct Currency {
    static constexpr std::int64_t Scale = 10000;   // ten-thousandths per unit
    std::int64_t tenThousandths = 0;

    friend bool operator==(Currency, Currency) = default;
};

// Reads a typed amount in the given locale: an optional sign ("-", the locale's
// minus sign or "+"), digits with the locale's group separator between digits
// of the whole part, and an optional fraction after the locale's decimal
// separator. Blanks around the number are ignored. Fractions longer than four
// places are rounded to four, halves away from zero. Nothing for an empty text,
// anything that is not such a number, and values outside the 64-bit range.
std::optional<Currency> TextToCurrency(const QString& text, const QLocale& locale);

// The exact sum, or nothing when it leaves the 64-bit range.
std::optional<Currency> addExactly(Currency a, Currency b);

// "#,##0": ASCII digits in groups of three with the locale's group separator,
// "-" before a negative number, zero without a sign. From 10^18 in magnitude
// the number is written in the short floating-point form instead: at most 15
// significant digits, then "E" and the power of ten ("1E18", "-1.5E18",
// "6.91752902764108E18"), the mantissa using the locale's decimal separator.
QString FormatAmount(std::int64_t whole, const QLocale& locale);

// The value rounded to a whole number, halves away from zero, then written as
// above.
QString FormatAmount(Currency value, const QLocale& locale);

} // namespace larkpost
