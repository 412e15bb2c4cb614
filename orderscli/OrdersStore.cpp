#include "orderscli/OrdersStore.h"

#include <QDir>
#include <QFileInfo>

namespace larkpost::orderscli {

Result<std::unique_ptr<orders::OrdersDatabase>> openStore(const QString& name, Creation creation)
{
    const QString path = name.isEmpty() ? orders::OrdersDatabase::defaultPath() : name;
    if (creation == Creation::Refused && !QFileInfo::exists(path))
        return Failure{QStringLiteral("there is no orders file %1 (import a sales list first)")
                           .arg(QDir::toNativeSeparators(path))};
    auto database = std::make_unique<orders::OrdersDatabase>(path);
    if (!database->isAvailable())
        return Failure{database->problem()};
    return database;
}

} // namespace larkpost::orderscli
