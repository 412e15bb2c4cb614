/*
 * Turns orders into printed IDs and IDs back into orders. Printing counts the identifiers first
 * and adds "@" and the sales list's number only where the identifier alone would not do. Reading
 * tries that longer form first, then the bare identifier, which has to match a single order. Both
 * ways use the same pattern for the longer form, so a change to it affects what is printed as well
 * as what is accepted. The counts have to cover the whole store, or a shared identifier could look
 * unique.
 */
#include "orderscli/OrderIds.h"

#include "orders/DayList.h"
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
    if (!id.contains(u'@'))   // most identifiers: no match to look for
        return std::nullopt;
    // The first group is greedy, so the split falls at the last "@": "A@1@2" is identifier "A@1"
    // in sales list 2. Eighteen digits at most keep the number within qint64.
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
    return Failure{QStringLiteral("order %1: %2").arg(id, orders::queryProblem(query))};
}

} // namespace

QString qualifiedId(const OrderKey& key)
{
    return QStringLiteral("%1@%2").arg(key.identifier).arg(key.salesList);
}

bool IdentifierCounts::namesAlone(const QString& identifier) const
{
    // An identifier "A-1@2" held by one order in list 5 still gets the long form, "A-1@2@5": bare,
    // it would be read back as "A-1" in list 2.
    return counts_.value(identifier) == 1 && !readQualified(identifier);
}

QString IdentifierCounts::idOf(const OrderKey& key) const
{
    return namesAlone(key.identifier) ? key.identifier : qualifiedId(key);
}

Result<std::vector<QString>> idsOf(const orders::OrdersDatabase& database,
                                   const std::vector<orders::OrderProgress>& orders)
{
    IdentifierCounts counts;
    for (const orders::OrderProgress& order : orders)
        counts.add(order.identifier);
    std::vector<QString> ids;
    ids.reserve(orders.size());
    bool qualify = false;
    for (const orders::OrderProgress& order : orders) {
        const bool alone = counts.namesAlone(order.identifier);
        // A null entry marks an order whose sales list is still to be looked up; the last loop
        // fills it in.
        ids.push_back(alone ? order.identifier : QString());
        qualify = qualify || !alone;
    }
    if (!qualify)
        return ids;
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, header_set_id FROM orders")))
        return Failure{orders::queryProblem(query)};
    QHash<qint64, qint64> salesLists;
    while (query.next())
        salesLists.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    // next() gives false at the end and on an error alike. Without this test a broken read would
    // put wrong list numbers into the IDs.
    if (query.lastError().isValid())
        return Failure{orders::queryProblem(query)};
    for (std::size_t index = 0; index < orders.size(); ++index)
        if (ids[index].isNull())
            ids[index] = qualifiedId({orders[index].identifier, salesLists.value(orders[index].id)});
    return ids;
}

Result<qint64> findOrder(const orders::OrdersDatabase& database, const QString& id)
{
    QSqlQuery query(database.connection());
    // An ID of the long form is not tried again as a bare identifier, which is why namesAlone
    // refuses identifiers that look like one.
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
    // All matches are gathered, not just the first, so that the failure can offer IDs to choose
    // from: "A-1" in lists 2 and 5 gives "A-1@2, A-1@5".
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

Result<orders::StoredOrder> readOrder(const orders::OrdersDatabase& database, const QString& id)
{
    const Result<qint64> found = findOrder(database, id);
    if (!found)
        return Failure{found.error()};
    const Result<std::optional<orders::StoredOrder>> order = database.order(*found);
    // Either the read failed, or it worked and found no row because the order went away after
    // findOrder saw it.
    if (!order || !*order)
        return Failure{QStringLiteral("order %1: %2").arg(id, order ? QStringLiteral("it is gone") : order.error())};
    return **order;
}

} // namespace larkpost::orderscli
