#pragma once
// The seam between Larkpost and the operating system: message boxes, file
// dialogs, opening an address through the desktop's shell, and help. The real
// implementation (QtPlatform) uses Qt; tests use ScriptedPlatform, which answers
// from a script and records what was asked.

#include <QString>
#include <optional>

class QWidget;

namespace larkpost {

// Settings of an open or save dialog, kept by the window between uses.
// The filter is written as "description|pattern|description|pattern".
struct FileDialogSettings {
    QString filter;
    QString initialDir;
    QString fileName;
    QString defaultExt;       // without the dot; empty: none
    bool confirmOverwrite = false;
};

enum class Answer { Yes, No, Cancel };

class Platform {
public:
    virtual ~Platform() = default;

    // A question with Yes, No and Cancel; Yes is the default button, Esc and the
    // close box answer Cancel.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;

    // An error box with OK. An empty caption means the application's title.
    virtual void showError(QWidget* parent, const QString& text, const QString& caption = {}) = 0;

    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> getOpenFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    virtual std::optional<QString> getSaveFileName(QWidget* parent, const FileDialogSettings& settings) = 0;

    // Opens an address (a web page, "mailto:...") with the user's program for it.
    // True when the desktop accepted the request.
    virtual bool openUrl(const QString& address) = 0;

    // Opens the help file at its table of contents. True when the desktop
    // accepted the request.
    virtual bool showHelp(const QString& helpFilePath) = 0;
};

} // namespace larkpost
