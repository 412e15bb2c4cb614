/*
 * Turns a failure value into the matching exception, choosing the message by kind and, for bracket
 * and syntax failures, by language. The overload that takes only a kind wraps it in a Failure and
 * passes it on, so every throw happens in one switch.
 */
#include "MathsParser/Failures.h"

#include "MathsParser/Exceptions.h"

namespace mathsparser {
namespace {

constexpr bool isJapanese(std::int8_t language) { return language == 1; }

std::string quoted(std::string_view text)
{
    std::string result = "'";
    result.append(text);
    result += '\'';
    return result;
}

} // namespace

void raise(const Failure& failure, std::int8_t language)
{
    switch (failure.kind) {
    case FailureKind::MissMatchingBracket:
        throw EMissMatchingBracket(isJapanese(language)
                                       ? "括弧の数が一致していません。式を再点検してください。"
                                       : "Number of bracket is miss-matching. Review your expression.");
    case FailureKind::SyntaxError:
        throw ESyntaxError(isJapanese(language) ? "誤った表記が見られます。修正して下さい。"
                                                : "The expression is improper. Please check it.");
    case FailureKind::NotANumber:
        // The offending run is quoted in the message: 1.2.3 gives '1.2.3' is not a valid floating
        // point value.
        throw EConvertError(quoted(failure.text) + " is not a valid floating point value");
    case FailureKind::NotAnInteger:
        throw EConvertError(quoted(failure.text) + " is not a valid integer value");
    case FailureKind::ZeroDivide:
        throw EZeroDivide("Floating point division by zero");
    case FailureKind::InvalidOp:
        throw EInvalidOp("Invalid floating point operation");
    case FailureKind::Overflow:
        throw EOverflow("Floating point overflow");
    }
    // Reached only by a kind outside the enumerators; throwing here keeps the [[noreturn]]
    // promise.
    throw Exception("Unknown failure");
}

void raise(FailureKind kind, std::int8_t language)
{
    // The text is empty here, so a conversion kind would show just a pair of quotes.
    raise(Failure{kind, {}}, language);
}

} // namespace mathsparser
