// Values of whole expressions: precedence and its quirks, the functions, the
// power rule, the error function, and the floating-point failures of a read.

#include "MathsParser/tests/Outcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct ValueCase {
    const char* text;
    double expected;
};

// The result slot starts as slot 0, which holds 0, and there are no operations to run.
TEST(Evaluation, YieldsZeroBeforeAnyExpression)
{
    TMathsParser parser('.');
    EXPECT_EQ(parser.Value(), 0.0);
}

// Several rows pin rules that differ from common practice. Powers group from the left, so "2^3^2"
// is 8^2 = 64 and not 2^9 = 512. A leading minus applies after the power, so "-2^2" is -4.
// Neighbouring brackets multiply, the three bracket shapes mix freely, and "1)+(2" passes because
// its brackets balance in number.
TEST(Evaluation, ComputesArithmeticWithItsOwnGrouping)
{
    const ValueCase cases[] = {
        {"2*(3+4)", 14},   {"(5)+1", 6},      {"1 + 2 * 3", 7},  {"1+2*3", 7},      {"SIN(0)", 0},
        {"[1+2]*{3}", 9},  {"(1+2)(3+4)", 21}, {"1)+(2", 3},     {"-5", -5},        {"2^-1", 0.5},
        {"-2^2", -4},      {"2^3^2", 64},     {"5--2", 7},       {"2*-3", -6},      {"10/-4", -2.5},
        {"((7))", 7},      {"8-3+2", 7},      {"8+3-2", 9},      {"12*6/3", 24},    {"2+-3", -1},
        {"(-2)^3", -8},    {"0^0", 1},        {"0^2", 0},        {"3^-2", 1.0 / 9}, {".5+5.", 5.5},
        {".", 0},          {"1 000", 1000},   {"2^31", 2147483648.0},
    };
    TMathsParser parser('.');
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects this starting value, so a result that was never written cannot pass for
        // a right one.
        double value = -12345;
        ASSERT_EQ(evaluate(parser, c.text, &value), Outcome::Value);
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
}

// The grouping shows in the last bits: "-" goes before "+" and "/" before "*".
TEST(Evaluation, GroupsSubtractionBeforeAdditionBitForBit)
{
    TMathsParser parser('.');
    double value = 0;
    // Compared exactly, because both groupings lie within rounding error of 0: subtracting first
    // gives about 2.8e-17, adding first about 5.6e-17. The EXPECT_NE confirms that these operands
    // do tell the two apart.
    ASSERT_EQ(evaluate(parser, "0.1+0.2-0.3", &value), Outcome::Value);
    EXPECT_EQ(value, 0.1 + (0.2 - 0.3));
    EXPECT_NE(value, (0.1 + 0.2) - 0.3);
    ASSERT_EQ(evaluate(parser, "0.7*0.1/0.3", &value), Outcome::Value);
    EXPECT_EQ(value, 0.7 * (0.1 / 0.3));
}

// The tolerance of 1e-8 suits the error function rows, whose expected values have eight decimals.
// The rows with 2^63 and 2^64 pin a result of 0 for sine and cosine of such large arguments, not
// the mathematical value.
TEST(Evaluation, ComputesTheFunctions)
{
    const ValueCase cases[] = {
        {"abs(-3)", 3},
        {"log10(1000)", 3},
        {"ln(exp(2))", 2},
        {"sqrt(16)", 4},
        {"arcsin(1)", std::numbers::pi / 2},
        {"arccos(1)", 0},
        {"arccos(-1)", std::numbers::pi},
        {"arctan(1)", std::numbers::pi / 4},
        {"cos(0)", 1},
        {"tan(0.5)", std::tan(0.5)},
        {"pi", 3.14159265358979},
        {"sin(pi)", std::sin(3.14159265358979)},
        {"sin(2^63)", 0},
        {"cos(-(2^64))", 0},
        {"2^0.5", std::exp(0.5 * std::log(2.0))},
        {"erf(1)", 0.84270079},
        {"erfc(-1)", 1.84270079},
        {"2*sqrt(9)+ln(1)", 6},
    };
    TMathsParser parser('.');
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -12345;
        ASSERT_EQ(evaluate(parser, c.text, &value), Outcome::Value);
        EXPECT_NEAR(value, c.expected, 1e-8);
    }
}

// The deviations are expected results here. erfc(0) comes out 3e-8 above 1, and erf(0) is off by
// the same amount below 0, as 1 - erfc(0) would be. The constant behind "pi" stops at 14 decimals,
// about 3.2e-15 short of the real number, and the sine near that point returns just this
// difference.
TEST(Evaluation, KeepsTheErrorFunctionApproximationUncorrected)
{
    TMathsParser parser('.');
    double value = 0;
    ASSERT_EQ(evaluate(parser, "erfc(0)", &value), Outcome::Value);
    EXPECT_NEAR(value, 1.00000003, 1e-9);
    EXPECT_NE(value, 1.0);
    ASSERT_EQ(evaluate(parser, "erf(0)", &value), Outcome::Value);
    EXPECT_NEAR(value, -3.0e-8, 1e-9);
    ASSERT_EQ(evaluate(parser, "sin(pi)", &value), Outcome::Value);
    EXPECT_NEAR(value, 3.2e-15, 0.1e-15);
}

// The kind of failure depends on the operands: 1/0 is a division by zero, but 0/0 is an invalid
// operation. "2^0.5^3000" overflows because it groups as (2^0.5)^3000 = 2^1500, beyond the range
// of a double. The last rows show that a result too small for a double is a value, not a failure.
TEST(Evaluation, RaisesFloatingPointFailuresInsteadOfYieldingThem)
{
    const struct {
        const char* text;
        Outcome expected;
    } cases[] = {
        {"1/0", Outcome::ZeroDivide},         {"-1/0", Outcome::ZeroDivide},       {"2*1/0", Outcome::ZeroDivide},
        {"ln(0)", Outcome::ZeroDivide},       {"log10(0)", Outcome::ZeroDivide},   {"0^-1", Outcome::ZeroDivide},
        {"0^-0.5", Outcome::ZeroDivide},      {"0/0", Outcome::InvalidOp},         {"sqrt(-1)", Outcome::InvalidOp},
        {"ln(-1)", Outcome::InvalidOp},       {"log10(-1)", Outcome::InvalidOp},   {"arcsin(2)", Outcome::InvalidOp},
        {"arccos(-1.5)", Outcome::InvalidOp}, {"(-8)^(1/3)", Outcome::InvalidOp},  {"(-2)^(2^40)", Outcome::InvalidOp},
        {"exp(1000)", Outcome::Overflow},     {"10^400", Outcome::Overflow},       {"2^0.5^3000", Outcome::Overflow},
        {"10^300*10^300", Outcome::Overflow}, {"exp(-1000)", Outcome::Value},      {"10^-400", Outcome::Value},
        {"(10^-200)^2", Outcome::Value},
    };
    TMathsParser parser('.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The write compiles; every read computes and fails anew.
        ASSERT_NO_THROW(parser.SetExpression(c.text));
        // Read twice to show that a failed read neither uses up the failure nor changes what the
        // next read finds.
        EXPECT_EQ(outcomeOf([&] { parser.Value(); }), c.expected);
        EXPECT_EQ(outcomeOf([&] { parser.Value(); }), c.expected);
    }
}

// A constant part that fails, such as 1/0, does not stop the compile and still raises at each
// read, whatever the variables hold. In the second expression the constant parts are 4 and 8, so x
// = 0.5 gives 2 + 8 = 10 and x = -2 gives -8 + 8 = 0.
TEST(Evaluation, MixesConstantPartsWithVariablesAtEveryRead)
{
    TMathsParser parser('.');
    parser.SetExpression("sqrt(16)*x+(1/0)*0^a");
    parser.SetV1(1);
    EXPECT_THROW(parser.Value(), mathsparser::EZeroDivide);
    parser.SetV1(0);   // 0^0 is 1, but 1/0 still fails
    EXPECT_THROW(parser.Value(), mathsparser::EZeroDivide);
    parser.SetExpression("sqrt(16)*x+2^3");
    parser.SetV8(0.5);
    EXPECT_EQ(parser.Value(), 10);
    parser.SetV8(-2);
    EXPECT_EQ(parser.Value(), 0);
}

// exp(-1000) is about 5e-435, below the smallest denormal of about 4.9e-324, so it must be exactly
// 0. 10^-310 lies between that and the smallest normal double, about 2.2e-308, and must survive
// with reduced precision.
TEST(Evaluation, UnderflowGivesZeroOrATinyValue)
{
    TMathsParser parser('.');
    double value = -1;
    ASSERT_EQ(evaluate(parser, "exp(-1000)", &value), Outcome::Value);
    EXPECT_EQ(value, 0.0);
    // Extended precision within the power: 10^-310 is a denormal, not 0.
    ASSERT_EQ(evaluate(parser, "10^-310", &value), Outcome::Value);
    EXPECT_GT(value, 0.0);
    EXPECT_NEAR(value, 1e-310, 1e-320);
}

// x is 0 until it is set, so the first read divides by zero. The infinite result is never stored,
// and setting x to 4 is enough for the next read to give 2.5, without compiling again.
TEST(Evaluation, EvaluatesAgainAfterAFailedRead)
{
    TMathsParser parser('.');
    parser.SetExpression("10/x");
    EXPECT_THROW(parser.Value(), mathsparser::EZeroDivide);
    parser.SetV8(4);
    EXPECT_EQ(parser.Value(), 2.5);
}

// A lone variable has no operation whose result could be checked, so only the final test of the
// result slot can catch it. In "a+1" the NaN passes through the addition and is caught there
// instead, with the same kind of failure.
TEST(Evaluation, NeverYieldsAVariableThatIsNoFiniteNumber)
{
    TMathsParser parser('.');
    parser.SetExpression("a");
    parser.SetV1(INFINITY);
    EXPECT_THROW(parser.Value(), mathsparser::EOverflow);
    parser.SetV1(NAN);
    EXPECT_THROW(parser.Value(), mathsparser::EInvalidOp);
    parser.SetExpression("a+1");
    EXPECT_THROW(parser.Value(), mathsparser::EInvalidOp);
}

} // namespace
