#pragma once
// The orders window's outer bounds, kept in the settings file's own
// "OrdersWindow" section ("Top", "Left", "Width", "Height", as the main
// window's under "Window"). The section is written only by a run that opened
// the orders window, so the settings file of a user who never opens it holds
// exactly the keys it held before.

#include "settings/Settings.h"

#include <optional>

namespace larkpost {

// The stored bounds; none while any of the four keys is missing or the size
// is not positive.
std::optional<WindowPlacement> readOrdersWindowPlacement(const ProfileFile& file);
void writeOrdersWindowPlacement(ProfileFile& file, const WindowPlacement& placement);

} // namespace larkpost
