#pragma once
// The command line of larkpost-render:
//   larkpost-render [--raw] [--settings FILE] [--today YYYY-MM-DD] [--cw01 TEXT] ... [--cw10 TEXT] TEMPLATE
// TEMPLATE is a file, or "-" for standard input. FILE is a settings file of the
// window, whose field titles and comma flags the amount rules follow, and
// whose date form and days off the dates follow.

#include "cli/BatchOptions.h"
#include "reply/ReplyDates.h"
#include "reply/ReplySheet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace larkpost::cli {

struct RenderRequest {
    QString templatePath;                      // "-": standard input
    bool raw = false;                          // skip the amount rules
    QString settingsPath;                      // empty: the built-in titles and flags
    FieldTexts values;
    // The day the dates count from: --today, else read from the clock once
    // per run (see main), so that every reply of a run has the same day.
    QDate today;
    DateSettings dateSettings;
    std::optional<BatchOptions> batch;          // --csv: one reply per row
};

// --help or --version: the text goes to standard output, exit code 0.
struct HelpRequest {
    QString text;
};

struct UsageError {
    QString message;   // one line, without the line break
};

using ParsedCommandLine = std::variant<RenderRequest, HelpRequest, UsageError>;

// `arguments` includes the program name, as QCoreApplication::arguments() gives it.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace larkpost::cli
