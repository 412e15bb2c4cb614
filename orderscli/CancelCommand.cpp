// cancel: the order leaves the day's list; its record keeps the reason.
#include "orderscli/Commands.h"
#include "orderscli/OrderIds.h"

namespace larkpost::orderscli {

int runCancel(const CommandContext& context)
{
    const QString& id = context.request.orderId;
    const Result<orders::StoredOrder> order = readOrder(context.database, id);
    if (!order)
        return context.fail(order.error());
    // A second cancel would replace the first one's time and reason.
    if (const auto& cancelled = order->cancelledAt)
        return context.fail(QStringLiteral("order %1: it was cancelled already at %2 (%3)")
                                .arg(id, orders::storedTime(*cancelled), order->cancelReason));
    const Result<void> done = context.database.cancelOrder(order->id, context.request.reason, context.environment.now);
    if (!done)
        return context.fail(QStringLiteral("order %1: %2").arg(id, done.error()));
    return 0;
}

} // namespace larkpost::orderscli
