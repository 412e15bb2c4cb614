// list: every order, with the stage it reached, the time of its last reply
// and its total as the sheet writes it (the orders window's list tidies its
// amounts the same way).
#include "orderscli/Commands.h"
#include "orderscli/OrderIds.h"
#include "orderscli/RecordWriter.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace larkpost::orderscli {
namespace {

struct ListedOrder {
    OrderKey key;
    QString stage;
    QString lastReply;   // UTC, ISO 8601
    FieldTexts fields;   // 1 to 5 as stored
};

} // namespace

int runList(const CommandContext& context)
{
    QSqlQuery query(context.database.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT o.identifier, o.header_set_id, COALESCE(s.name, ''),"
                                   " COALESCE(o.last_reply_at, ''), o.cw01, o.cw02, o.cw03, o.cw04, o.cw05"
                                   " FROM orders o LEFT JOIN stages s ON s.id = o.stage_id ORDER BY o.id")))
        return context.fail(orders::queryProblem(query));
    // Read whole first: an ID depends on every other order's identifier.
    std::vector<ListedOrder> listed;
    IdentifierCounts counts;
    while (query.next()) {
        ListedOrder order{{query.value(0).toString(), query.value(1).toLongLong()},
                          query.value(2).toString(),
                          query.value(3).toString(),
                          {}};
        for (int field = 1; field <= 5; ++field)
            order.fields[field] = query.value(3 + field).toString();
        counts.add(order.key.identifier);
        listed.push_back(std::move(order));
    }
    if (query.lastError().isValid())
        return context.fail(orders::queryProblem(query));

    Sheet sheet(context.settings.fieldOptions);
    sheet.setLocale(context.environment.locale);
    RecordWriter writer(context.environment.out, context.request.format,
                        {QStringLiteral("id"), QStringLiteral("stage"), QStringLiteral("last_reply"),
                         QStringLiteral("bidder"), QStringLiteral("item"), QStringLiteral("total")});
    for (const ListedOrder& order : listed) {
        const FieldTexts tidied = sheet.tidied(order.fields);
        writer.write({counts.idOf(order.key), order.stage, order.lastReply, order.fields[1], order.fields[2],
                      tidied[5]});
    }
    if (!writer.finish())
        return context.fail(QStringLiteral("the list could not be written"));
    return 0;
}

} // namespace larkpost::orderscli
