#pragma once
// Raising the evaluator's failures with their texts. The two named failures
// speak Japanese when the language is 1 and English otherwise.

#include <cstdint>
#include <string_view>

namespace mathsparser {

[[noreturn]] void throwMissMatchingBracket(std::int8_t language);
[[noreturn]] void throwSyntaxError(std::int8_t language);

// A number run or slot reference that does not convert.
[[noreturn]] void throwNotANumber(std::string_view text);
[[noreturn]] void throwNotAnInteger(std::string_view text);

[[noreturn]] void throwZeroDivide();
[[noreturn]] void throwInvalidOp();
[[noreturn]] void throwOverflow();

} // namespace mathsparser
