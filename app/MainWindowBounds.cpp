#include "app/MainWindowBounds.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace larkpost {

namespace {

// How long after the restored window is first normal a size the window
// manager gives it is still taken for its answer to the restore.
constexpr int RestoreSettlingMs = 1000;

} // namespace

MainWindowBounds::MainWindowBounds(QWidget& window) : QObject(&window), window_(window)
{
    window_.installEventFilter(this);
    restoreSettling_.setSingleShot(true);
    restoreSettling_.setInterval(RestoreSettlingMs);
    connect(&restoreSettling_, &QTimer::timeout, this, [this] {
        noteFrame();
        correctRestoredSize();
        restoreSizePending_ = false;
    });
}

void MainWindowBounds::apply(int windowState, const WindowPlacement& placement)
{
    watchNativeWindow();
    noteFrame();
    if (windowState == WindowStateMaximised || windowState == WindowStateMinimised) {
        // The position of the restored window is left to the window manager.
        window_.resize(innerSize(DesignSize));
        window_.setWindowState(windowState == WindowStateMaximised ? Qt::WindowMaximized : Qt::WindowMinimized);
        // Without a frame yet, the design size stood for the inner size: the
        // first time the window is normal with a frame, it gets its outer size.
        restoreSizePending_ = frame_.isNull();
        return;
    }
    window_.setWindowState(Qt::WindowNoState);
    // A top-level window's position is that of its frame.
    window_.move(placement.left, placement.top);
    window_.resize(innerSize(QSize(placement.width, placement.height)));
    if (frame_.isNull())
        pendingPlacement_ = placement;
}

int MainWindowBounds::windowState() const
{
    const Qt::WindowStates states = window_.windowState();
    if (states & Qt::WindowMinimized)
        return WindowStateMinimised;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return WindowStateMaximised;
    return WindowStateNormal;
}

WindowPlacement MainWindowBounds::normalPlacement() const
{
    const QRect outer = window_.normalGeometry().marginsAdded(frame_);
    return {outer.top(), outer.left(), outer.width(), outer.height()};
}

bool MainWindowBounds::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &window_)
            watchNativeWindow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        noteFrame();
        break;
    case QEvent::WindowActivate:
        noteFrame();
        // The window manager is done with the window by now.
        pendingPlacement_.reset();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowBounds::noteFrame()
{
    const QWindow* native = window_.windowHandle();
    if (!native || !window_.isVisible())
        return;
    // While the window manager puts its frame around the window, the frame
    // can be reported half-built, with negative sides: that is no frame yet.
    const QMargins frame = native->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return;
    frame_ = frame;
    if (pendingPlacement_ && !frame_.isNull() && window_.windowState() == Qt::WindowNoState) {
        const WindowPlacement placement = *pendingPlacement_;
        pendingPlacement_.reset();
        // Position and size together, as the inner geometry: while the window
        // manager frames the window, the position Qt holds for it is not yet
        // the one on the screen, and a resize alone would move it there.
        const QPoint inner(placement.left + frame_.left(), placement.top + frame_.top());
        window_.setGeometry(QRect(inner, innerSize(QSize(placement.width, placement.height))));
    }
    if (restoreSizePending_ && !frame_.isNull() && window_.windowState() == Qt::WindowNoState) {
        if (!restoreSettling_.isActive())
            restoreSettling_.start();
        correctRestoredSize();
    }
}

void MainWindowBounds::correctRestoredSize()
{
    if (!restoreSizePending_ || frame_.isNull() || window_.windowState() != Qt::WindowNoState)
        return;
    const QSize inner = innerSize(DesignSize);
    if (window_.size() != inner)
        window_.resize(inner);
}

QSize MainWindowBounds::innerSize(QSize outer) const
{
    return outer.shrunkBy(frame_).expandedTo(QSize(0, 0));
}

// The frame is often known first when the native window is exposed, which the
// widget itself never hears of.
void MainWindowBounds::watchNativeWindow()
{
    QWindow* native = window_.windowHandle();
    if (!native || native == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = native;
    native->installEventFilter(this);
}

} // namespace larkpost
