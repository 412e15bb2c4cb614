#pragma once
// Where the settings file lives. A copy of the program in a folder of its own
// (unpacked from an archive, or run from its build folder) keeps it beside
// itself, as the program's path with the extension ".ini" (larkpost ->
// larkpost.ini), when that folder is writable or the file already exists there;
// otherwise a file of the same name in the user's configuration folder.
//
// A copy installed in a system folder (/usr, /opt, ...) never puts a file beside
// itself, whoever runs it and whatever folder it was built for: the package
// manager owns that folder, every user shares it, and removing the package would
// leave the file behind. It uses a file already there only when the user running
// it may write that file (one put there by hand for this user); a file another
// user's run left there, root's say, is neither read nor written.
// Reading and writing use the same path.

#include <QString>
#include <QStringList>

namespace larkpost {

struct SettingsLocation {
    QString path;
    bool besideProgram = false;   // a portable copy: its settings travel with it
};

// The program's path with its extension replaced by ".ini" (added when it has none).
QString settingsPathBeside(const QString& programFilePath);

// The folders whose programs are installed ones.
QStringList systemProgramFolders();

// Whether `folder` is one of `systemFolders` or lies inside one (symbolic links
// followed, so /bin is /usr/bin where one links to the other).
bool isInSystemFolder(const QString& folder, const QStringList& systemFolders = systemProgramFolders());

// The settings location of a program at programFilePath, with fallbackFolder as
// the user's configuration folder.
SettingsLocation settingsLocation(const QString& programFilePath, const QString& fallbackFolder,
                                  const QStringList& systemFolders = systemProgramFolders());

// The settings location of the running program.
SettingsLocation settingsLocation();

} // namespace larkpost
