/*
 * Checks the conversions between the texts of a settings file and its integers and colours. Tables
 * of cases go through two integer readers, which differ only in taking a "0x" prefix, and through
 * the colour reader and writer, which must undo each other. Text that does not convert gives an
 * empty optional, so the caller can tell it from a real 0.
 */
#include "settings/ProfileValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace larkpost;

TEST(ProfileValues, IntegerTexts)
{
    struct Case {
        const char* text;
        std::optional<qint32> plain;     // integerFromText
        std::optional<qint32> profile;   // profileIntegerFromText
    };
    const auto none = std::nullopt;
    // Decimal texts must fit the signed 32-bit range, while "$" texts may use all 32 bits: eight
    // digits f are the pattern of -1, and a ninth digit is too many.
    const Case cases[] = {
        {"123", 123, 123},
        {"-5", -5, -5},
        {"+7", 7, 7},
        {"007", 7, 7},
        {"$FF", 255, 255},
        {"$ffffffff", -1, -1},                 // hexadecimal is the 32-bit pattern
        {"-$1", -1, -1},
        {"$100000000", none, none},
        {"2147483647", std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()},
        {"-2147483648", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min()},
        {"2147483648", none, none},
        {"-2147483649", none, none},
        {"99999999999999999999999", none, none},
        {"0x10", none, 16},
        {"0X1f", none, 31},
        {"0x", none, none},                    // two characters only: decimal, and not a number
        {"0x-5", none, none},
        {"", none, none},
        {"$", none, none},
        {"-", none, none},
        {"12a", none, none},
        {"1.5", none, none},
        {" 1", none, none},
        {"１２", none, none},                   // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(integerFromText(QString::fromUtf8(c.text)), c.plain);
        EXPECT_EQ(profileIntegerFromText(QString::fromUtf8(c.text)), c.profile);
    }
}

TEST(ProfileValues, ColourTexts)
{
    struct Case {
        const char* text;
        std::optional<TColor> colour;
    };
    // A name, a "$" text and a decimal number can mean the same colour: "clRed" and "255" are both
    // 0x000000FF. A negative number gives its 32-bit pattern.
    const Case cases[] = {
        {"clRed", 0x000000FF},
        {"CLRED", 0x000000FF},
        {"clwindow", 0x80000005},
        {"clInfoBk", 0x80000018},
        {"clNone", 0x1FFFFFFF},
        {"$000004FF", 0x000004FF},
        {"255", 0x000000FF},
        {"-1", 0xFFFFFFFF},
        {"$80000000", 0x80000000},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},     // only integer keys take "0x"
        {"", std::nullopt},
        {"clReddish", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourFromText(QString::fromUtf8(c.text)), c.colour) << c.text;
}

TEST(ProfileValues, ColoursAreWrittenByNameWhenTheyHaveOne)
{
    // A colour without a name becomes "$" and eight hexadecimal digits, zeros in front included.
    // 0x80000019 lies just behind clInfoBk, 0x80000018, and has no name any more.
    const std::pair<TColor, const char*> cases[] = {
        {0x000000FF, "clRed"},
        {0x00FFFFFF, "clWhite"},
        {0x00000000, "clBlack"},
        {0x8000000F, "clBtnFace"},
        {0x1FFFFFFF, "clNone"},
        {0x000004FF, "$000004FF"},
        {0x00000001, "$00000001"},
        {0xFFFFFFFF, "$FFFFFFFF"},
        {0x80000019, "$80000019"},
    };
    for (const auto& [colour, text] : cases) {
        EXPECT_EQ(colourToText(colour), QString::fromUtf8(text));
        // What is written must read back as the same colour, also with the top bit set, where the
        // integer behind it is negative.
        EXPECT_EQ(colourFromText(colourToText(colour)), colour) << text;
    }
}

TEST(ProfileValues, InvalidIntegerMessageNamesTheText)
{
    EXPECT_EQ(invalidIntegerMessage(u"abc"), u"'abc' is not a valid integer value");
}
