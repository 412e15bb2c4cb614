#pragma once
// The real platform: Qt's message boxes and file dialogs, and the desktop's
// shell through QDesktopServices.

#include "Platform.h"

namespace larkpost {

class QtPlatform final : public Platform {
public:
    Answer confirm(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text, const QString& caption = {}) override;
    std::optional<QString> getOpenFileName(QWidget* parent, const FileDialogSettings& settings) override;
    std::optional<QString> getSaveFileName(QWidget* parent, const FileDialogSettings& settings) override;
    bool openUrl(const QString& address) override;
    void showHelp(const QString& helpFilePath) override;
};

} // namespace larkpost
