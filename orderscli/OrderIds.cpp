#include "orderscli/OrderIds.h"

#include "orders/OrdersDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace larkpost::orderscli {
namespace {

// "A-1@2": the identifier "A-1" in sales list 2.
std::optional<OrderKey> readQualified(const QString& id)
{
    static const QRegularExpression qualified(QStringLiteral(R"(^(.+)@(\d{1,18})$)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = qualified.match(id);
    if (!match.hasMatch())
        return std::nullopt;
    return OrderKey{match.captured(1), match.captured(2).toLongLong()};
}

Failure unknownOrder(const QString& id)
{
    return Failure{QStringLiteral("order %1: there is no such order").arg(id)};
}

Failure readFailure(const QString& id, const QSqlQuery& query)
{
    return Failure{QStringLiteral("order %1: %2").arg(id, orders::sqlProblem(query.lastError()))};
}

} // namespace

QString qualifiedId(const OrderKey& key)
{
    return QStringLiteral("%1@%2").arg(key.identifier).arg(key.salesList);
}

QString IdentifierCounts::idOf(const OrderKey& key) const
{
    if (counts_.value(key.identifier) == 1 && !readQualified(key.identifier))
        return key.identifier;
    return qualifiedId(key);
}

Result<QHash<qint64, QString>> readOrderIds(const orders::OrdersDatabase& database)
{
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, identifier, header_set_id FROM orders")))
        return Failure{orders::sqlProblem(query.lastError())};
    std::vector<std::pair<qint64, OrderKey>> keys;
    IdentifierCounts counts;
    while (query.next()) {
        keys.emplace_back(query.value(0).toLongLong(), OrderKey{query.value(1).toString(), query.value(2).toLongLong()});
        counts.add(keys.back().second.identifier);
    }
    if (query.lastError().isValid())
        return Failure{orders::sqlProblem(query.lastError())};
    QHash<qint64, QString> ids;
    ids.reserve(static_cast<qsizetype>(keys.size()));
    for (const auto& [id, key] : keys)
        ids.insert(id, counts.idOf(key));
    return ids;
}

Result<qint64> findOrder(const orders::OrdersDatabase& database, const QString& id)
{
    QSqlQuery query(database.connection());
    if (const std::optional<OrderKey> key = readQualified(id)) {
        query.prepare(QStringLiteral("SELECT id FROM orders WHERE identifier = ? AND header_set_id = ?"));
        query.addBindValue(key->identifier);
        query.addBindValue(key->salesList);
        if (!query.exec())
            return readFailure(id, query);
        if (!query.next())
            return unknownOrder(id);
        return query.value(0).toLongLong();
    }
    query.prepare(QStringLiteral("SELECT id, header_set_id FROM orders WHERE identifier = ? ORDER BY header_set_id"));
    query.addBindValue(id);
    if (!query.exec())
        return readFailure(id, query);
    qint64 found = 0;
    QStringList ids;
    while (query.next()) {
        found = query.value(0).toLongLong();
        ids << qualifiedId({id, query.value(1).toLongLong()});
    }
    if (ids.isEmpty())
        return unknownOrder(id);
    if (ids.size() > 1)
        return Failure{QStringLiteral("order %1: orders of %2 sales lists have this identifier; name one of %3")
                           .arg(id)
                           .arg(ids.size())
                           .arg(ids.join(QStringLiteral(", ")))};
    return found;
}

} // namespace larkpost::orderscli
