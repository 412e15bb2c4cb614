#include "app/AfterFirstPaint.h"

#include <QEvent>
#include <QWidget>

namespace {

// Watches the window's paint events until the first one, then hands the work
// to the event loop: it runs once the painted picture has gone to the screen.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work_;
};

} // namespace

void runAfterFirstPaint(QWidget& window, std::function<void()> work)
{
    if (!window.isVisible() || window.isMinimized()) {
        work();
        return;
    }
    new FirstPaintWatch(window, std::move(work));
}
