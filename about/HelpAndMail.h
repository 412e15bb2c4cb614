#pragma once
// The help and mail buttons of the main window: both hand the work to the
// desktop and take nothing back. When the desktop has no program to hand it to
// (no xdg-open, say), an error box says so: the buttons would do nothing else.

#include <QString>

class QWidget;

namespace larkpost {

class Platform;

// The help file of the program at `programPath`: named like the program, with
// ".html" in place of its extension. A copy run from its build folder has it
// beside the program; an installed one keeps it in `installedHelpDir`
// (relative to the program's folder, for example "../share/larkpost"). When
// neither exists the path beside the program is given, and whatever opens it
// reports the missing file.
QString helpFilePath(const QString& programPath, const QString& installedHelpDir);

// The help button: opens the help file at its table of contents.
void openHelpFile(Platform& platform, QWidget* parent = nullptr);

// The mail button: starts the user's mail program with a new, empty message.
// True when the desktop accepted the request.
bool startMailProgram(Platform& platform, QWidget* parent = nullptr);

} // namespace larkpost
