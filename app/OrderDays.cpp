#include "app/OrderDays.h"

#include "orders/OrdersDatabase.h"

namespace larkpost {

NamedDays orderDays(const orders::OrdersDatabase& database, qint64 orderId)
{
    NamedDays days;
    const Result<std::optional<orders::StoredOrder>> order = database.order(orderId);
    if (!order || !*order)
        return days;
    days.addColumns((*order)->headers, (*order)->rowValues);
    // The sales list may call it 終了日時 or 注文日; the order knows its 落札日.
    if ((*order)->auctionDate.isValid())
        days.add(QStringLiteral("落札日"), (*order)->auctionDate);
    if (const Result<QMap<QString, QDate>> stages = database.stageDays(orderId)) {
        for (auto stage = stages->cbegin(); stage != stages->cend(); ++stage)
            days.add(stage.key(), stage.value());
    }
    return days;
}

} // namespace larkpost
