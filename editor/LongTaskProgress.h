#pragma once
// The progress of a long task done in the window's own thread (opening a big
// template): the window keeps repainting while it runs, and once the task has
// taken longer than a moment a progress dialog shows with a Cancel button.
// Until the dialog shows, the user's input waits, so that nothing is edited
// halfway through; the dialog then blocks the program's windows itself.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

class QProgressDialog;
class QWidget;

namespace larkpost {

// Called between the pieces of a long task with how much of the total is done;
// false stops the task.
using ProgressStep = std::function<bool(qint64 done, qint64 total)>;

class LongTaskProgress {
public:
    static constexpr std::chrono::milliseconds DefaultDelay{1000};

    LongTaskProgress(QWidget* parent, QString label, std::chrono::milliseconds delay = DefaultDelay);
    ~LongTaskProgress();
    LongTaskProgress(const LongTaskProgress&) = delete;
    LongTaskProgress& operator=(const LongTaskProgress&) = delete;

    // One step; false once the user has cancelled.
    bool step(qint64 done, qint64 total);
    ProgressStep stepFunction() { return [this](qint64 done, qint64 total) { return step(done, total); }; }

private:
    QWidget* parent_;
    QString label_;
    std::chrono::milliseconds delay_;
    QElapsedTimer elapsed_;
    qint64 lastEvents_ = -1;
    QPointer<QProgressDialog> dialog_;
};

} // namespace larkpost
