/*
 * Turns a sales list into one reply file per row. Settings and template are read first; then the
 * list is read once through three callbacks, for the header, for a row and for a row that cannot
 * be read. The header callback prepares the column plan that the row callback uses, and all three
 * work on locals of runBatch by reference, so these must outlive the read. A problem with one row
 * sets a flag and the work goes on, while one with the settings, template, header or list as a
 * whole ends in an error.
 */
#include "cli/BatchRender.h"

#include "cli/RenderCommand.h"
#include "cli/ReplyFileNames.h"
#include "reply/ReplyRenderer.h"
#include "saleslist/FieldMapping.h"
#include "saleslist/SalesList.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>

namespace larkpost::cli {
namespace {

using namespace larkpost::orders;

FieldMapping batchMapping(const QStringList& headers, const RenderRequest& request, const Sheet& sheet)
{
    FieldMapping mapping = mappingByTitles(headers, sheet.titles());
    // The titles give the starting point and --map then overrides single fields. The pairs are
    // applied in order, so the last one for a field wins.
    for (const auto& [field, header] : request.batch->maps)
        mapping.headers[field] = header;
    if (!request.batch->idHeader.isEmpty())
        mapping.idHeader = request.batch->idHeader;
    return mapping;
}

// Writes one reply file with `write`.
Result<void> writeReplyFile(const QString& path, const std::function<void(std::FILE*)>& write)
{
    // Binary mode keeps line endings as the writer produces them, and an existing file of that
    // name is overwritten.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    write(file);
    // The error flag has to be read before fclose, after which the stream is gone. fclose flushes
    // what is still buffered, so a full disk may show only there; it stands first in the condition
    // so that the file is closed in either case.
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written)
        return Failure{QStringLiteral("cannot write the reply")};
    return {};
}

} // namespace

int runBatch(RenderRequest request, const QLocale& locale, std::FILE* err)
{
    // The caller must have set request.batch. The request is a copy, so the rows can overwrite its
    // values while this reference into it stays valid.
    const BatchOptions& batch = *request.batch;
    const Result<Sheet> sheet = readSheetSettings(request, locale);
    if (!sheet) {
        reportError(err, sheet.error());
        return 1;
    }
    const Result<QString> templateText = readTemplate(request.templatePath);
    if (!templateText) {
        reportError(err, QStringLiteral("cannot read %1: %2").arg(request.templatePath, templateText.error()));
        return 1;
    }
    // The list is read once: the header settles the columns and the folder
    // before the first row is written.
    const QDir outDir(batch.outDir);
    ColumnPlan plan;
    QStringList headers;
    bool headerSeen = false;
    QString headerFailure;
    SalesListSink sink;
    sink.header = [&](const QStringList& read) {
        headerSeen = true;
        headers = read;
        const FieldMapping mapping = batchMapping(headers, request, *sheet);
        // The columns are checked before the folder is made, so a wrong header name leaves no
        // empty folder behind. The reason is kept for after the read, since the callback itself
        // can only return false.
        if (const QString missing = missingHeader(mapping, headers); !missing.isEmpty()) {
            headerFailure = QStringLiteral("%1 has no column headed \"%2\"").arg(batch.csvPath, missing);
            return false;
        }
        if (!QDir().mkpath(batch.outDir)) {
            headerFailure = QStringLiteral("cannot make the folder %1").arg(batch.outDir);
            return false;
        }
        plan = planColumns(mapping, headers);
        return true;
    };

    // One evaluator and one day for every reply of the batch; each row's
    // columns name the days its placeholders may count from.
    TMathsParser parser(evaluatorDecimalSeparator(locale));
    configureReplyEvaluator(parser);
    ReplyDates dates{request.today, request.dateSettings, {}};
    ReplyFileNames names;
    bool anyFailed = false;
    sink.row = [&](qsizetype line, const QStringList& values) {
        request.values = listedFieldsOfRow(plan, values);
        // The named days start afresh for each row, so that a date in one row cannot serve a
        // placeholder in the next.
        dates.named = NamedDays();
        dates.named.addColumns(headers, values);
        // The amount rules run on the complete set of fields of the row, before the reply is
        // written.
        if (!request.raw)
            request.values = sheet->tidied(request.values);
        const QString path = outDir.filePath(names.nameFor(orderIdentifier(plan, values)));
        const Result<void> written = writeReplyFile(
            path, [&](std::FILE* file) { writeReply(*templateText, request.values, parser, locale, dates, file); });
        if (!written) {
            reportError(err, QStringLiteral("%1 line %2: %3: %4").arg(batch.csvPath).arg(line).arg(path, written.error()));
            anyFailed = true;
        }
        // True even after a failed write: one bad file name or write does not keep the other rows
        // from their replies.
        return true;
    };
    sink.badRow = [&](const SalesListProblem& problem) {
        reportError(err, QStringLiteral("%1 %2").arg(batch.csvPath, englishText(problem)));
        anyFailed = true;
        return true;
    };
    const SalesListResult<SalesListRead> read = readSalesListFile(batch.csvPath, sink);
    if (!read) {
        // A failure before the header concerns the whole file; later ones name their line.
        const QString form = headerSeen ? QStringLiteral("%1 %2") : QStringLiteral("%1: %2");
        // Replies written before this point stay in the folder.
        reportError(err, form.arg(batch.csvPath, englishText(read.failure())));
        return 1;
    }
    // This comes before the check for an empty list, whose message could otherwise hide the real
    // reason.
    if (!headerFailure.isEmpty()) {
        reportError(err, headerFailure);
        return 1;
    }
    // When every row was unreadable, each has already been reported, and "no rows" would be
    // misleading; anyFailed rules that out.
    if (read->rows == 0 && !anyFailed) {
        reportError(err, QStringLiteral("%1 holds a header but no rows").arg(batch.csvPath));
        return 1;
    }
    return anyFailed ? 1 : 0;
}

} // namespace larkpost::cli
