// cancel: the order leaves the day's list; its record keeps the reason.
#include "orderscli/Commands.h"
#include "orderscli/OrderIds.h"

namespace larkpost::orderscli {

int runCancel(const CommandContext& context)
{
    const QString& id = context.request.orderId;
    const Result<qint64> found = findOrder(context.database, id);
    if (!found)
        return context.fail(found.error());
    // A second cancel would replace the first one's time and reason.
    const Result<std::optional<orders::StoredOrder>> order = context.database.order(*found);
    if (!order || !*order)
        return context.fail(QStringLiteral("order %1: %2").arg(id, order ? QStringLiteral("it is gone") : order.error()));
    if (const auto& cancelled = (*order)->cancelledAt)
        return context.fail(QStringLiteral("order %1: it was cancelled already at %2 (%3)")
                                .arg(id, orders::storedTime(*cancelled), (*order)->cancelReason));
    const Result<void> done = context.database.cancelOrder(*found, context.request.reason, context.environment.now);
    if (!done)
        return context.fail(QStringLiteral("order %1: %2").arg(id, done.error()));
    return 0;
}

} // namespace larkpost::orderscli
