/*
 * Computes powers and the complementary error function, and names the failure behind a result that
 * is not finite. Nothing here raises: bad input flows through as NaN or infinity, and
 * nonFiniteFailure later works out the cause from the step and its operands.
 */
#include "MathsParser/Arithmetic.h"

#include <cstdint>

namespace mathsparser {
namespace {

constexpr double kLargestWholeExponent = 2147483647.0;

// Extended precision within the operation, rounded once when it is stored.
long double wholePower(long double base, std::int64_t exponent)
{
    // The exponent must not be zero, or the loop would never meet its exit; power() answers that
    // case first. For 5 (binary 101) the result takes base, skips base^2, then takes base^4.
    std::uint64_t bits = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    long double result = 1.0L;
    for (;;) {
        const bool bit = (bits & 1U) != 0;
        bits >>= 1;
        if (bit) {
            result *= base;
            if (bits == 0)
                break;
        }
        base *= base;
    }
    return exponent < 0 ? 1.0L / result : result;
}

bool dividesByZero(Step step, double a, double b)
{
    switch (step) {
    case Step::Divide:
    case Step::DivideNegated:
        return b == 0.0;
    case Step::Ln:
    case Step::Log10:
        return a == 0.0;
    case Step::Power:
        // A zero base with a negative exponent means 1 / 0; the negated step flips the sign test.
        return a == 0.0 && b < 0.0;
    case Step::PowerNegated:
        return a == 0.0 && b > 0.0;
    default:
        return false;
    }
}

} // namespace

double power(double base, double exponent)
{
    if (exponent == 0.0)
        return 1.0;
    if (base == 0.0 && exponent > 0.0)
        return 0.0;
    if (std::trunc(exponent) == exponent && std::fabs(exponent) <= kLargestWholeExponent)
        return static_cast<double>(wholePower(base, static_cast<std::int64_t>(exponent)));
    // A negative base with a fractional exponent gets NaN from the logarithm, hence InvalidOp.
    return static_cast<double>(std::exp(static_cast<long double>(exponent) * std::log(static_cast<long double>(base))));
}

double erfc(double x)
{
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.5 * z);
    const long double u =
        -static_cast<long double>(z) * z - 1.26551223L +
        t * (1.00002368L +
             t * (0.37409196L +
                  t * (0.09678418L +
                       t * (-0.18628806L +
                            t * (0.27886807L +
                                 t * (-1.13520398L + t * (1.48851587L + t * (-0.82215223L + t * 0.17087277L))))))));
    const double r = static_cast<double>(t * std::exp(u));
    // The fit runs on |x|; negative x uses erfc(-z) = 2 - erfc(z).
    return x >= 0.0 ? r : 2.0 - r;
}

FailureKind nonFiniteFailure(Step step, double a, double b, double result)
{
    // NaN is tested first, so 0 / 0 is InvalidOp while 1 / 0 is ZeroDivide.
    if (std::isnan(result))
        return FailureKind::InvalidOp;
    if (dividesByZero(step, a, b))
        return FailureKind::ZeroDivide;
    return FailureKind::Overflow;
}

} // namespace mathsparser
