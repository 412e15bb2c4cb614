#pragma once
// Where a window of the program's own (the orders window) opens: wholly on
// the screen of the main window, at the outer bounds it had last, or centred
// over the main window the first time.

#include "settings/Settings.h"

#include <QRect>
#include <optional>

class QWidget;

namespace larkpost {

// `outer` moved, and shrunk where it is larger, to lie wholly within `available`.
QRect fittedInto(const QRect& outer, const QRect& available);

// Places `window` before it is shown: at `stored` (outer bounds) or, without
// them, at its present size centred over `mainWindow`; in both cases fitted
// into the available part of the main window's screen. Until the window has a
// frame of its own, the main window's frame stands for it.
void placeOnMainWindowScreen(QWidget& window, const QWidget& mainWindow, const std::optional<WindowPlacement>& stored);

// The window's outer bounds when it is normal, as placeOnMainWindowScreen takes them.
WindowPlacement outerPlacement(const QWidget& window);

} // namespace larkpost
