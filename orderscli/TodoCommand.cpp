// todo: the day's list, as the orders window's 要対応 list makes it: every
// order in progress with its next stage and the day that reply is due,
// overdue first, then by due day.
#include "orderscli/Commands.h"
#include "orderscli/OrderIds.h"
#include "orderscli/RecordWriter.h"

#include "calendar/BusinessCalendar.h"
#include "orders/DayList.h"

namespace larkpost::orderscli {

int runTodo(const CommandContext& context)
{
    const Result<std::vector<orders::OrderProgress>> progress = context.database.orderProgress();
    if (!progress)
        return context.fail(progress.error());
    const Result<std::vector<orders::Stage>> stages = context.database.stages();
    if (!stages)
        return context.fail(stages.error());
    const Result<std::vector<QString>> ids = idsOf(context.database, *progress);
    if (!ids)
        return context.fail(ids.error());
    const QDate today = context.request.today.isValid() ? context.request.today : context.environment.today;
    const orders::DayList day =
        orders::makeDayList(*progress, *stages, BusinessCalendar(context.settings.dates.daysOff), today);

    RecordWriter writer(context.environment.out, context.request.format,
                        {QStringLiteral("id"), QStringLiteral("due"), QStringLiteral("stage"),
                         QStringLiteral("overdue"), QStringLiteral("bidder"), QStringLiteral("item")});
    for (const orders::DueOrder& due : day.orders) {
        const orders::OrderProgress& order = (*progress)[due.order];
        writer.write({(*ids)[due.order], due.due.isValid() ? QJsonValue(due.due.toString(Qt::ISODate)) : QJsonValue(),
                      (*stages)[due.stage].name, due.overdue, order.bidder, order.item});
    }
    if (!writer.finish())
        return context.fail(QStringLiteral("the list could not be written"));
    return 0;
}

} // namespace larkpost::orderscli
