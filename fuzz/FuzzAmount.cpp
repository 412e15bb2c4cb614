// Amounts: TextToCurrency on any text, and the round trip of FormatAmount.
//
// Input: the first byte picks the locale; the rest is the text the user typed
// (UTF-8), and its first eight bytes are also taken as a raw 64-bit number.
//
// What must hold: every text FormatAmount writes converts back to the same
// whole amount (when that amount lies inside the currency range, else it is
// refused); so does the writing of any amount TextToCurrency accepted.

#include "reply/Amount.h"

#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using larkpost::Currency;

const QLocale& localeFor(std::uint8_t selector)
{
    static const std::array<QLocale, 6> locales{
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale::c(),
        QLocale(QLocale::German, QLocale::Germany),          // "." groups, "," decimals
        QLocale(QLocale::French, QLocale::France),           // narrow no-break space groups
        QLocale(QLocale::German, QLocale::Switzerland),      // "’" groups
        QLocale(QLocale::Arabic, QLocale::Egypt),            // Arabic separators and minus
    };
    return locales[selector % locales.size()];
}

// The whole amount FormatAmount shows for a currency value: halves away from zero.
std::int64_t roundedWhole(Currency value)
{
    std::int64_t whole = value.tenThousandths / Currency::Scale;
    const std::int64_t rest = value.tenThousandths % Currency::Scale;
    if (rest >= Currency::Scale / 2)
        ++whole;
    else if (rest <= -Currency::Scale / 2)
        --whole;
    return whole;
}

// The whole amount as a currency value, or nothing outside the currency range.
std::optional<Currency> asCurrency(std::int64_t whole)
{
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(whole, Currency::Scale, &scaled))
        return std::nullopt;
    return Currency{scaled};
}

void expectRoundTrip(const QString& written, std::int64_t whole, const QLocale& locale)
{
    const std::optional<Currency> back = larkpost::TextToCurrency(written, locale);
    if (back != asCurrency(whole)) {
        std::fprintf(stderr, "%lld written as \"%s\" (%s) reads back as %s\n", qlonglong(whole),
                     qPrintable(written), qPrintable(locale.name()),
                     back ? qPrintable(QString::number(back->tenThousandths)) : "nothing");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = localeFor(data[0]);
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto restSize = qsizetype(size - 1);

    const QString typed = QString::fromUtf8(rest, restSize);
    if (const std::optional<Currency> value = larkpost::TextToCurrency(typed, locale))
        expectRoundTrip(larkpost::FormatAmount(*value, locale), roundedWhole(*value), locale);

    if (restSize >= 8) {
        std::int64_t raw = 0;
        std::memcpy(&raw, rest, sizeof raw);
        const Currency value{raw};
        expectRoundTrip(larkpost::FormatAmount(value, locale), roundedWhole(value), locale);
        // A whole number as the bracket pass writes it: from 10^18 on it is in
        // exponent form, far outside the currency range, and is refused.
        expectRoundTrip(larkpost::FormatAmount(raw, locale), raw, locale);
    }
    return 0;
}
