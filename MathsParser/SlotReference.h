#pragma once
// Slot references: a slot number written with at least two digits ("07",
// "42"), and read back as a signed decimal whole number.

#include <optional>
#include <string>
#include <string_view>

namespace mathsparser {

void appendSlotReference(std::string& text, int slot);

// An optional "+" or "-" and then digits, within the range of a 32-bit
// signed number; anything else gives nothing.
std::optional<int> parseSignedInteger(std::string_view text);

} // namespace mathsparser
