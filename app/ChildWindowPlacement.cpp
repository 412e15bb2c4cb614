/*
 * Reckons window positions in outer bounds, frame included, since the frame must fit on the screen
 * too. placeOnMainWindowScreen chooses such a rectangle, passes it through fittedInto and takes
 * the frame off again for the inner size. outerPlacement adds the frame back, so its result can be
 * handed in as the stored placement.
 */
#include "app/ChildWindowPlacement.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace larkpost {
namespace {

QMargins frameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

QRect fittedInto(const QRect& outer, const QRect& available)
{
    const QSize size = outer.size().boundedTo(available.size());
    // The + 1 is there because QRect::right() is left + width - 1: a window 300 wide in 0 to 999
    // may start at 700 at most. Shrinking first keeps that limit from falling below the left edge,
    // which std::clamp requires.
    const int left = std::clamp(outer.left(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(outer.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

void placeOnMainWindowScreen(QWidget& window, const QWidget& mainWindow, const std::optional<WindowPlacement>& stored)
{
    const QMargins ownFrame = frameOf(window);
    const QMargins frame = ownFrame.isNull() ? frameOf(mainWindow) : ownFrame;
    QRect outer;
    if (stored) {
        outer = QRect(stored->left, stored->top, stored->width, stored->height);
    } else {
        outer = QRect(QPoint(), window.size().grownBy(frame));
        outer.moveCenter(mainWindow.frameGeometry().center());
    }
    const QRect fitted = fittedInto(outer, mainWindow.screen()->availableGeometry());
    // A top-level window's position is that of its frame; its size is the inner one.
    window.move(fitted.topLeft());
    window.resize(fitted.size().shrunkBy(frame));
}

WindowPlacement outerPlacement(const QWidget& window)
{
    const QRect outer = window.normalGeometry().marginsAdded(frameOf(window));
    return {outer.top(), outer.left(), outer.width(), outer.height()};
}

} // namespace larkpost
