#pragma once
// Where the settings file lives: beside the program, as the program's path with
// the extension ".ini" (larkpost -> larkpost.ini), when that folder is writable
// or the file already exists there; otherwise a file of the same name in the
// user's configuration folder. Reading and writing use the same path.

#include <QString>

namespace larkpost {

// The program's path with its extension replaced by ".ini" (added when it has none).
QString settingsPathBeside(const QString& programFilePath);

// The settings path for a program at programFilePath, with fallbackFolder as
// the user's configuration folder. A program in installedProgramFolder (the
// system's program folder it was installed to, e.g. /usr/bin) never puts a new
// file beside itself, even when run by root: the package manager owns that
// folder, and removing the package would leave the file behind. A file already
// there is still used.
QString settingsFilePath(const QString& programFilePath, const QString& fallbackFolder,
                         const QString& installedProgramFolder = {});

// The settings path of the running program.
QString settingsFilePath();

} // namespace larkpost
