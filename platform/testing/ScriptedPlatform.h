#pragma once
// A Platform for tests: answers come from queues that the test fills
// beforehand, and every call is recorded with its arguments. A call that needs
// an answer the test did not script fails the running test (and returns the
// "cancel" answer) instead of blocking; answers left unused at the end fail
// it too, since the test expected a question that never came.

#include "platform/Platform.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace larkpost {

class ScriptedPlatform final : public Platform {
public:
    enum class CallKind { Confirm, ShowError, GetOpenFileName, GetSaveFileName, OpenUrl, ShowHelp };

    struct Call {
        CallKind kind;
        QWidget* parent = nullptr;
        QString text;                 // question, error text, address or help file
        QString caption;              // showError only
        FileDialogSettings dialog;    // file dialogs only
    };

    ScriptedPlatform() = default;
    ~ScriptedPlatform() override;
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    void scriptConfirm(Answer answer);
    void scriptOpenFileName(std::optional<QString> chosen);   // nullopt: the user cancels
    void scriptSaveFileName(std::optional<QString> chosen);
    void scriptOpenUrl(bool accepted);
    // The help viewer is there unless a test says otherwise.
    void scriptShowHelp(bool accepted);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(CallKind kind) const;
    // The text of each call of one kind, in order (the addresses opened, say).
    QStringList textsOf(CallKind kind) const;
    void clearCalls() { calls_.clear(); }

    Answer confirm(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text, const QString& caption = {}) override;
    std::optional<QString> getOpenFileName(QWidget* parent, const FileDialogSettings& settings) override;
    std::optional<QString> getSaveFileName(QWidget* parent, const FileDialogSettings& settings) override;
    bool openUrl(const QString& address) override;
    bool showHelp(const QString& helpFilePath) override;

private:
    std::deque<Answer> confirmAnswers_;
    std::deque<std::optional<QString>> openAnswers_;
    std::deque<std::optional<QString>> saveAnswers_;
    std::deque<bool> openUrlAnswers_;
    std::deque<bool> showHelpAnswers_;
    std::vector<Call> calls_;
};

const char* toString(ScriptedPlatform::CallKind kind);

} // namespace larkpost
