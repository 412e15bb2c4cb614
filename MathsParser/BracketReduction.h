#pragma once
// Reducing the encoded text (every constant, variable and result written as a
// two-digit slot reference) bracket by bracket into the operation list.

#include "MathsParser/CompiledExpression.h"
#include "MathsParser/Failures.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace mathsparser {

struct Reduction {
    std::vector<Operation> operations;
    std::uint8_t resultSlot = 0;
};

// Fails with NotAnInteger where a text that should be a slot reference is not
// a whole number, and SyntaxError where the expression would use a slot
// outside the table or one that holds no value of this expression.
OrFailure<Reduction> reduceBracketsOrFailure(std::string_view encoded, int resultBase);

} // namespace mathsparser
