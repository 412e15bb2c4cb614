// The evaluator: compile the text, then read Value with variable values taken
// from the input.
//
// Input: the expression text, optionally followed by a NUL byte and up to 64
// bytes that give V1 to V8 as raw doubles (missing bytes are zero).
//
// What must hold: a compile either succeeds or raises one of the component's
// own failures (never another exception, never a read outside its tables);
// reading Value yields a finite number or raises a floating-point failure; a
// second read gives exactly the same outcome.

#include "MathsParser/TMathsParser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct Outcome {
    std::optional<double> value;   // nothing: the read raised
    int failureKind = 0;           // 1 division by zero, 2 invalid, 3 overflow

    bool operator==(const Outcome& other) const
    {
        if (value.has_value() != other.value.has_value() || failureKind != other.failureKind)
            return false;
        return !value || std::memcmp(&*value, &*other.value, sizeof(double)) == 0;
    }
};

Outcome read(TMathsParser& parser)
{
    Outcome outcome;
    try {
        outcome.value = parser.Value();
    } catch (const mathsparser::EZeroDivide&) {
        outcome.failureKind = 1;
    } catch (const mathsparser::EInvalidOp&) {
        outcome.failureKind = 2;
    } catch (const mathsparser::EOverflow&) {
        outcome.failureKind = 3;
    }
    // Any other exception escapes and is reported as a finding.
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, size));
    const std::string expression(begin, nul ? std::size_t(nul - begin) : size);

    static TMathsParser parser('.');
    if (nul) {
        std::size_t rest = size - std::size_t(nul - begin) - 1;
        const char* values = nul + 1;
        for (int index = 1; index <= TMathsParser::VariableCount; ++index) {
            double v = 0;
            const std::size_t n = rest < sizeof v ? rest : sizeof v;
            std::memcpy(&v, values, n);
            values += n;
            rest -= n;
            // Only finite values: an infinite or undefined variable is no
            // input any caller can give.
            parser.SetV(index, std::isfinite(v) ? v : 0.0);
        }
    }

    try {
        parser.SetExpression(expression);
    } catch (const mathsparser::Exception&) {
        return 0;   // rejected: the caller leaves the span as it was
    }
    if (parser.Expression() != expression)
        std::abort();

    const Outcome first = read(parser);
    if (first.value && !std::isfinite(*first.value))
        std::abort();
    if (!(read(parser) == first))
        std::abort();
    return 0;
}
