// Variables and their names, the decimal separator and the language probe.

#include "MathsParser/tests/Outcome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The expression is compiled once and its value is worked out again at each read. x starts at 0,
// so the first read gives 1, and after SetV8(2.5) the same compiled expression gives 3.5.
TEST(Variables, AreReadAtEveryReadOfTheValue)
{
    TMathsParser parser('.');
    parser.SetExpression("x+1");
    EXPECT_EQ(parser.Value(), 1);
    parser.SetV8(2.5);
    EXPECT_EQ(parser.Value(), 3.5);

    // The default names a to g stand for V1 to V7, so values[i] belongs to variable i + 1.
    parser.SetExpression("a*b-c/d+e^f-g");
    const double values[] = {2, 3, 8, 4, 2, 3, 1};
    for (int i = 0; i < 7; ++i)
        parser.SetV(i + 1, values[i]);
    // By stages: 2^3 = 8, 8/4 = 2 and 2*3 = 6, then the subtractions 6 - 2 = 4 and 8 - 1 = 7, and
    // last the addition 4 + 7 = 11.
    EXPECT_EQ(parser.Value(), (2 * 3 - 8.0 / 4) + (8 - 1));   // "-" before "+", each from the left
    EXPECT_EQ(parser.V3(), 8);
}

// A name matters only while SetExpression runs. Renaming V8 leaves the compiled expression reading
// the same variable, while the next text must use the new name. The parser accepts a new
// expression after the rejected one.
TEST(Variables, TakeTheirNamesWhenTheExpressionIsWritten)
{
    TMathsParser parser('.');
    parser.SetExpression("x+1");
    parser.SetV8Name("y");
    parser.SetV8(2);
    EXPECT_EQ(parser.Value(), 3);   // still compiled with "x"
    EXPECT_THROW(parser.SetExpression("x+1"), mathsparser::ESyntaxError);
    parser.SetExpression("y+1");
    EXPECT_EQ(parser.Value(), 3);
}

// Each case names V1 and V2 and leaves V3 to V8 with their defaults. In the "e" case V5 also
// starts as "e", yet the result is 1 + 10 = 11, so V1 holds the name; V5 would have added 0. With
// "k" and "kk", the longer name must be matched first, or "kk" would be read as two k's.
TEST(Variables, ResolveNamesLongestFirstAndThenByHigherNumber)
{
    const struct {
        const char* names[2];
        const char* text;
        Outcome outcome;
        double expected;   // with V1 = 10 and V2 = 3
    } cases[] = {
        {{"k", "kk"}, "kk-k", Outcome::Value, 3 - 10},
        {{"A", "b"}, "a+1", Outcome::Value, 11},
        {{"A", "a"}, "a+1", Outcome::Value, 4},        // both survive; the higher number takes "a"
        {{"ab", "b"}, "ab*b", Outcome::Value, 30},
        {{"e", "x"}, "exp(0)+e", Outcome::Value, 11},  // function names are gone before the variables
        {{"i", "b"}, "pi-pi+i", Outcome::Value, 10},   // so is "pi"
        {{"t", "b"}, "10t", Outcome::SyntaxError, 0},  // written together: slot "1001"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new parser for each case, because names and values set on one parser would carry over
        // into the next case.
        TMathsParser parser('.');
        parser.SetV1Name(c.names[0]);
        parser.SetV2Name(c.names[1]);
        parser.SetV1(10);
        parser.SetV2(3);
        double value = 0;
        // A wrong outcome ends the test here, so the value is compared only when the expression
        // was really computed.
        ASSERT_EQ(evaluate(parser, c.text, &value), c.outcome);
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(value, c.expected);
        }
    }
}

// Of two equal names the lower-numbered variable keeps its name and the other's becomes empty. The
// text "(1" is rejected for its bracket, but the clearing has already taken effect and is not
// undone. V8, whose name is unique, keeps "x".
TEST(Variables, DuplicateNamesAreClearedEvenWhenTheTextIsRejected)
{
    TMathsParser parser('.');
    parser.SetV1Name("a");
    parser.SetV2Name("a");
    parser.SetV5Name("q");
    parser.SetV7Name("q");
    EXPECT_THROW(parser.SetExpression("(1"), mathsparser::EMissMatchingBracket);
    EXPECT_EQ(parser.V1Name(), "a");
    EXPECT_EQ(parser.V2Name(), "");
    EXPECT_EQ(parser.V5Name(), "q");
    EXPECT_EQ(parser.V7Name(), "");
    EXPECT_EQ(parser.V8Name(), "x");
}

// The first SetExpression succeeds with the default names. The clash made afterwards must still be
// found, so the check for duplicates cannot be something done once per parser.
TEST(Variables, ANameGivenAfterACompileIsCheckedAtTheNext)
{
    TMathsParser parser('.');
    parser.SetExpression("1");
    parser.SetV1Name("a");
    parser.SetV2Name("a");
    EXPECT_THROW(parser.SetExpression("(1"), mathsparser::EMissMatchingBracket);
    EXPECT_EQ(parser.V1Name(), "a");
    EXPECT_EQ(parser.V2Name(), "");
}

// Variables are numbered from 1 to 8, hence names[i - 1]. The calls with 0, 9 and -1 cover both
// sides of that range, for reading a value, setting a value and setting a name.
TEST(Variables, DefaultsAndIndexRange)
{
    TMathsParser parser('.');
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "x"};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(parser.VName(i), names[i - 1]);
        EXPECT_EQ(parser.V(i), 0);
    }
    EXPECT_THROW(parser.V(0), std::out_of_range);
    EXPECT_THROW(parser.SetV(9, 1), std::out_of_range);
    EXPECT_THROW(parser.SetVName(-1, "z"), std::out_of_range);
}

// With a comma as separator, fractions fail in either spelling but in different ways: the ones
// with a point raise EConvertError, while "1,5" and the text put in for pi raise ESyntaxError.
TEST(DecimalSeparator, CommaReadsWholeNumbersAndRejectsFractions)
{
    TMathsParser parser(',');
    double value = 0;
    EXPECT_EQ(evaluate(parser, "12+3", &value), Outcome::Value);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(evaluate(parser, "1.5"), Outcome::ConvertError);
    EXPECT_EQ(evaluate(parser, "."), Outcome::ConvertError);
    EXPECT_EQ(evaluate(parser, "pi"), Outcome::SyntaxError);   // 3,14159265358979
    EXPECT_EQ(evaluate(parser, "1,5"), Outcome::SyntaxError);
}

TEST(DecimalSeparator, ComesFromTheCLocaleWhenNotGiven)
{
    TMathsParser parser;   // the tests run in the C locale
    double value = 0;
    EXPECT_EQ(evaluate(parser, "1.5*2", &value), Outcome::Value);
    EXPECT_EQ(value, 3);
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. An
// empty LC_ALL is passed over, so the second case gives 1, whereas "C.UTF-8" there gives 0
// although LANG is Japanese.
TEST(LanguageProbe, AnswersJapaneseForAJapaneseLocale)
{
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    } cases[] = {
        {"ja_JP.UTF-8", "en_US", "en_US", 1},
        {"", "ja_JP", "en_US", 1},
        {nullptr, nullptr, "ja_JP.eucJP", 1},
        {"C.UTF-8", nullptr, "ja_JP", 0},
        {nullptr, "en_GB", "ja_JP", 0},
        {nullptr, nullptr, nullptr, 0},
    };
    // A null pointer removes the variable, since unset and set to an empty text are separate cases
    // in the table.
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(TMathsParser::ProbeLanguage(), c.expected) << (c.lcAll ? c.lcAll : "-") << " / "
                                                             << (c.lcMessages ? c.lcMessages : "-") << " / "
                                                             << (c.lang ? c.lang : "-");
        // A parser built under this environment must report the same language as the static probe.
        EXPECT_EQ(TMathsParser().Language(), c.expected);
    }
    set("LC_ALL", "C.UTF-8");
    // Later tests in this process then see LC_ALL as the only one of the three set, and no
    // Japanese locale from the last cases.
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

} // namespace
