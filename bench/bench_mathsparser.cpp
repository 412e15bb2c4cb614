// The evaluator against muparser on the same expressions and variable values.
//
// eval:    one compiled expression read again and again (Value / Eval).
// compile: a new text compiled and read once. muparser only stores the text in
//          SetExpr and parses it at the first Eval, so both sides are timed
//          for "set the text, then read the value once".
// Each figure is the best of several rounds, the two sides taking turns (the
// machine is shared), in nanoseconds per expression.
#include "bench/Benchmarks.h"

#include "MathsParser/TMathsParser.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    std::string larkpost;
    std::string muparser;   // the same expression in muparser's words
};

struct Set {
    const char* name;
    std::vector<Case> cases;
};

const double kVariableValues[8] = {1.5, -2.25, 3.0, 0.75, 2.0, -1.0, 4.5, 0.3};
const char* const kVariableNames[8] = {"a", "b", "c", "d", "e", "f", "g", "x"};

std::vector<Set> benchmarkSets()
{
    return {
        // Constants only: both sides compute these once when the text is set,
        // so "eval" times a call that returns a stored number on both sides.
        {"plain arithmetic (constants only)",
         {{"1+2*3", "1+2*3"},
          {"(12.5-3)*4/7", "(12.5-3)*4/7"},
          {"2^10-1000+0.5", "2^10-1000+0.5"},
          {"((1+2)*(3+4)-5)/6", "((1+2)*(3+4)-5)/6"},
          {"17.25*3-(8/5)*2.5+100", "17.25*3-(8/5)*2.5+100"}}},
        {"with functions (constants only)",
         {{"sin(0.5)+cos(0.5)", "sin(0.5)+cos(0.5)"},
          {"sqrt(16)*ln(10)", "sqrt(16)*ln(10)"},
          {"abs(-3)+exp(1)", "abs(-3)+exp(1)"},
          {"arctan(1)*4-log10(1000)", "atan(1)*4-log10(1000)"},
          {"tan(0.3)*arcsin(0.5)", "tan(0.3)*asin(0.5)"}}},
        {"with variables",
         {{"a*x+b", "a*x+b"},
          {"(a+b)*(c-d)/e", "(a+b)*(c-d)/e"},
          {"x^2+2*x+1", "x^2+2*x+1"},
          {"sqrt(a*a+c*c)-g", "sqrt(a*a+c*c)-g"},
          {"a*b*c+d*e*f-g/x", "a*b*c+d*e*f-g/x"}}},
        // Shaped like the spans of real templates once their placeholders are
        // in (the bracket pass takes the commas out before the evaluator sees
        // them). Each is compiled and read once per span: "compile" is the
        // figure that counts here.
        {"template spans",
         {{"1500+800", "1500+800"},
          {"(1500+800)*1.1", "(1500+800)*1.1"},
          {"12800*3-500", "12800*3-500"},
          {"(980+160)*2", "(980+160)*2"},
          {"2300/1.08", "2300/1.08"}}},
        // Nothing here can be computed ahead of the read.
        {"functions of variables",
         {{"sin(x)+cos(x)", "sin(x)+cos(x)"},
          {"sqrt(a*a+c*c)", "sqrt(a*a+c*c)"},
          {"exp(f)*ln(c)", "exp(f)*ln(c)"},
          {"arctan(x)*4-log10(g)", "atan(x)*4-log10(g)"},
          {"abs(b)+tan(d)^2", "abs(b)+tan(d)^2"}}},
    };
}

template <typename Run>
double nanosecondsPerCall(long calls, Run& run)
{
    const auto start = Clock::now();
    run(calls);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(calls);
}

struct Pair {
    double larkpost = 1e300;
    double muparser = 1e300;
};

// The two sides take turns, round after round, and each keeps its best
// round: a busy machine slows both alike instead of whichever ran last.
template <typename Larkpost, typename Muparser>
Pair bestOfAlternatingRounds(long calls, Larkpost larkpost, Muparser muparser)
{
    Pair best;
    for (int round = 0; round < 15; ++round) {
        best.larkpost = std::min(best.larkpost, nanosecondsPerCall(calls, larkpost));
        best.muparser = std::min(best.muparser, nanosecondsPerCall(calls, muparser));
    }
    return best;
}

template <typename Run>
double bestNanosecondsPerCall(long calls, Run run)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round)
        best = std::min(best, nanosecondsPerCall(calls, run));
    return best;
}

void printComparison(const char* kind, const char* set, double larkpost, double muparser)
{
    std::printf("%s %s: larkpost %.1f ns, muparser %.1f ns, ratio %.2f\n", kind, set, larkpost, muparser,
                larkpost / muparser);
}

volatile double sink;   // keeps the results alive

// Keeps a value alive without chaining the calls through a sum, whose
// additions would take longer than the calls being measured.
inline void keep(double value)
{
    asm volatile("" : : "x"(value));
}

void compareSet(const Set& set)
{
    TMathsParser larkpost('.');
    mu::Parser muparser;
    double variables[8];
    for (int i = 0; i < 8; ++i) {
        variables[i] = kVariableValues[i];
        larkpost.SetV(i + 1, kVariableValues[i]);
        muparser.DefineVar(kVariableNames[i], &variables[i]);
    }

    // Both sides must agree before their speed means anything.
    for (const Case& c : set.cases) {
        larkpost.SetExpression(c.larkpost);
        muparser.SetExpr(c.muparser);
        const double ours = larkpost.Value();
        const double theirs = muparser.Eval();
        if (std::fabs(ours - theirs) > 1e-9 * std::max(1.0, std::fabs(theirs)))
            std::printf("  disagreement on %s: %.17g against %.17g\n", c.larkpost.c_str(), ours, theirs);
    }

    // Per expression, each side with its own compiled copy.
    const long evalCalls = 200'000;
    Pair eval{0, 0};
    for (const Case& c : set.cases) {
        larkpost.SetExpression(c.larkpost);
        muparser.SetExpr(c.muparser);
        muparser.Eval();
        const Pair best = bestOfAlternatingRounds(
            evalCalls,
            [&](long calls) {
                for (long i = 0; i < calls; ++i)
                    keep(larkpost.Value());
            },
            [&](long calls) {
                for (long i = 0; i < calls; ++i)
                    keep(muparser.Eval());
            });
        eval.larkpost += best.larkpost;
        eval.muparser += best.muparser;
    }
    const auto count = static_cast<double>(set.cases.size());
    printComparison("eval", set.name, eval.larkpost / count, eval.muparser / count);

    // A new text each time, read once.
    const long compileCalls = 2'000;
    const Pair compile = bestOfAlternatingRounds(
        compileCalls,
        [&](long calls) {
            double sum = 0;
            for (long i = 0; i < calls; ++i) {
                larkpost.SetExpression(set.cases[static_cast<std::size_t>(i) % set.cases.size()].larkpost);
                sum += larkpost.Value();
            }
            sink = sum;
        },
        [&](long calls) {
            double sum = 0;
            for (long i = 0; i < calls; ++i) {
                muparser.SetExpr(set.cases[static_cast<std::size_t>(i) % set.cases.size()].muparser);
                sum += muparser.Eval();
            }
            sink = sum;
        });
    printComparison("compile", set.name, compile.larkpost, compile.muparser);
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Texts of about 100 KB, compiled or refused; the time must grow with the
// length of the text, not with its square.
void compileLargeTexts()
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"50000 nested brackets", repeated("(", 50000) + "7" + repeated(")", 50000)},
        {"50000 terms", "1" + repeated("+1", 50000)},
        {"50000 variable terms", "a" + repeated("+a", 50000)},
        {"25000 nested functions", repeated("sin(", 25000) + "1" + repeated(")", 25000)},
        {"50000 empty pairs", repeated("()", 50000)},
    };
    TMathsParser parser('.');
    std::printf("compile 100 KB:");
    const char* separator = " ";
    for (const auto& c : cases) {
        const double nanoseconds = bestNanosecondsPerCall(2, [&](long calls) {
            for (long i = 0; i < calls; ++i) {
                try {
                    parser.SetExpression(c.text);
                } catch (const mathsparser::Exception&) {
                }
            }
        });
        std::printf("%s%s %.2f ms", separator, c.name, nanoseconds / 1e6);
        separator = ", ";
    }
    std::printf("\n");
}

} // namespace

void runMathsParserBench()
{
    for (const Set& set : benchmarkSets())
        compareSet(set);
    compileLargeTexts();
}
