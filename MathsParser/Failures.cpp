#include "Failures.h"

#include "Exceptions.h"

#include <string>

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

void throwMissMatchingBracket(std::int8_t language)
{
    throw EMissMatchingBracket(isJapanese(language)
                                   ? "括弧の数が一致していません。式を再点検してください。"
                                   : "Number of bracket is miss-matching. Review your expression.");
}

void throwSyntaxError(std::int8_t language)
{
    throw ESyntaxError(isJapanese(language) ? "誤った表記が見られます。修正して下さい。"
                                            : "The expression is improper. Please check it.");
}

void throwNotANumber(std::string_view text)
{
    throw EConvertError(quoted(text) + " is not a valid floating point value");
}

void throwNotAnInteger(std::string_view text)
{
    throw EConvertError(quoted(text) + " is not a valid integer value");
}

void throwZeroDivide()
{
    throw EZeroDivide("Floating point division by zero");
}

void throwInvalidOp()
{
    throw EInvalidOp("Invalid floating point operation");
}

void throwOverflow()
{
    throw EOverflow("Floating point overflow");
}

} // namespace mathsparser
