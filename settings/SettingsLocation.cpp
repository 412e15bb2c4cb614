/*
 * Decides which ini file the program uses. settingsLocation() derives the path beside the program,
 * asks isInSystemFolder() about that folder, then tests the disk to choose between that path and
 * the fallback folder. Nothing is cached, so the answer can change once files or permissions do.
 */
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace larkpost {

QString settingsPathBeside(const QString& programFilePath)
{
    const qsizetype nameStart = programFilePath.lastIndexOf(u'/') + 1;
    // A dot counts only after the name's first character: "/a.b/tool" and "/a/.tool" both just get
    // ".ini" added.
    const qsizetype dot = programFilePath.lastIndexOf(u'.');
    const QString stem = dot > nameStart ? programFilePath.left(dot) : programFilePath;
    return stem + QLatin1String(".ini");
}

QStringList systemProgramFolders()
{
    return {QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/bin"), QStringLiteral("/sbin"),
            QStringLiteral("/snap")};
}

namespace {

// The folder with symbolic links resolved where it exists, else as written.
QString resolvedFolder(const QString& folder)
{
    // canonicalFilePath() is empty for a path that does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

bool isInSystemFolder(const QString& folder, const QStringList& systemFolders)
{
    const QString resolved = resolvedFolder(folder);
    for (const QString& system : systemFolders) {
        for (const QString& root : {QDir::cleanPath(system), resolvedFolder(system)}) {
            // The added slash keeps "/usrlocal" from counting as inside "/usr".
            if (resolved == root || resolved.startsWith(root + u'/'))
                return true;
        }
    }
    return false;
}

SettingsLocation settingsLocation(const QString& programFilePath, const QString& fallbackFolder,
                                  const QStringList& systemFolders)
{
    const QString beside = settingsPathBeside(programFilePath);
    const QFileInfo besideInfo(beside);
    const QString programFolder = besideInfo.absolutePath();
    // In a system folder the file itself must exist and be writable; elsewhere an existing file is
    // enough, even a read-only one.
    const bool useBeside = isInSystemFolder(programFolder, systemFolders)
        ? besideInfo.isFile() && besideInfo.isWritable()
        : besideInfo.exists() || QFileInfo(programFolder).isWritable();
    if (useBeside)
        return {beside, true};
    return {QDir(fallbackFolder).filePath(besideInfo.fileName()), false};
}

SettingsLocation settingsLocation()
{
    return settingsLocation(QCoreApplication::applicationFilePath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace larkpost
