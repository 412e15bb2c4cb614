#include "editor/LongTaskProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace larkpost {
namespace {

// Events are handled this often: often enough to repaint smoothly, seldom
// enough to cost the task next to nothing.
constexpr qint64 EventIntervalMs = 40;
constexpr int ProgressSteps = 1000;

} // namespace

LongTaskProgress::LongTaskProgress(QWidget* parent, QString label, std::chrono::milliseconds delay)
    : parent_(parent), label_(std::move(label)), delay_(delay)
{
    elapsed_.start();
}

LongTaskProgress::~LongTaskProgress()
{
    delete dialog_;
}

bool LongTaskProgress::step(qint64 done, qint64 total)
{
    const qint64 now = elapsed_.elapsed();
    if (lastEvents_ >= 0 && now - lastEvents_ < EventIntervalMs)
        return !(dialog_ && dialog_->wasCanceled());
    lastEvents_ = now;
    if (!dialog_ && now >= delay_.count()) {
        dialog_ = new QProgressDialog(label_, QStringLiteral("キャンセル"), 0, ProgressSteps, parent_);
        dialog_->setObjectName(QStringLiteral("LongTaskProgress"));
        // Modal to every window of the program: none of them may start
        // another task on what is half done.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    if (dialog_)
        dialog_->setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
    QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !(dialog_ && dialog_->wasCanceled());
}

} // namespace larkpost
