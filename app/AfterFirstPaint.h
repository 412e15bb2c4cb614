#pragma once
// Work a window does not need for its first picture (its icon for the task
// list, say) runs once the window has been painted for the first time, so
// that the user sees the window sooner.

#include <functional>

class QWidget;

// Runs `work` once, just after `window` is first painted; at once when the
// window is hidden or minimised, as it is not painted then.
void runAfterFirstPaint(QWidget& window, std::function<void()> work);
