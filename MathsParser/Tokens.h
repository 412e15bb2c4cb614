#pragma once
// The short tokens that stand for function names and variable names while an
// expression is compiled.

#include "MathsParser/CompiledExpression.h"

#include <array>
#include <optional>
#include <string_view>

namespace mathsparser {

struct FunctionName {
    std::string_view name;
    std::string_view token;
    Step step;
};

// In replacement order: "arcsin", "arccos", "arctan" and "erfc" come before
// "sin", "cos", "tan" and "erf", which they contain.
inline constexpr std::array<FunctionName, 13> kFunctions{{
    {"log10", "@@@", Step::Log10},
    {"sqrt", "@@#", Step::Sqrt},
    {"ln", "@@$", Step::Ln},
    {"exp", "@#@", Step::Exp},
    {"arcsin", "@##", Step::ArcSin},
    {"arccos", "@#$", Step::ArcCos},
    {"arctan", "@$@", Step::ArcTan},
    {"sin", "@$#", Step::Sin},
    {"cos", "@$$", Step::Cos},
    {"tan", "#@@", Step::Tan},
    {"abs", "#@#", Step::Abs},
    {"erfc", "#@$", Step::Erfc},
    {"erf", "##@", Step::Erf},
}};

// Variable k (1 to 8) is written kVariableTokens[k - 1] until the numbers have
// been taken out, then as its slot reference "01" to "08".
inline constexpr std::array<std::string_view, 8> kVariableTokens{"!!", "!&", "!%", "&!", "&&", "&%", "%!", "%&"};
inline constexpr std::array<std::string_view, 8> kVariableSlotReferences{"01", "02", "03", "04", "05", "06", "07", "08"};

inline std::optional<Step> functionForToken(std::string_view token)
{
    for (const FunctionName& function : kFunctions) {
        if (function.token == token)
            return function.step;
    }
    return std::nullopt;
}

} // namespace mathsparser
