#pragma once
// What each operation computes. Shared by the read and by the compile, which
// computes the operations on constants alone once.

#include "MathsParser/CompiledExpression.h"
#include "MathsParser/Failures.h"

#include <cmath>

namespace mathsparser {

// base ^ exponent: 1 for a zero exponent, 0 for a zero base and a positive
// exponent, repeated squaring for whole exponents up to 2^31 - 1, and
// e ^ (exponent * ln base) for the rest.
double power(double base, double exponent);

// The complementary error function by its classic rational approximation,
// without a correction: erfc(0) is 1.00000003.
double erfc(double x);

// Beyond 2^63 the sine and cosine are taken as 0.
inline bool isBeyondPeriodicRange(double a)
{
    return !(std::fabs(a) < 0x1p63);
}

// The value of one operation on A and B (B is not used by the functions).
// Floating-point failures show as results that are no finite number. Inlined
// into the read's loop, where a call per operation would cost more than most
// operations.
[[gnu::always_inline]] inline double apply(Step step, double a, double b)
{
    switch (step) {
    case Step::Power: return power(a, b);
    case Step::PowerNegated: return power(a, -b);
    case Step::Multiply: return a * b;
    case Step::MultiplyNegated: return -a * b;
    case Step::Divide: return a / b;
    case Step::DivideNegated: return -a / b;
    case Step::Add: return a + b;
    case Step::Subtract: return a - b;
    case Step::Exp: return std::exp(a);
    case Step::Ln: return std::log(a);
    case Step::Log10: return std::log10(a);
    case Step::Sin: return isBeyondPeriodicRange(a) ? 0.0 : std::sin(a);
    case Step::Cos: return isBeyondPeriodicRange(a) ? 0.0 : std::cos(a);
    case Step::Tan: return std::tan(a);
    case Step::Abs: return std::fabs(a);
    case Step::ArcSin: return std::atan2(a, std::sqrt(1.0 - a * a));
    case Step::ArcCos: return std::atan2(std::sqrt(1.0 - a * a), a);
    case Step::ArcTan: return std::atan(a);
    case Step::Erf: return 1.0 - erfc(a);
    case Step::Erfc: return erfc(a);
    case Step::Sqrt: return std::sqrt(a);
    }
    return std::nan("");
}

// The floating-point failure of an operation whose result is not a finite
// number: InvalidOp for NaN, ZeroDivide where the operation divided by zero,
// Overflow otherwise.
FailureKind nonFiniteFailure(Step step, double a, double b, double result);

} // namespace mathsparser
