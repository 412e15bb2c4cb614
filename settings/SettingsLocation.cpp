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

QString settingsFilePath(const QString& programFilePath, const QString& fallbackFolder)
{
    const QString beside = settingsPathBeside(programFilePath);
    const QFileInfo besideInfo(beside);
    if (besideInfo.exists() || QFileInfo(besideInfo.absolutePath()).isWritable())
        return beside;
    return QDir(fallbackFolder).filePath(besideInfo.fileName());
}

QString settingsFilePath()
{
    return settingsFilePath(QCoreApplication::applicationFilePath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace larkpost
