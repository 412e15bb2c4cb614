/*
 * Finds the program's help page and passes it, or an empty mail address, to the platform layer.
 * Both actions follow one pattern: a single request, and an error box with a shared reason if it
 * is refused.
 */
#include "about/HelpAndMail.h"

#include "about/AboutConfig.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace larkpost {

QString helpFilePath(const QString& programPath, const QString& installedHelpDir)
{
    const QFileInfo program(programPath);
    // Only the last extension is dropped: "tool.beta.exe" gives "tool.beta.html".
    const QString name = program.completeBaseName() + QStringLiteral(".html");
    const QDir programDir = program.absoluteDir();

    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside) || installedHelpDir.isEmpty())
        return beside;
    // For a program in /usr/bin and "../share/larkpost", cleanPath folds the ".." and gives a path
    // in /usr/share/larkpost.
    const QString installed =
        QDir::cleanPath(programDir.filePath(installedHelpDir + QLatin1Char('/') + name));
    return QFileInfo::exists(installed) ? installed : beside;
}

namespace {

// What the user can do about it: the desktop's opener comes with xdg-utils.
QString noOpenerReason()
{
    return QStringLiteral("ファイルやアドレスを開くプログラム（xdg-utils パッケージの xdg-open）が見つからないか、"
                          "開くプログラムが設定されていません。");
}

} // namespace

void openHelpFile(Platform& platform, QWidget* parent)
{
    // The two-argument arg call below fills both places in one pass, so a "%1" inside the path is
    // not taken for a marker.
    const QString path = helpFilePath(QCoreApplication::applicationFilePath(),
                                      QStringLiteral(LARKPOST_INSTALLED_HELP_DIR));
    if (!platform.showHelp(path))
        platform.showError(parent, QStringLiteral("ヘルプを開けませんでした。\n%1\nヘルプのファイル: %2")
                                       .arg(noOpenerReason(), QDir::toNativeSeparators(path)));
}

bool startMailProgram(Platform& platform, QWidget* parent)
{
    if (platform.openUrl(QStringLiteral("mailto:")))
        return true;
    platform.showError(parent, QStringLiteral("メールソフトを起動できませんでした。\n%1").arg(noOpenerReason()));
    return false;
}

} // namespace larkpost
