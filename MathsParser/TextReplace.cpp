#include "TextReplace.h"

namespace mathsparser {

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::size_t hit = text.find(from);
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
        hit = text.find(from, done);
    } while (hit != std::string::npos);
    result.append(text, done);
    text = std::move(result);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = asciiLower(c);
    return result;
}

} // namespace mathsparser
