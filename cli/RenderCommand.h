#pragma once
// What larkpost-render does once its command line is read.

#include "MathsParser/TMathsParser.h"
#include "cli/CommandLine.h"
#include "common/Result.h"
#include "reply/Sheet.h"

#include <QLocale>
#include <cstdio>

namespace larkpost::cli {

// Writes "larkpost-render: " and the message as one line to `err`.
void reportError(std::FILE* err, const QString& message);

// The template with "\n" line breaks, decoded like a template file; "-" is
// standard input.
Result<QString> readTemplate(const QString& path);

// The sheet with the field titles and comma flags of the settings file named
// in the request (the built-in ones without a file), amounts in `locale`; the
// file's date settings go into the request. A file that is missing, cannot be
// read or holds a value that does not convert is an error: the reply would not
// follow the user's settings.
Result<Sheet> readSheetSettings(RenderRequest& request, const QLocale& locale);

// Renders a template held in memory with the field texts as they are and
// writes the reply to `out` as UTF-8: the replies of a batch, which renders
// one template many times, through the same engine call as a single reply.
// `parser` is set up with configureReplyEvaluator for `locale`; a batch makes it once.
void writeReply(const QString& templateText, const FieldTexts& values, TMathsParser& parser,
                const QLocale& locale, const ReplyDates& dates, std::FILE* out);

// Reads the settings and the template, renders it and writes the reply to
// `out`. Returns the exit code: 0, or 1 with a message on `err` when the
// settings or the template cannot be read or the reply cannot be written.
int runRender(RenderRequest request, const QLocale& locale, std::FILE* out, std::FILE* err);

} // namespace larkpost::cli
