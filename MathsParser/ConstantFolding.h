#pragma once
// Operations on constants alone, computed once when the expression is compiled.

#include "MathsParser/CompiledExpression.h"

namespace mathsparser {

// Moves every operation whose operands are constants (or results of such
// operations) from the operation list into `precomputed`, with its value. An
// operation that fails stays in the list, so that every read raises its
// failure, and so do the operations that use its result. The reads then yield
// bit for bit what running the whole list would yield.
void precomputeConstantOperations(CompiledExpression& compiled);

} // namespace mathsparser
