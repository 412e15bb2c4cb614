#include "MathsParser/TextReplace.h"

#include <cstring>

namespace mathsparser {
namespace {

// Like std::string::find, but the rest of the pattern is compared in place:
// on texts full of the pattern's first character ("((((...") a library call
// per candidate costs more than the whole search.
std::size_t findPattern(const std::string& text, std::string_view pattern, std::size_t from)
{
    const std::size_t size = text.size();
    const std::size_t length = pattern.size();
    while (from + length <= size) {
        const void* hit = std::memchr(text.data() + from, pattern[0], size - length + 1 - from);
        if (!hit)
            return std::string::npos;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::size_t matched = 1;
        while (matched < length && text[at + matched] == pattern[matched])
            ++matched;
        if (matched == length)
            return at;
        from = at + 1;
    }
    return std::string::npos;
}

} // namespace

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::size_t hit = findPattern(text, from, 0);
    if (hit == std::string::npos)
        return;
    // Built once rather than replaced in place: in-place replacement moves the
    // tail once per occurrence.
    std::string result;
    result.reserve(text.size() + (to.size() > from.size() ? text.size() / from.size() * (to.size() - from.size()) : 0));
    std::size_t done = 0;
    do {
        result.append(text, done, hit - done);
        result.append(to);
        done = hit + from.size();
        hit = findPattern(text, from, done);
    } while (hit != std::string::npos);
    result.append(text, done);
    text = std::move(result);
}

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = asciiLower(c);
    return result;
}

} // namespace mathsparser
