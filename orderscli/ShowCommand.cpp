// show: one order as a person reads it: its row, its stages and its replies.
#include "orderscli/Commands.h"
#include "orderscli/Messages.h"
#include "orderscli/OrderIds.h"

namespace larkpost::orderscli {
namespace {

// A text of several lines, each indented.
QString indented(const QString& text, const QString& indent)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    return indent + lines.replace(u'\n', u'\n' + indent);
}

} // namespace

int runShow(const CommandContext& context)
{
    const QString& id = context.request.orderId;
    const Result<orders::StoredOrder> order = readOrder(context.database, id);
    if (!order)
        return context.fail(order.error());
    const Result<std::vector<orders::Stage>> stages = context.database.stages();
    if (!stages)
        return context.fail(stages.error());
    const Result<std::vector<orders::ReplyRecord>> replies = context.database.replies(order->id);
    if (!replies)
        return context.fail(replies.error());

    const Result<QMap<QString, QDate>> stageDays = context.database.stageDays(order->id);
    if (!stageDays)
        return context.fail(stageDays.error());

    const orders::StoredOrder& shown = *order;
    QString stageName;
    for (const orders::Stage& stage : *stages)
        if (shown.stageId && stage.id == *shown.stageId)
            stageName = stage.name;
    QString text = QStringLiteral("order: %1\nauction day: %2\nstage: %3\n")
                       .arg(id, shown.auctionDate.toString(Qt::ISODate), stageName);
    if (shown.cancelledAt)
        text += QStringLiteral("cancelled: %1 %2\n").arg(orders::storedTime(*shown.cancelledAt), shown.cancelReason);
    if (!shown.note.isEmpty())
        text += QStringLiteral("note: %1\n").arg(shown.note);

    // The whole row as imported; an order kept from before rows were kept
    // shows its fields.
    text += QStringLiteral("\nrow:\n");
    if (!shown.rowValues.isEmpty()) {
        for (qsizetype column = 0; column < shown.rowValues.size(); ++column)
            text += QStringLiteral("  %1: %2\n")
                        .arg(shown.headers.value(column), QString(shown.rowValues[column]).replace(u'\n', QStringLiteral("\n    ")));
    } else {
        for (int field = 1; field <= FieldCount; ++field)
            if (!shown.fields[field].isEmpty())
                text += QStringLiteral("  %1: %2\n").arg(fieldName(field), shown.fields[field]);
    }
    text += QStringLiteral("\nstages:\n");
    for (const orders::Stage& stage : *stages) {
        const QDate replied = stageDays->value(stage.name);
        text += QStringLiteral("  %1: %2\n")
                    .arg(stage.name, replied.isValid() ? replied.toString(Qt::ISODate) : QStringLiteral("-"));
    }
    text += QStringLiteral("\nreplies:\n");
    for (const orders::ReplyRecord& reply : *replies)
        text += QStringLiteral("  %1 %2\n%3\n")
                    .arg(orders::storedTime(reply.sentAt), reply.stageName, indented(reply.reply, QStringLiteral("    ")));
    writeText(context.environment.out, text);
    return 0;
}

} // namespace larkpost::orderscli
