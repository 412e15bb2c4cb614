/*
 * Converts typed money text to a fixed-point number of ten-thousandths, adds such numbers exactly,
 * and writes whole amounts for display. TextToCurrency walks the text once, moving a shared
 * position through sign, whole part and fraction, and gives nothing unless the whole text is used
 * up. Digits are gathered as unsigned magnitudes and the sign is applied last, so the most
 * negative 64-bit value works too. Formatting a Currency rounds to units first and then uses the
 * whole-number overload.
 */
#include "reply/Amount.h"

#include <array>
#include <limits>

namespace larkpost {
namespace {

constexpr std::uint64_t kExponentFormFrom = 1'000'000'000'000'000'000ULL;   // 10^18
constexpr int kSignificantDigits = 15;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int digitValue(QChar c) { return c.unicode() - u'0'; }

std::uint64_t magnitudeOf(std::int64_t n)
{
    // Written on unsigned numbers so that the most negative value has one too.
    return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// Consumes `token` at `pos` when the text continues with it.
bool take(QStringView text, qsizetype& pos, QStringView token)
{
    // An empty token never matches. Otherwise a locale with an empty group separator would "find"
    // one after each digit, and "12.5" would be refused because no digit follows it. `pos` must
    // not be past the end.
    if (token.isEmpty() || !text.sliced(pos).startsWith(token))
        return false;
    pos += token.size();
    return true;
}

QString groupedDigits(std::uint64_t magnitude, const QString& groupSeparator)
{
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 * groupSeparator.size());
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits left form full groups: 1234567 gets one before the 2
        // (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += groupSeparator;
        out += digits[i];
    }
    return out;
}

// The short floating-point form: `kSignificantDigits` digits at most, rounded
// halves up in magnitude, trailing zeros dropped, "E" and the exponent.
QString exponentForm(std::uint64_t magnitude, const QString& decimalSeparator)
{
    QString digits = QString::number(magnitude);
    int exponent = static_cast<int>(digits.size()) - 1;
    if (digits.size() > kSignificantDigits) {
        const bool roundUp = digits[kSignificantDigits] >= u'5';
        digits.truncate(kSignificantDigits);
        if (roundUp) {
            // Carries the rounding leftwards through nines: 1999999999999999500 keeps
            // 199999999999999, the next digit is 9, and the result is "2E18".
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits[i] == u'9')
                digits[i--] = u'0';
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                // All kept digits were nines, so the number grew by one digit; dropping the last
                // zero keeps the length and the exponent takes up the growth.
                digits.prepend(u'1');
                digits.chop(1);
                ++exponent;
            }
        }
    }
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out = digits.first(1);
    if (digits.size() > 1)
        out += decimalSeparator + digits.sliced(1);
    return out + u'E' + QString::number(exponent);
}

} // namespace

std::optional<Currency> TextToCurrency(const QString& input, const QLocale& locale)
{
    const QString trimmed = input.trimmed();
    const QStringView text(trimmed);
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    qsizetype pos = 0;

    bool negative = false;
    if (take(text, pos, u"-") || take(text, pos, locale.negativeSign()))
        negative = true;
    else if (!take(text, pos, u"+"))
        take(text, pos, locale.positiveSign());

    // The whole part. Anything from 10^15 on is outside the range, so the
    // accumulator stops there, before the scaling below could overflow.
    constexpr std::uint64_t kWholeCap = 1'000'000'000'000'000ULL;
    std::uint64_t whole = 0;
    int digitCount = 0;
    while (pos < text.size()) {
        if (isAsciiDigit(text[pos])) {
            whole = whole * 10 + static_cast<std::uint64_t>(digitValue(text[pos]));
            if (whole >= kWholeCap)
                return std::nullopt;
            ++digitCount;
            ++pos;
        } else if (digitCount > 0 && isAsciiDigit(text[pos - 1]) && take(text, pos, group)) {
            // Group sizes are not checked: with "," as separator, "1,2" reads as 12, while "1,,2"
            // and "1," give nothing.
            if (pos >= text.size() || !isAsciiDigit(text[pos]))
                return std::nullopt;   // a separator must stand between digits
        } else {
            break;
        }
    }

    // The fraction: four places are kept, the fifth decides the rounding.
    std::uint64_t fraction = 0;
    bool roundUp = false;
    if (take(text, pos, decimal)) {
        int places = 0;
        for (; pos < text.size() && isAsciiDigit(text[pos]); ++pos, ++places) {
            const int digit = digitValue(text[pos]);
            if (places < 4)
                fraction = fraction * 10 + static_cast<std::uint64_t>(digit);
            else if (places == 4)
                roundUp = digit >= 5;
        }
        // Fraction digits count as digits, so with "." as decimal separator ".5" and "5." are
        // amounts, but a lone "." is not.
        digitCount += places;
        // Pads to four places: "1.5" has fraction 5 after one place and 5000 here.
        for (; places < 4; ++places)
            fraction *= 10;
    }
    if (pos != text.size() || digitCount == 0)
        return std::nullopt;

    // "1.23456" gives 10000 + 2345 + 1 = 12346. A carry into the units needs no special step:
    // "0.99999" gives 9999 + 1 = 10000, one unit. With `whole` below 10^15 the sum stays within
    // 10^19, which fits in 64 unsigned bits.
    const std::uint64_t magnitude =
        whole * static_cast<std::uint64_t>(Currency::Scale) + fraction + (roundUp ? 1 : 0);
    constexpr auto kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative range reaches one further than the positive, so 2^63 is accepted only with a
    // minus sign.
    if (magnitude > kMaxPositive + (negative ? 1 : 0))
        return std::nullopt;
    if (negative)
        return Currency{static_cast<std::int64_t>(std::uint64_t{0} - magnitude)};
    return Currency{static_cast<std::int64_t>(magnitude)};
}

std::optional<Currency> addExactly(Currency a, Currency b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.tenThousandths, b.tenThousandths, &sum))
        return std::nullopt;
    return Currency{sum};
}

QString FormatAmount(std::int64_t whole, const QLocale& locale)
{
    const std::uint64_t magnitude = magnitudeOf(whole);
    const QString body = magnitude >= kExponentFormFrom
        ? exponentForm(magnitude, locale.decimalPoint())
        : groupedDigits(magnitude, locale.groupSeparator());
    return whole < 0 ? u'-' + body : body;
}

QString FormatAmount(Currency value, const QLocale& locale)
{
    constexpr std::int64_t kHalf = Currency::Scale / 2;
    // Division truncates towards zero and the remainder keeps the sign: -15000 gives -1 and -5000,
    // then rounds to -2. Units stay below 10^15 in magnitude, so the step cannot overflow and the
    // exponent form is not reached from here.
    std::int64_t whole = value.tenThousandths / Currency::Scale;
    const std::int64_t rest = value.tenThousandths % Currency::Scale;
    if (rest >= kHalf)
        ++whole;
    else if (rest <= -kHalf)
        --whole;
    return FormatAmount(whole, locale);
}

} // namespace larkpost
