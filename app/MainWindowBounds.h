#pragma once
// The main window's state and outer bounds, as the settings file keeps them.
//
// Qt places a window by its inner geometry, while the settings hold the outer
// frame. On X11 the frame is known only once the window manager has framed the
// mapped window: until then the stored outer size stands for the inner one,
// and the placement is applied again as soon as the frame shows up (once the
// window has been activated, the correction is given up). A window that
// starts maximised or minimised gets the same correction of its design size
// the first time it is normal with a frame. The window manager restores the
// size the window was shown with, and its answer can arrive after the
// correction: for a moment after the window is first normal, any other size
// is corrected again. The last frame seen is kept for the end of the run, when
// the window is hidden and has none.

#include "settings/Settings.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <optional>

class QWidget;
class QWindow;

namespace larkpost {

class MainWindowBounds : public QObject {
    Q_OBJECT

public:
    // The window's size as designed; a window that starts maximised or
    // minimised returns to it when restored.
    static constexpr QSize DesignSize{691, 469};

    explicit MainWindowBounds(QWidget& window);

    // Before the window is first shown: 2 maximises it, 1 minimises it,
    // anything else leaves it normal at the stored placement.
    void apply(int windowState, const WindowPlacement& placement);

    // 0 normal, 1 minimised, 2 maximised.
    int windowState() const;
    // The outer bounds of the window when it is (or would be) normal.
    WindowPlacement normalPlacement() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteFrame();
    void correctRestoredSize();
    QSize innerSize(QSize outer) const;
    void watchNativeWindow();

    QWidget& window_;
    QPointer<QWindow> watchedWindow_;
    QMargins frame_;
    std::optional<WindowPlacement> pendingPlacement_;
    bool restoreSizePending_ = false;   // started maximised or minimised before the frame was known
    QTimer restoreSettling_;            // runs while a late size from the window manager is corrected
};

} // namespace larkpost
