#pragma once
// Shows the hourglass and suspends drawing of a window while the reply is
// built, and restores both when the guard goes out of scope, also when the
// building fails.

#include <QApplication>
#include <QWidget>

class RenderingGuard {
public:
    explicit RenderingGuard(QWidget& window) : window_(window)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        window_.setUpdatesEnabled(false);
    }
    ~RenderingGuard()
    {
        window_.setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    RenderingGuard(const RenderingGuard&) = delete;
    RenderingGuard& operator=(const RenderingGuard&) = delete;

private:
    QWidget& window_;
};
