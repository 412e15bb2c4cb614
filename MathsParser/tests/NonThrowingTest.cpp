// The non-throwing path (TrySetExpression, TryValue) against the throwing one:
// the same texts fail, the same values come out, and a failure leaves the same
// expression in force.

#include "MathsParser/tests/Outcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

// What the non-throwing path came to; failures are not told apart there.
struct Quiet {
    bool compiled;
    std::optional<double> value;
};

Quiet quietly(TMathsParser& parser, const std::string& text)
{
    const bool compiled = parser.TrySetExpression(text);
    return {compiled, parser.TryValue()};
}

// The throwing path on its own parser, the quiet one on another, both given
// the same history: they must agree on success and value.
void expectSamePaths(TMathsParser& loud, TMathsParser& quiet, const std::string& text)
{
    bool loudCompiled = true;
    try {
        loud.SetExpression(text);
    } catch (const mathsparser::Exception&) {
        loudCompiled = false;
    }
    double loudValue = 0;
    const Outcome loudRead = outcomeOf([&] { loudValue = loud.Value(); });
    const Quiet q = quietly(quiet, text);
    ASSERT_EQ(q.compiled, loudCompiled) << text;
    ASSERT_EQ(q.value.has_value(), loudRead == Outcome::Value) << text << " " << loudRead;
    if (q.value) {
        ASSERT_TRUE(*q.value == loudValue) << text;
    }
}

TEST(NonThrowing, AgreesWithTheThrowingPathOnEveryKindOfText)
{
    const char* const texts[] = {
        "1+2*3",     "sqrt(16)*x", "(1",    "1)",     "2x",        "1..2", "1/0",        "0/0",
        "exp(1000)", "$cw01$",     "",      "()",     "a+1",       "pi",   "1,500+800",  "(1500+800)*1.1",
        "1+",        "sin(",       "+5",    "--3",    "[1]{2}(3)", "abc",  "ln(-1)",     "10^400",
        "2^-a",      "1e3",        "( )",   ".",      "9999999999999999999999999999999999999999999999999",
    };
    TMathsParser loud('.');
    TMathsParser quiet('.');
    loud.SetV8(0.5);
    quiet.SetV8(0.5);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        expectSamePaths(loud, quiet, text);
    }
}

TEST(NonThrowing, AgreesWithTheThrowingPathOnRandomTexts)
{
    // Short texts from the characters a span holds once its fields are in.
    static constexpr std::string_view kPieces[] = {"1", "2", "0", "5", "00", ".", ",", "+", "-", "*", "/",
                                                  "^", "(", ")", "[", "]", " ", "a", "x", "sin", "sqrt",
                                                  "ln", "pi", "$", "円", "e", "w", "\t",
                                                  "@@#", "!!", "E", "Y"};
    std::mt19937 random(1207);
    TMathsParser loud('.');
    TMathsParser quiet('.');
    int values = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += kPieces[random() % std::size(kPieces)];
        expectSamePaths(loud, quiet, text);
        values += loud.Expression() == text && quiet.TryValue().has_value();
    }
    EXPECT_GT(values, 1000);   // both paths are exercised, not only failures
}

TEST(NonThrowing, TakesTheVariableNamesIntoAccount)
{
    // Names of any characters are replaced before the text is checked.
    TMathsParser loud('.');
    TMathsParser quiet('.');
    for (TMathsParser* parser : {&loud, &quiet}) {
        parser->SetVName(1, "w");
        parser->SetVName(2, "円");
        parser->SetV1(2);
        parser->SetV2(3);
    }
    for (const char* text : {"w*円", "W+1", "w\t", "yen", "(w)(円)"}) {
        SCOPED_TRACE(text);
        expectSamePaths(loud, quiet, text);
    }
    EXPECT_EQ(quiet.TrySetExpression("w*円") ? quiet.TryValue() : std::nullopt, 6.0);
}

TEST(NonThrowing, ARejectedTextLeavesThePreviousExpressionInForce)
{
    TMathsParser parser('.');
    ASSERT_TRUE(parser.TrySetExpression("6*7"));
    EXPECT_FALSE(parser.TrySetExpression("6*"));
    EXPECT_EQ(parser.Expression(), "6*");
    EXPECT_EQ(parser.TryValue(), 42.0);
    ASSERT_TRUE(parser.TrySetExpression("1/x"));
    EXPECT_EQ(parser.TryValue(), std::nullopt);   // x is 0
    parser.SetV8(4);
    EXPECT_EQ(parser.TryValue(), 0.25);
}

} // namespace
