#pragma once
// The application object. A failure that escapes an event handler ends up
// here and is shown in an error box with its description, as the program's
// general error report; the program then goes on.

#include <QApplication>

namespace larkpost {
class Platform;
}

// The application's title: the taskbar entry and the caption of its error boxes.
inline QString applicationTitle()
{
    return QStringLiteral("Larkpost");
}

// The program's id on the desktop: the name of its desktop entry and AppStream
// metadata, and the window's app id (QGuiApplication::setDesktopFileName).
QString desktopEntryId();

// Titles the application and gives every window of the program its look and
// language: the program's font (menus, message boxes and file dialogs too, as
// they inherit no font from the main window) and Qt's own texts (the buttons
// of message boxes, the file dialogs, the fields' context menus) in Japanese,
// from Debian's qt6-translations-l10n; without them Qt's English texts stay.
// No application display name is set: the desktop would add it to every
// window's caption ("編集シートオプション — Larkpost").
void prepareApplication(QApplication& application);

class LarkpostApplication : public QApplication {
    Q_OBJECT

public:
    LarkpostApplication(int& argc, char** argv);

    // Where the error report is shown; until set, failures are only logged.
    void setErrorReporter(larkpost::Platform* platform) { reporter_ = platform; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& description);

    larkpost::Platform* reporter_ = nullptr;
};
