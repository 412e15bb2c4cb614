#include "BatchRender.h"

#include "FieldMapping.h"
#include "RenderCommand.h"
#include "ReplyFileNames.h"
#include "ReplyRenderer.h"
#include "SalesList.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>

namespace larkpost::cli {
namespace {

using namespace larkpost::orders;

FieldMapping batchMapping(const QStringList& headers, const RenderRequest& request)
{
    FieldMapping mapping = mappingByTitles(headers, request.titles);
    for (const auto& [field, header] : request.batch->maps)
        mapping.headers[field] = header;
    if (!request.batch->idHeader.isEmpty())
        mapping.idHeader = request.batch->idHeader;
    return mapping;
}

// Writes one reply file with `write`; false with the reason in *error.
bool writeReplyFile(const QString& path, const std::function<void(std::FILE*)>& write, QString* error)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    write(file);
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        *error = QStringLiteral("cannot write the reply");
        return false;
    }
    return true;
}

} // namespace

int runBatch(RenderRequest request, const QLocale& locale, std::FILE* err)
{
    const BatchOptions& batch = *request.batch;
    QString error;
    if (!readSheetSettings(request, &error)) {
        reportError(err, error);
        return 1;
    }
    const std::optional<QString> templateText = readTemplate(request.templatePath, &error);
    if (!templateText) {
        reportError(err, QStringLiteral("cannot read %1: %2").arg(request.templatePath, error));
        return 1;
    }
    const SalesListHeader header = readSalesListHeader(batch.csvPath);
    if (!header.ok) {
        reportError(err, QStringLiteral("%1: %2").arg(batch.csvPath, header.error));
        return 1;
    }
    const FieldMapping mapping = batchMapping(header.headers, request);
    if (const QString missing = missingHeader(mapping, header.headers); !missing.isEmpty()) {
        reportError(err, QStringLiteral("%1 has no column headed \"%2\"").arg(batch.csvPath, missing));
        return 1;
    }
    const QDir outDir(batch.outDir);
    if (!QDir().mkpath(batch.outDir)) {
        reportError(err, QStringLiteral("cannot make the folder %1").arg(batch.outDir));
        return 1;
    }

    const ColumnPlan plan = planColumns(mapping, header.headers);
    // One evaluator and one day for every reply of the batch.
    TMathsParser parser(evaluatorDecimalSeparator(locale));
    configureReplyEvaluator(parser);
    const ReplyDates dates{request.today, request.dateSettings};
    ReplyFileNames names;
    bool anyFailed = false;
    SalesListSink sink;
    sink.row = [&](qsizetype line, const QStringList& values) {
        request.values = fieldsOfRow(plan, values);
        if (!request.raw)
            leaveEveryField(request, locale);
        const QString path = outDir.filePath(names.nameFor(orderIdentifier(plan, values)));
        QString writeError;
        if (!writeReplyFile(
                path, [&](std::FILE* file) { writeReply(*templateText, request.values, parser, locale, dates, file); },
                &writeError)) {
            reportError(err, QStringLiteral("%1 line %2: %3: %4").arg(batch.csvPath).arg(line).arg(path, writeError));
            anyFailed = true;
        }
        return true;
    };
    sink.badRow = [&](qsizetype line, const QString& reason) {
        reportError(err, QStringLiteral("%1 line %2: %3").arg(batch.csvPath).arg(line).arg(reason));
        anyFailed = true;
        return true;
    };
    const SalesListOutcome outcome = readSalesListFile(batch.csvPath, sink);
    if (outcome.status == SalesListOutcome::Status::Failed) {
        reportError(err, QStringLiteral("%1 %2").arg(batch.csvPath, describeFailure(outcome)));
        return 1;
    }
    if (outcome.rows == 0 && !anyFailed) {
        reportError(err, QStringLiteral("%1 holds a header but no rows").arg(batch.csvPath));
        return 1;
    }
    return anyFailed ? 1 : 0;
}

} // namespace larkpost::cli
