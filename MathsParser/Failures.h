#pragma once
// The evaluator's failures as plain values, and raising them as the exceptions
// of Exceptions.h. The compile and the read report a failure as a value, so that
// a caller that only wants to know whether a text computes (the bracket pass,
// once per span) pays no exception; the public members that throw raise the
// value. The two named failures speak Japanese when the language is 1 and
// English otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace mathsparser {

enum class FailureKind : std::uint8_t {
    MissMatchingBracket,
    SyntaxError,
    NotANumber,     // a number run that does not convert
    NotAnInteger,   // a slot reference that does not convert
    ZeroDivide,
    InvalidOp,
    Overflow,
};

struct Failure {
    FailureKind kind;
    std::string text;   // the run that did not convert, for NotANumber and NotAnInteger
};

// A result, or the failure that stopped it.
template <class T>
using OrFailure = std::variant<T, Failure>;

// The result, or the failure raised.
template <class T>
T valueOrRaise(OrFailure<T>&& outcome, std::int8_t language);

[[noreturn]] void raise(const Failure& failure, std::int8_t language);
[[noreturn]] void raise(FailureKind kind, std::int8_t language);

template <class T>
T valueOrRaise(OrFailure<T>&& outcome, std::int8_t language)
{
    if (const Failure* failure = std::get_if<Failure>(&outcome))
        raise(*failure, language);
    return std::get<T>(std::move(outcome));
}

} // namespace mathsparser
