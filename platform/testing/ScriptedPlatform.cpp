/*
 * Answers dialog and desktop calls from per-kind queues, oldest first, and keeps one log of the
 * calls in calls_. The overrides that give an answer record the call and then take the front of
 * their own queue, so a test has to script answers before the code under test asks. Because the
 * queues are separate, the order between different kinds is not enforced; it shows only in calls_.
 * Leftover answers are reported when the object is destroyed, so it should live inside the test
 * body.
 */
#include "platform/testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace larkpost {
namespace {

// Takes the next scripted answer, or fails the test and gives the fallback.
template <typename T>
T nextAnswer(std::deque<T>& queue, ScriptedPlatform::CallKind kind, const QString& about, T fallback)
{
    // front() on an empty deque is undefined, so this check comes first. ADD_FAILURE does not
    // leave the function, hence the fallback.
    if (queue.empty()) {
        ADD_FAILURE() << "unscripted " << toString(kind) << " call: " << about.toStdString();
        return fallback;
    }
    // A copy, not a reference: pop_front destroys the element.
    const T answer = queue.front();
    queue.pop_front();
    return answer;
}

} // namespace

const char* toString(ScriptedPlatform::CallKind kind)
{
    switch (kind) {
    case ScriptedPlatform::CallKind::Confirm: return "confirm";
    case ScriptedPlatform::CallKind::ShowError: return "showError";
    case ScriptedPlatform::CallKind::GetOpenFileName: return "getOpenFileName";
    case ScriptedPlatform::CallKind::GetSaveFileName: return "getSaveFileName";
    case ScriptedPlatform::CallKind::OpenUrl: return "openUrl";
    case ScriptedPlatform::CallKind::ShowHelp: return "showHelp";
    }
    return "?";
}

ScriptedPlatform::~ScriptedPlatform()
{
    // EXPECT, not ASSERT: GoogleTest's fatal assertions cannot be used in a destructor, and this
    // way each queue gets its own report.
    EXPECT_TRUE(confirmAnswers_.empty()) << confirmAnswers_.size() << " scripted confirm answer(s) unused";
    EXPECT_TRUE(openAnswers_.empty()) << openAnswers_.size() << " scripted open file name(s) unused";
    EXPECT_TRUE(saveAnswers_.empty()) << saveAnswers_.size() << " scripted save file name(s) unused";
    EXPECT_TRUE(openUrlAnswers_.empty()) << openUrlAnswers_.size() << " scripted openUrl result(s) unused";
    EXPECT_TRUE(showHelpAnswers_.empty()) << showHelpAnswers_.size() << " scripted showHelp result(s) unused";
}

void ScriptedPlatform::scriptConfirm(Answer answer) { confirmAnswers_.push_back(answer); }
// A queued nullopt is a scripted cancel and passes; an empty queue gives the same value but fails
// the test.
void ScriptedPlatform::scriptOpenFileName(std::optional<QString> chosen) { openAnswers_.push_back(std::move(chosen)); }
void ScriptedPlatform::scriptSaveFileName(std::optional<QString> chosen) { saveAnswers_.push_back(std::move(chosen)); }
void ScriptedPlatform::scriptOpenUrl(bool accepted) { openUrlAnswers_.push_back(accepted); }
void ScriptedPlatform::scriptShowHelp(bool accepted) { showHelpAnswers_.push_back(accepted); }

std::vector<ScriptedPlatform::Call> ScriptedPlatform::callsOf(CallKind kind) const
{
    // Copies, so the result outlives clearCalls() and later calls, unlike the reference from
    // calls().
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

QStringList ScriptedPlatform::textsOf(CallKind kind) const
{
    QStringList texts;
    for (const Call& call : calls_)
        if (call.kind == kind)
            texts << call.text;
    return texts;
}

Answer ScriptedPlatform::confirm(QWidget* parent, const QString& text)
{
    // Recorded before the answer is taken, so an unscripted call is logged too.
    calls_.push_back({CallKind::Confirm, parent, text, {}, {}});
    return nextAnswer(confirmAnswers_, CallKind::Confirm, text, Answer::Cancel);
}

void ScriptedPlatform::showError(QWidget* parent, const QString& text, const QString& caption)
{
    calls_.push_back({CallKind::ShowError, parent, text, caption, {}});
}

std::optional<QString> ScriptedPlatform::getOpenFileName(QWidget* parent, const FileDialogSettings& settings)
{
    calls_.push_back({CallKind::GetOpenFileName, parent, {}, {}, settings});
    // The filter identifies the dialog in the failure message. The fallback is spelled as a full
    // optional because T is deduced from it as well as from the queue; a bare nullopt would not
    // compile.
    return nextAnswer(openAnswers_, CallKind::GetOpenFileName, settings.filter, std::optional<QString>{});
}

std::optional<QString> ScriptedPlatform::getSaveFileName(QWidget* parent, const FileDialogSettings& settings)
{
    calls_.push_back({CallKind::GetSaveFileName, parent, {}, {}, settings});
    return nextAnswer(saveAnswers_, CallKind::GetSaveFileName, settings.filter, std::optional<QString>{});
}

bool ScriptedPlatform::openUrl(const QString& address)
{
    calls_.push_back({CallKind::OpenUrl, nullptr, address, {}, {}});
    return nextAnswer(openUrlAnswers_, CallKind::OpenUrl, address, false);
}

bool ScriptedPlatform::showHelp(const QString& helpFilePath)
{
    calls_.push_back({CallKind::ShowHelp, nullptr, helpFilePath, {}, {}});
    // Bypasses nextAnswer, which would fail the test here. After one scriptShowHelp(false), the
    // first call gives false and the second true.
    if (showHelpAnswers_.empty())
        return true;
    const bool accepted = showHelpAnswers_.front();
    showHelpAnswers_.pop_front();
    return accepted;
}

} // namespace larkpost
