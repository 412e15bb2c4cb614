/*
 * Writes slot numbers as zero-padded text and reads signed whole numbers back, both through the
 * charconv functions, so that neither depends on the locale.
 */
#include "MathsParser/SlotReference.h"

#include <charconv>
#include <cstdlib>

namespace mathsparser {

void appendSlotReference(std::string& text, int slot)
{
    if (slot < 0)
        text += '-';
    // Widened before the sign is dropped, because the smallest int has no positive counterpart in
    // an int; -5 becomes "-05".
    const long long magnitude = std::llabs(static_cast<long long>(slot));
    if (magnitude < 10)
        text += '0';
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    text.append(digits, end);
}

std::optional<int> parseSignedInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;   // from_chars would take "+-1"
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace mathsparser
