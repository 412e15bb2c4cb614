#pragma once
// The arithmetic of a read that needs more than one machine operation.

#include "CompiledExpression.h"

namespace mathsparser {

// base ^ exponent: 1 for a zero exponent, 0 for a zero base and a positive
// exponent, repeated squaring for whole exponents up to 2^31 - 1, and
// e ^ (exponent * ln base) for the rest.
double power(double base, double exponent);

// The complementary error function by its classic rational approximation,
// without a correction: erfc(0) is 1.00000003.
double erfc(double x);

// Raises the floating-point failure for an operation whose result is not a
// finite number: EInvalidOp for NaN, EZeroDivide where the operation divided
// by zero, EOverflow otherwise.
[[noreturn]] void raiseNonFinite(Step step, double a, double b, double result);

} // namespace mathsparser
