// Inputs outside the documented language: texts that would reach slots
// outside the table or not filled by the expression, very large texts, and the
// bracket reduction checked against a literal, character-by-character
// rendering of the text procedure on random encoded texts.

#include "MathsParser/BracketReduction.h"
#include "MathsParser/SlotReference.h"
#include "MathsParser/Tokens.h"
#include "MathsParser/tests/Outcome.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <string>
#include <vector>

namespace {

using mathsparser::Operation;
using mathsparser::Reduction;
using mathsparser::Step;

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(Robustness, FailsCleanlyWhereSlotReferencesLeaveTheTable)
{
    const struct {
        std::string text;
        Outcome expected;
    } cases[] = {
        {"2x", Outcome::SyntaxError},           // slot 1008
        {"x2+1", Outcome::SyntaxError},         // "0810+11": the "08" is left over
        {"1e3", Outcome::SyntaxError},          // e is a variable: slot 100511
        {"2*+3", Outcome::SyntaxError},         // "+1" read as slot 1, "1" left over
        {"2-+3+4", Outcome::SyntaxError},       // an operand in slot 41, not yet filled
        {"(2a)+3", Outcome::SyntaxError},
        {"a" + repeated("a", 20), Outcome::ConvertError},   // digits beyond a whole number
        {repeated("(a)", 100), Outcome::SyntaxError},       // 99 multiplications
        {repeated("sin(", 90) + "1" + repeated(")", 90), Outcome::SyntaxError},
        {repeated("sin(", 88) + "1" + repeated(")", 88), Outcome::Value},
    };
    TMathsParser parser('.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(evaluate(parser, c.text), c.expected);
    }
}

TEST(Robustness, ASignWithoutAFirstOperandReadsTheFirstVariable)
{
    // "(+5)" becomes "+10"; the first operand is the first two characters, "+1".
    TMathsParser parser('.');
    parser.SetV1(7);
    parser.SetExpression("+5");
    EXPECT_EQ(parser.Value(), 12);
}

TEST(Robustness, HandlesTextsOf100KB)
{
    const struct {
        std::string text;
        Outcome expected;
        double value;
    } cases[] = {
        {repeated("(", 50000) + "7" + repeated(")", 50000), Outcome::Value, 7},
        {repeated("[", 30000) + "1+2" + repeated("]", 30000) + "*" + repeated("{", 20000) + "3" + repeated("}", 20000),
         Outcome::Value, 9},
        {"1" + repeated("+1", 50000), Outcome::SyntaxError, 0},
        {"a" + repeated("+a", 50000), Outcome::SyntaxError, 0},
        {repeated("sin(", 25000) + "1" + repeated(")", 25000), Outcome::SyntaxError, 0},
        {repeated("()", 50000), Outcome::ConvertError, 0},
        {repeated("(", 100000), Outcome::MissMatchingBracket, 0},
        {repeated(")", 50000) + repeated("(", 50000), Outcome::ConvertError, 0},
        {repeated("a", 100000), Outcome::ConvertError, 0},
        {repeated("y", 100000), Outcome::SyntaxError, 0},
        {repeated(" ", 100000) + "2", Outcome::Value, 2},
        {std::string(100000, '9'), Outcome::ConvertError, 0},
    };
    TMathsParser parser('.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        double value = 0;
        ASSERT_EQ(evaluate(parser, c.text, &value), c.expected);
        if (c.expected == Outcome::Value) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Encoded texts worked out by hand: the operations each one gives, or the
// failure. Operands and results must be slots that hold a value of this
// expression: 0 to 9, the constants from 10 up to the result base, the results
// so far from the result base + 1, and never a slot past 99.
TEST(Robustness, BracketReductionGivesTheOperationsWorkedOutByHand)
{
    using enum Step;
    const struct {
        const char* text;
        int resultBase;
        Outcome expected;
        std::vector<Operation> operations;
        int resultSlot;
    } cases[] = {
        {"(10*(11+12))", 13, Outcome::Value, {{Add, 11, 12, 14}, {Multiply, 10, 14, 15}}, 15},
        {"(@@#(08))", 10, Outcome::Value, {{Sqrt, 8, 0, 11}}, 11},
        {"((10)+11)", 12, Outcome::Value, {{Add, 10, 11, 13}}, 13},
        {"(10*-11)", 12, Outcome::Value, {{MultiplyNegated, 10, 11, 13}}, 13},
        {"(10--11)", 12, Outcome::Value, {{Add, 10, 11, 13}}, 13},
        {"(10^-11/01)", 12, Outcome::Value, {{PowerNegated, 10, 11, 13}, {Divide, 13, 1, 14}}, 14},
        {"(00+09)", 10, Outcome::Value, {{Add, 0, 9, 11}}, 11},             // always 0
        {"((10+11)*13)", 12, Outcome::Value, {{Add, 10, 11, 13}, {Multiply, 13, 13, 14}}, 14},
        {"(11)", 12, Outcome::Value, {}, 11},                                // a constant alone
        {"(01+02)", 98, Outcome::Value, {{Add, 1, 2, 99}}, 99},              // the last slot
        {"(10+12)", 12, Outcome::SyntaxError, {}, 0},     // the result base holds nothing
        {"(10+13)", 12, Outcome::SyntaxError, {}, 0},     // a result not computed yet
        {"(12)", 12, Outcome::SyntaxError, {}, 0},
        {"(13)", 12, Outcome::SyntaxError, {}, 0},
        {"(01+02+03)", 98, Outcome::SyntaxError, {}, 0},  // the second result would be slot 100
        {"(100)", 12, Outcome::SyntaxError, {}, 0},
        {"(-1)", 12, Outcome::SyntaxError, {}, 0},        // slot -1
        {"(1a)", 12, Outcome::ConvertError, {}, 0},
        {"()", 12, Outcome::ConvertError, {}, 0},
        {"(99+1a)", 12, Outcome::ConvertError, {}, 0},    // the first failure is the one raised
        {"(10+-11)", 12, Outcome::ConvertError, {}, 0},   // the "-" stage comes first: "0+" is no slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reduction actual;
        ASSERT_EQ(outcomeOf([&] { actual = mathsparser::valueOrRaise(mathsparser::reduceBracketsOrFailure(c.text, c.resultBase), 0); }), c.expected);
        if (c.expected != Outcome::Value)
            continue;
        EXPECT_TRUE(actual.operations == c.operations);
        EXPECT_EQ(actual.resultSlot, c.resultSlot);
    }
}

// The bracket reduction done literally on the text: the last "(", the first
// ")" after it, the operator stages from the start of the text each time,
// every stretch replaced in the text itself. The slots that hold a value are
// kept as a set that each operation adds its result to.
class LiteralReduction {
public:
    LiteralReduction(int resultBase) : resultBase_(resultBase)
    {
        for (int slot = 0; slot < resultBase; ++slot)
            holdsValue_.set(static_cast<std::size_t>(slot));
    }

    Reduction run(std::string text)
    {
        for (std::size_t open; (open = text.rfind('(')) != std::string::npos;) {
            const std::size_t close = text.find(')', open);
            if (close == std::string::npos)
                break;
            std::string content = text.substr(open + 1, close - open - 1);
            const std::string tail = text.substr(close + 1);
            reduceOperators(content);
            int slot = read(content);
            std::size_t start = open;
            if (open >= 3) {
                if (const auto step = mathsparser::functionForToken(text.substr(open - 3, 3))) {
                    slot = record(*step, slot, 0);
                    start = open - 3;
                }
            }
            std::string reference;
            mathsparser::appendSlotReference(reference, slot);
            text = text.substr(0, start) + reference + tail;
        }
        reduceOperators(text);
        const int result = read(text);
        if (!holdsValue(result))
            throw mathsparser::ESyntaxError("result");
        return {operations_, static_cast<std::uint8_t>(result)};
    }

private:
    void reduceOperators(std::string& text)
    {
        for (const char op : std::string("^/*-+")) {
            for (std::size_t at; (at = text.find(op)) != std::string::npos;) {
                const std::size_t firstStart = at < 2 ? 0 : at - 2;
                const bool negated = at + 1 < text.size() && text[at + 1] == '-';
                const std::size_t secondStart = std::min(at + (negated ? 2 : 1), text.size());
                const std::string second = text.substr(secondStart, 2);
                const int a = read(text.substr(firstStart, 2));
                const int b = read(second);
                Step step = Step::Add;
                switch (op) {
                case '^': step = negated ? Step::PowerNegated : Step::Power; break;
                case '/': step = negated ? Step::DivideNegated : Step::Divide; break;
                case '*': step = negated ? Step::MultiplyNegated : Step::Multiply; break;
                case '-': step = negated ? Step::Add : Step::Subtract; break;
                default: step = negated ? Step::Subtract : Step::Add;
                }
                std::string reference;
                mathsparser::appendSlotReference(reference, record(step, a, b));
                text = text.substr(0, firstStart) + reference + text.substr(secondStart + second.size());
            }
        }
    }

    static int read(const std::string& text)
    {
        const auto value = mathsparser::parseSignedInteger(text);
        if (!value)
            throw mathsparser::EConvertError(text);
        return *value;
    }

    bool holdsValue(int slot) const
    {
        return slot >= 0 && slot < static_cast<int>(holdsValue_.size()) && holdsValue_.test(static_cast<std::size_t>(slot));
    }

    // The next operation's result goes to the slot after the last one used.
    int record(Step step, int first, int second)
    {
        const std::size_t result = static_cast<std::size_t>(resultBase_) + operations_.size() + 1;
        if (result >= holdsValue_.size() || !holdsValue(first) || !holdsValue(second))
            throw mathsparser::ESyntaxError("slot");
        operations_.push_back({step, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                               static_cast<std::uint8_t>(result)});
        holdsValue_.set(result);
        return static_cast<int>(result);
    }

    int resultBase_;
    std::bitset<100> holdsValue_;   // the slot table
    std::vector<Operation> operations_;
};

// A well-formed encoded expression over the filled slots, then a few random
// pieces put in, so that the malformed paths are reached as well.
class RandomEncodedText {
public:
    RandomEncodedText(std::mt19937& random, int resultBase) : random_(random), resultBase_(resultBase) {}

    std::string make()
    {
        std::string text = "(" + expression(3) + ")";
        for (int damage = pick(4) - 1; damage > 0; --damage) {
            static const char* const pieces[] = {"(", ")", "^", "*", "/", "+", "-", "@$#", "@", "0", "5", "77"};
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size()))) - 1;
            if (pick(3) == 1)
                text.erase(at, 1);
            else
                text.insert(at, pieces[pick(static_cast<int>(std::size(pieces))) - 1]);
        }
        return text;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(1, count)(random_); }

    std::string expression(int depth)
    {
        std::string text = operand(depth);
        for (int terms = pick(3) - 1; terms > 0; --terms) {
            text += "^/*-+"[pick(5) - 1];
            if (pick(4) == 1)
                text += '-';
            text += operand(depth);
        }
        return text;
    }

    std::string operand(int depth)
    {
        if (depth > 0 && pick(3) == 1) {
            static const char* const openers[] = {"(", "(", "@$#(", "@@#(", "#@@("};
            return openers[pick(5) - 1] + expression(depth - 1) + ")";
        }
        std::string reference;
        mathsparser::appendSlotReference(reference, pick(resultBase_ - 1));   // a variable or a constant
        return reference;
    }

    std::mt19937& random_;
    int resultBase_;
};

TEST(Robustness, BracketReductionMatchesTheLiteralTextProcedure)
{
    std::mt19937 random(20240611);
    int succeeded = 0;
    int failed = 0;
    for (int round = 0; round < 20000; ++round) {
        const int resultBase = 10 + static_cast<int>(random() % 12);
        const std::string text = RandomEncodedText(random, resultBase).make();
        Reduction expected;
        const Outcome expectedOutcome = outcomeOf([&] { expected = LiteralReduction(resultBase).run(text); });
        Reduction actual;
        const Outcome actualOutcome = outcomeOf([&] { actual = mathsparser::valueOrRaise(mathsparser::reduceBracketsOrFailure(text, resultBase), 0); });
        ASSERT_EQ(actualOutcome, expectedOutcome) << text;
        if (actualOutcome != Outcome::Value) {
            ++failed;
            continue;
        }
        ++succeeded;
        ASSERT_EQ(actual.resultSlot, expected.resultSlot) << text;
        ASSERT_TRUE(actual.operations == expected.operations) << text;
    }
    // The random texts reach both the computing and the failing paths.
    EXPECT_GT(succeeded, 5000);
    EXPECT_GT(failed, 5000);
}

} // namespace
