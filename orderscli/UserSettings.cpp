#include "orderscli/UserSettings.h"

#include "orderscli/Messages.h"
#include "settings/DateSettingsFile.h"
#include "settings/OrdersStoreSettings.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace larkpost::orderscli {
namespace {

// The settings file of the window installed beside this program.
QString windowSettingsPath()
{
    const QString window = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("larkpost"));
    return settingsLocation(window, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).path;
}

} // namespace

Result<UserSettings> readUserSettings(const QString& path, std::FILE* err)
{
    const bool named = !path.isEmpty();
    const QString file = named ? path : windowSettingsPath();
    if (named) {
        // The settings reading takes a missing file for the built-in settings.
        QFile check(file);
        if (!check.open(QIODevice::ReadOnly))
            return Failure{QStringLiteral("cannot read %1: %2").arg(file, check.errorString())};
    }
    const ProfileFile profile = readProfileFileOrEmpty(file);
    const SettingsLoadResult loaded = readSettings(profile, QString());
    const DateSettingsLoadResult dates = readDateSettings(profile);
    for (const QString& error : {loaded.error, dates.error}) {
        if (error.isEmpty())
            continue;
        const QString message = QStringLiteral("cannot read %1: %2").arg(file, error);
        if (named)
            return Failure{message};
        reportError(err, message);
    }
    return UserSettings{loaded.values.fieldOptions, dates.settings};
}

std::optional<SharedStoreAddress> windowOrdersStore(const QString& path)
{
    return readOrdersStore(readProfileFileOrEmpty(path.isEmpty() ? windowSettingsPath() : path));
}

} // namespace larkpost::orderscli
