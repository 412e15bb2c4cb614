#pragma once
// Compiling an expression text into the slot table and the operation list.

#include "MathsParser/CompiledExpression.h"
#include "MathsParser/Failures.h"

#include <array>
#include <string>
#include <string_view>

namespace mathsparser {

using VariableNames = std::array<std::string, 8>;

// Fails with MissMatchingBracket, SyntaxError (also for an expression that
// needs a slot beyond the table), NotANumber or NotAnInteger. The names are
// taken as they stand; clearing duplicates is the caller's part.
OrFailure<CompiledExpression> compileExpressionOrFailure(std::string_view text, const VariableNames& names,
                                                         std::string_view decimalSeparator);

// True when the text holds a character that no step of the compile takes
// away or accepts (a letter of no function or variable name, a "$" that is no
// part of a function token, a byte of a Japanese character): such a text can
// only fail, with whichever failure the compile would reach first. A quick
// answer for callers that do not need to know which. The characters taken
// with a set of names are worked out once, as a table by byte, so that the
// check costs one look-up per character.
using CharacterTable = std::array<bool, 256>;
CharacterTable knownCharacters(const VariableNames& names);
bool holdsForeignCharacter(std::string_view text, const CharacterTable& known);

} // namespace mathsparser
