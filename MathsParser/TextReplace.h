#pragma once
// Text helpers of the compiler.

#include <string>
#include <string_view>

namespace mathsparser {

// Replaces every occurrence of `from` in `text` by `to`, left to right, without
// overlapping and without searching the inserted text again.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

// Upper case to lower case for the single-byte letters A to Z only.
// Inline: the compiler asks it for every character of every expression.
inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string asciiLower(std::string_view text);

} // namespace mathsparser
