#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace larkpost {

QString settingsPathBeside(const QString& programFilePath)
{
    const qsizetype nameStart = programFilePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = programFilePath.lastIndexOf(u'.');
    const QString stem = dot > nameStart ? programFilePath.left(dot) : programFilePath;
    return stem + QLatin1String(".ini");
}

namespace {

bool isSameFolder(const QString& folder, const QString& other)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

} // namespace

QString settingsFilePath(const QString& programFilePath, const QString& fallbackFolder,
                         const QString& installedProgramFolder)
{
    const QString beside = settingsPathBeside(programFilePath);
    const QFileInfo besideInfo(beside);
    const QString programFolder = besideInfo.absolutePath();
    const bool installed = !installedProgramFolder.isEmpty() && isSameFolder(programFolder, installedProgramFolder);
    if (besideInfo.exists() || (!installed && QFileInfo(programFolder).isWritable()))
        return beside;
    return QDir(fallbackFolder).filePath(besideInfo.fileName());
}

QString settingsFilePath()
{
    return settingsFilePath(QCoreApplication::applicationFilePath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                            QStringLiteral(LARKPOST_INSTALLED_PROGRAM_DIR));
}

} // namespace larkpost
