// The compiled form (constants, operations, result slot), the failures of a
// compile and their messages.

#include "MathsParser/ExpressionCompiler.h"
#include "MathsParser/tests/Outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mathsparser {

// Lives in the namespace of Operation because GoogleTest finds PrintTo by argument-dependent
// lookup. The casts to int keep a narrow integer type from printing as a character.
void PrintTo(const Operation& op, std::ostream* out)
{
    *out << "{step " << static_cast<int>(op.step) << ", " << int(op.first) << ", " << int(op.second) << " -> "
         << int(op.result) << "}";
}

} // namespace mathsparser

namespace {

using mathsparser::CompiledExpression;
using mathsparser::Operation;
using mathsparser::Step;

// The position gives the slot: "a" is slot 1 and "x" is slot 8, which is why the operations below
// name 1 and 8.
const mathsparser::VariableNames kDefaultNames{"a", "b", "c", "d", "e", "f", "g", "x"};

// A failed compile is raised as an exception here, so a case that should compile ends its test
// instead of comparing an empty result.
CompiledExpression compile(const std::string& text)
{
    return mathsparser::valueOrRaise(mathsparser::compileExpressionOrFailure(text, kDefaultNames, "."), 0);
}

// Constants start at slot 10, and one slot is left out between the last constant and the first
// result. In "2*(3+4)" the constants take 10 to 12, the sum goes to 14 and the product to 15.
// Without constants the first result goes to 11. A function has slot 0 as its second operand, and
// a leading minus becomes a subtraction from an added constant 0.
TEST(Compile, LaysOutConstantsOperationsAndResultSlot)
{
    const struct {
        const char* text;
        std::vector<double> constants;
        std::vector<Operation> operations;
        int resultSlot;
    } cases[] = {
        {"2*(3+4)", {2, 3, 4}, {{Step::Add, 11, 12, 14}, {Step::Multiply, 10, 14, 15}}, 15},
        {"sqrt(x)", {}, {{Step::Sqrt, 8, 0, 11}}, 11},
        {"(5)+1", {5, 1}, {{Step::Add, 10, 11, 13}}, 13},
        {"1 + 2 * 3", {1, 2, 3}, {{Step::Multiply, 11, 12, 14}, {Step::Add, 10, 14, 15}}, 15},
        // Brackets are taken from the last "(" backwards.
        {"(1+2)*(3+4)", {1, 2, 3, 4}, {{Step::Add, 12, 13, 15}, {Step::Add, 10, 11, 16}, {Step::Multiply, 16, 15, 17}}, 17},
        // A sign after an operator is folded into the operation.
        {"5--2", {5, 2}, {{Step::Add, 10, 11, 13}}, 13},
        {"2^-a", {2}, {{Step::PowerNegated, 10, 1, 12}}, 12},
        {"-5", {0, 5}, {{Step::Subtract, 10, 11, 13}}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // This is the form before constant operations are computed in advance, so even texts made
        // of constants alone still show their operations.
        const CompiledExpression compiled = compile(c.text);
        EXPECT_EQ(compiled.constants, c.constants);
        EXPECT_EQ(compiled.operations, c.operations);
        EXPECT_EQ(compiled.resultSlot, c.resultSlot);
    }
}

// The limit follows from the slot layout. With 45 ones, the constants fill slots 10 to 54, slot 55
// is left out, and the 44 additions fill 56 to 99. One more term adds a constant and an operation,
// which would put the last result in slot 101.
TEST(Compile, FillsTheTableUpToSlot99AndNoFurther)
{
    const auto sumOf = [](int terms) {
        std::string text = "1";
        for (int i = 1; i < terms; ++i)
            text += "+1";
        return text;
    };
    const CompiledExpression compiled = compile(sumOf(45));
    EXPECT_EQ(compiled.constants.size(), 45U);
    EXPECT_EQ(compiled.resultSlot, 99);

    TMathsParser parser('.');
    double value = 0;
    EXPECT_EQ(evaluate(parser, sumOf(45), &value), Outcome::Value);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(evaluate(parser, sumOf(46)), Outcome::SyntaxError);
    // Without constants there is room for 89 operations.
    const auto sumOfVariables = [](int terms) {
        std::string text = "a";
        for (int i = 1; i < terms; ++i)
            text += "+b";
        return text;
    };
    // With no constants, results start at slot 11: 90 terms need 89 additions and end at slot 99,
    // while 91 terms would need slot 100.
    parser.SetV1(1);
    parser.SetV2(2);
    EXPECT_EQ(evaluate(parser, sumOfVariables(90), &value), Outcome::Value);
    EXPECT_EQ(value, 1 + 89 * 2);
    EXPECT_EQ(evaluate(parser, sumOfVariables(91)), Outcome::SyntaxError);
}

// The three failures differ in what is wrong: bracket counts that do not match, a character the
// language does not have, or known characters that leave a number or operand missing or malformed.
// An empty text belongs to the last kind.
TEST(Compile, RejectsTextsOutsideTheLanguage)
{
    const struct {
        const char* text;
        Outcome expected;
    } cases[] = {
        {"(1+2", Outcome::MissMatchingBracket},
        {"1+2]", Outcome::MissMatchingBracket},
        {"2*y", Outcome::SyntaxError},
        {"2,000", Outcome::SyntaxError},
        {"1\t+2", Outcome::SyntaxError},
        {"1+2\n", Outcome::SyntaxError},
        {"x=1", Outcome::SyntaxError},
        {"\xef\xbc\x91+1", Outcome::SyntaxError},   // a full-width digit
        {"sin", Outcome::ConvertError},
        {"", Outcome::ConvertError},
        {"()", Outcome::ConvertError},
        {"2+", Outcome::ConvertError},
        {"1.2.3", Outcome::ConvertError},
        {"2*/3", Outcome::ConvertError},
        {"sin2", Outcome::ConvertError},
        {"2^^3", Outcome::ConvertError},
    };
    TMathsParser parser('.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(evaluate(parser, c.text), c.expected);
    }
    // Only the upper end of the range is an error: 1e400 exceeds the largest double, about
    // 1.8e308, whereas 1e-401 is accepted although no double can hold it.
    EXPECT_EQ(evaluate(parser, "1" + std::string(400, '0')), Outcome::ConvertError);   // beyond a double
    EXPECT_EQ(evaluate(parser, "0." + std::string(400, '0') + "1"), Outcome::Value);   // underflows to 0
}

// The language is set explicitly, so the locale probed at construction has no influence. The row
// with 2 shows that values other than 1 give English.
TEST(Compile, SpeaksTheChosenLanguage)
{
    const struct {
        std::int8_t language;
        const char* bracketMessage;
        const char* syntaxMessage;
    } cases[] = {
        {1, "括弧の数が一致していません。式を再点検してください。", "誤った表記が見られます。修正して下さい。"},
        {0, "Number of bracket is miss-matching. Review your expression.", "The expression is improper. Please check it."},
        {2, "Number of bracket is miss-matching. Review your expression.", "The expression is improper. Please check it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        TMathsParser parser('.');
        parser.SetLanguage(c.language);
        // Caught by hand because the message is compared as well as the type. ADD_FAILURE reports
        // a text that is accepted, and an exception of another type escapes to GoogleTest, which
        // fails the test.
        try {
            parser.SetExpression("(1+2");
            ADD_FAILURE() << "no failure";
        } catch (const mathsparser::EMissMatchingBracket& e) {
            EXPECT_STREQ(e.what(), c.bracketMessage);
        }
        try {
            parser.SetExpression("2*y");
            ADD_FAILURE() << "no failure";
        } catch (const mathsparser::ESyntaxError& e) {
            EXPECT_STREQ(e.what(), c.syntaxMessage);
        }
    }
}

// The text and the compiled expression part ways here: Expression() returns the rejected text,
// while Value() still computes 2*(3+4) = 14. The same parser takes all the texts in turn, so
// damage done by one of them would also show in the next rounds.
TEST(Compile, KeepsThePreviousExpressionWhenATextIsRejected)
{
    TMathsParser parser('.');
    parser.SetExpression("2*(3+4)");
    for (const char* rejected : {"(1", "2*y", "1.2.3", "1+2*3+", "2x"}) {
        SCOPED_TRACE(rejected);
        EXPECT_ANY_THROW(parser.SetExpression(rejected));
        EXPECT_EQ(parser.Expression(), rejected);
        EXPECT_EQ(parser.Value(), 14);
    }
}

} // namespace
