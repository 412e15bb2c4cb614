#pragma once
// The real platform: Qt's message boxes and file dialogs, and the desktop's
// shell through QDesktopServices.

#include "platform/Platform.h"

namespace larkpost {

class QtPlatform final : public Platform {
public:
    // The folder a file dialog starts in when it is given none and no dialog
    // has been used yet in this run; empty (the default) leaves it to Qt (the
    // working folder). After a dialog has been used, the folder it ended in.
    void setFirstFolder(const QString& folder) { lastFolder_ = folder; }

    Answer confirm(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text, const QString& caption = {}) override;
    std::optional<QString> getOpenFileName(QWidget* parent, const FileDialogSettings& settings) override;
    std::optional<QString> getSaveFileName(QWidget* parent, const FileDialogSettings& settings) override;
    bool openUrl(const QString& address) override;
    bool showHelp(const QString& helpFilePath) override;

private:
    std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSettings& settings, bool saving);

    QString lastFolder_;
};

// The user's documents folder when it exists, else the home folder: where an
// installed copy's dialogs start before the user has chosen a folder.
QString userDocumentsFolder();

} // namespace larkpost
