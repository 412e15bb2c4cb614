// import: the window's import without its dialogs. The mapping starts as the
// window's does (the one kept for these headers, else the columns headed with
// the field titles) and the command line's --map and --id change it.
#include "orderscli/Commands.h"
#include "orderscli/Messages.h"

#include "orders/OrdersImport.h"
#include "saleslist/SalesList.h"

namespace larkpost::orderscli {

// Every step before the import only reads, so a failure there leaves the orders as they were.
int runImport(const CommandContext& context)
{
    const OrdersRequest& request = context.request;
    const QString& path = request.salesListPath;
    // Both the header's reading and the import itself can meet a problem with the list, so they
    // share this wording.
    const auto listFailure = [&](const orders::SalesListProblem& problem) {
        return context.fail(QStringLiteral("%1: %2; no order was added").arg(path, orders::englishText(problem)));
    };
    const orders::SalesListResult<QStringList> headers = orders::readSalesListHeader(path);
    if (!headers)
        return listFailure(headers.failure());
    const Result<std::optional<orders::FieldMapping>> kept = context.database.storedMapping(*headers);
    if (!kept)
        return context.fail(QStringLiteral("%1: %2; no order was added").arg(path, kept.error()));
    orders::FieldMapping mapping =
        kept->value_or(orders::mappingByTitles(*headers, context.settings.fieldOptions.titles));
    // The command line is applied last and so wins over the kept mapping. Of two --map options for
    // one field the later stands: cw03=A, then cw03=B, gives B.
    for (const auto& [field, header] : request.maps)
        mapping.headers[field] = header;
    // Empty means that the option was not given, as the parser refuses an empty header; the
    // mapping's own column then stays.
    if (!request.idHeader.isEmpty())
        mapping.idHeader = request.idHeader;
    if (!request.dateHeader.isEmpty())
        mapping.dateHeader = request.dateHeader;

    const Result<orders::ImportedOrders, orders::ImportProblem> imported =
        orders::importSalesList(context.database, path, mapping);
    // The failure is a variant. std::get below throws on an alternative it does not name, so a new
    // kind of problem needs its own branch here.
    if (!imported) {
        if (const auto* problem = std::get_if<orders::SalesListProblem>(&imported.failure()))
            return listFailure(*problem);
        return context.fail(QStringLiteral("%1: %2; no order was added")
                                .arg(path, std::get<Failure>(imported.failure()).reason));
    }
    // A notice, not a failure: the orders are in and the exit code stays 0. It goes to `err`,
    // which leaves only the counts on `out`.
    if (imported->dateFallbacks > 0)
        reportError(context.environment.err,
                    QStringLiteral("%1: %2 took the day of the import as their auction day: their "
                                   "\"%3\" column is empty or holds no date")
                        .arg(path)
                        .arg(imported->dateFallbacks == 1 ? QStringLiteral("1 new order")
                                                          : QStringLiteral("%1 new orders").arg(imported->dateFallbacks))
                        .arg(mapping.dateHeader));
    writeText(context.environment.out, QStringLiteral("%1 added, %2 already there\n")
                                           .arg(imported->added)
                                           .arg(imported->known));
    return 0;
}

} // namespace larkpost::orderscli
