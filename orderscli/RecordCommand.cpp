// record: keeps a reply sent for an order and moves the order to the stage,
// as copying the reply in the window does.
#include "orderscli/Commands.h"
#include "orderscli/OrderIds.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace larkpost::orderscli {
namespace {

// The reply: UTF-8 text from the file, or from `in` for "-".
Result<QString> readReply(const QString& path, std::FILE* in)
{
    QFile file;
    const bool opened = path == u"-" ? file.open(in, QIODevice::ReadOnly)
                                     : !QFileInfo(path).isDir() && (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return Failure{QStringLiteral("cannot read the reply %1: %2")
                           .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString())};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Failure{QStringLiteral("the reply %1 is not UTF-8 text").arg(path)};
    if (text.trimmed().isEmpty())
        return Failure{QStringLiteral("the reply %1 is empty").arg(path)};
    return text;
}

} // namespace

int runRecord(const CommandContext& context)
{
    const OrdersRequest& request = context.request;
    const Result<qint64> order = findOrder(context.database, request.orderId);
    if (!order)
        return context.fail(order.error());
    const Result<std::vector<orders::Stage>> stages = context.database.stages();
    if (!stages)
        return context.fail(stages.error());
    std::optional<qint64> stageId;
    QStringList names;
    for (const orders::Stage& stage : *stages) {
        names << stage.name;
        if (stage.name == request.stageName)
            stageId = stage.id;
    }
    if (!stageId)
        return context.fail(QStringLiteral("order %1: there is no stage \"%2\" (the stages: %3)")
                                .arg(request.orderId, request.stageName, names.join(QStringLiteral(", "))));
    const Result<QString> reply = readReply(request.replyPath, context.environment.in);
    if (!reply)
        return context.fail(QStringLiteral("order %1: %2").arg(request.orderId, reply.error()));
    const Result<void> recorded = context.database.recordReply(*order, stageId, *reply, context.environment.now);
    if (!recorded)
        return context.fail(QStringLiteral("order %1: %2").arg(request.orderId, recorded.error()));
    return 0;
}

} // namespace larkpost::orderscli
