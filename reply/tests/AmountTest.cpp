/*
 * Checks reading amounts from text, writing them and adding them, up to the edges of the 64-bit
 * range. A Currency counts ten-thousandths, so 1500 is held as 15,000,000; the reading tables
 * compare that raw count, and the writing tables start from it or from plain whole numbers. The
 * Japanese and German locales swap the roles of comma and dot, which shows that the separators
 * come from the locale. One test writes amounts and reads them back, tying both directions
 * together.
 */
#include "reply/Amount.h"

#include <gtest/gtest.h>

#include <limits>

using namespace larkpost;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);
const QLocale kGerman(QLocale::German, QLocale::Germany);

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Unwraps the count so that the tables can list plain integers, with nullopt for a rejected text.
std::optional<std::int64_t> units(const QString& text, const QLocale& locale)
{
    const std::optional<Currency> value = TextToCurrency(text, locale);
    return value ? std::optional(value->tenThousandths) : std::nullopt;
}

struct CurrencyCase {
    const char* text;
    std::optional<std::int64_t> tenThousandths;   // nothing: rejected
};

void expectConversions(const QLocale& locale, std::initializer_list<CurrencyCase> cases)
{
    for (const CurrencyCase& c : cases)
        EXPECT_EQ(units(QString::fromUtf8(c.text), locale), c.tenThousandths) << c.text;
}

} // namespace

// Spaces around the number and a leading sign are accepted, a space inside it is not. Group commas
// need digits on both sides and may not follow the decimal point. The negative range reaches one
// ten-thousandth further than the positive one, so 922337203685477.5808 is read only with a minus
// sign.
TEST(TextToCurrency, ReadsJapaneseAmounts)
{
    expectConversions(kJapanese, {
        {"1500", 15'000'000},
        {"1,500", 15'000'000},
        {"1,234,567", 12'345'670'000},
        {"-1,500", -15'000'000},
        {"+12", 120'000},
        {"  800 ", 8'000'000},
        {"1500.5", 15'005'000},
        {"-0.4", -4'000},
        {"0.1234", 1'234},
        {".5", 5'000},
        {"7.", 70'000},
        {"0.12345", 1'235},        // fifth place rounds halves away from zero
        {"0.12344999", 1'234},
        {"-0.00005", -1},
        {"0001", 10'000},
        {"922,337,203,685,477.5807", kMax},
        {"-922337203685477.5808", kMin},
        {"922337203685477.5808", std::nullopt},
        {"1000000000000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 500", std::nullopt},
        {",500", std::nullopt},
        {"1,", std::nullopt},
        {"1,,500", std::nullopt},
        {"1.5,0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1E3", std::nullopt},
        {"１５００", std::nullopt},   // full-width digits
    });
}

// The dot groups digits here, so "1.500" is fifteen hundred and "1,5" is one and a half. "1,500.5"
// fails because a group separator follows the decimal one.
TEST(TextToCurrency, ReadsGermanSeparators)
{
    expectConversions(kGerman, {
        {"1.500", 15'000'000},
        {"1.500,25", 15'002'500},
        {"-0,5", -5'000},
        {"1,5", 15'000},
        {"1,500.5", std::nullopt},
    });
}

// These values are whole numbers, not ten-thousandths. Up to 18 digits are written in full; from
// 10^18 on, the text has an exponent and at most 15 significant digits, without trailing zeros.
// For kMax the digits 9.22337203685477 are followed by a 5, which rounds the last place up to 8.
TEST(FormatAmount, WritesWholeNumbers)
{
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1500, "-1,500"},
        {1000000, "1,000,000"},
        {100'000'000'000'000'000, "100,000,000,000,000,000"},
        {999'999'999'999'999'999, "999,999,999,999,999,999"},
        {-999'999'999'999'999'999, "-999,999,999,999,999,999"},
        {1'000'000'000'000'000'000, "1E18"},
        {-1'000'000'000'000'000'000, "-1E18"},
        {1'500'000'000'000'000'000, "1.5E18"},
        {6'917'529'027'641'081'856, "6.91752902764108E18"},   // 0.75 * 2^63
        {1'234'567'890'123'449'999, "1.23456789012345E18"},  // sixteenth digit 4: cut
        {1'234'567'890'123'450'000, "1.23456789012345E18"},
        {1'234'567'890'123'455'000, "1.23456789012346E18"},  // sixteenth digit 5: up
        {1'999'999'999'999'999'999, "2E18"},                 // the carry runs through
        {kMax, "9.22337203685478E18"},
        {kMin, "-9.22337203685478E18"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(c.value, kJapanese), QString::fromUtf8(c.text)) << c.value;
}

TEST(FormatAmount, UsesTheLocaleSeparators)
{
    EXPECT_EQ(FormatAmount(std::int64_t{1234567}, kGerman), u"1.234.567");
    EXPECT_EQ(FormatAmount(std::int64_t{-1'500'000'000'000'000'000}, kGerman), u"-1,5E18");
}

// Rounding leaves whole units: 25,000 ten-thousandths are 2.5 and give 3, and -25,000 give -3. The
// two extremes round outward to 922,337,203,685,478, which is itself too large for a Currency.
TEST(FormatAmount, RoundsCurrencyHalvesAwayFromZero)
{
    const struct {
        std::int64_t tenThousandths;
        const char* text;
    } cases[] = {
        {5'000, "1"},
        {4'999, "0"},
        {25'000, "3"},
        {-25'000, "-3"},
        {-4'000, "0"},   // rounds to zero: no sign
        {-4'999, "0"},
        {-5'000, "-1"},
        {15'005'000, "1,501"},
        {15'004'000, "1,500"},
        {kMax, "922,337,203,685,478"},
        {kMin, "-922,337,203,685,478"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(Currency{c.tenThousandths}, kJapanese), QString::fromUtf8(c.text))
            << c.tenThousandths;
}

// This holds for whole amounts, since writing drops the fraction. The largest here,
// 922,337,203,685,477, is the last whole amount whose count still fits in 64 bits.
TEST(FormatAmount, WhatItWritesReadsBackAsTheSameAmount)
{
    for (const QLocale& locale : {kJapanese, kGerman}) {
        for (std::int64_t whole : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{999},
                                   std::int64_t{-1234}, std::int64_t{1'000'000},
                                   std::int64_t{-98'765'432'109}, std::int64_t{922'337'203'685'477},
                                   std::int64_t{-922'337'203'685'477}}) {
            const QString text = FormatAmount(Currency{whole * Currency::Scale}, locale);
            const std::optional<Currency> back = TextToCurrency(text, locale);
            ASSERT_TRUE(back) << text.toStdString();
            EXPECT_EQ(back->tenThousandths, whole * Currency::Scale) << text.toStdString();
        }
    }
}

// It is the sum that must be in range: the two extremes add up to -1, which is a valid result.
TEST(AddExactly, FailsOutsideTheRange)
{
    EXPECT_EQ(addExactly(Currency{15'000'000}, Currency{8'000'000}), Currency{23'000'000});
    EXPECT_EQ(addExactly(Currency{kMax}, Currency{1}), std::nullopt);
    EXPECT_EQ(addExactly(Currency{kMin}, Currency{-1}), std::nullopt);
    EXPECT_EQ(addExactly(Currency{kMin}, Currency{kMax}), Currency{-1});
}
