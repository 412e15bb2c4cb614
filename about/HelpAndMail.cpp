#include "HelpAndMail.h"

#include "AboutConfig.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace larkpost {

QString helpFilePath(const QString& programPath, const QString& installedHelpDir)
{
    const QFileInfo program(programPath);
    const QString name = program.completeBaseName() + QStringLiteral(".html");
    const QDir programDir = program.absoluteDir();

    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside) || installedHelpDir.isEmpty())
        return beside;
    const QString installed =
        QDir::cleanPath(programDir.filePath(installedHelpDir + QLatin1Char('/') + name));
    return QFileInfo::exists(installed) ? installed : beside;
}

void openHelpFile(Platform& platform)
{
    platform.showHelp(helpFilePath(QCoreApplication::applicationFilePath(),
                                   QStringLiteral(LARKPOST_INSTALLED_HELP_DIR)));
}

bool startMailProgram(Platform& platform)
{
    return platform.openUrl(QStringLiteral("mailto:"));
}

} // namespace larkpost
