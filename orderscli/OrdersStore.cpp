/*
 * Settles which store a run works on, then opens it or gives a Failure with the reason. An open
 * database is handed to the caller, who owns it.
 */
#include "orderscli/OrdersStore.h"

#include "orderscli/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace larkpost::orderscli {

StoreChoice chooseStore(const QString& file, const std::optional<SharedStoreAddress>& shared,
                        const QString& settingsPath)
{
    // Either form of --db wins outright; the window's settings are consulted only without one.
    if (shared || !file.isEmpty())
        return {file, shared};
    return {QString(), windowOrdersStore(settingsPath)};
}

Result<std::unique_ptr<orders::OrdersDatabase>> openStore(const StoreChoice& choice, Creation creation)
{
    std::unique_ptr<orders::OrdersDatabase> database;
    if (choice.shared) {
        // The password is libpq's to find: PGPASSWORD, ~/.pgpass, the service file.
        database = std::make_unique<orders::OrdersDatabase>(*choice.shared);
    } else {
        const QString path = choice.file.isEmpty() ? orders::OrdersDatabase::defaultPath() : choice.file;
        // This must come before the constructor, which would start the missing file.
        if (creation == Creation::Refused && !QFileInfo::exists(path))
            return Failure{QStringLiteral("there is no orders file %1 (import a sales list first)")
                               .arg(QDir::toNativeSeparators(path))};
        database = std::make_unique<orders::OrdersDatabase>(path);
    }
    // The constructor returns no result, so a failed opening shows only here, for a file and a
    // server alike.
    if (!database->isAvailable())
        return Failure{database->problem()};
    return database;
}

} // namespace larkpost::orderscli
