#pragma once
// The command line of larkpost-orders:
//   larkpost-orders [--db FILE|ADDRESS] [--settings FILE] COMMAND [ARGUMENTS]
// with the commands import, todo, list, show, record and cancel. Each command
// takes only its own options; anything else is a usage error. --db names an
// orders file, or the shared store on a PostgreSQL server by its address.

#include "settings/OrdersStoreSettings.h"

#include <QDate>
#include <optional>
#include <QString>
#include <utility>
#include <variant>
#include <vector>

namespace larkpost::orderscli {

enum class Command { Import, Todo, List, Show, Record, Cancel };
enum class OutputFormat { Tsv, Json };

struct OrdersRequest {
    Command command = Command::List;
    QString store;          // --db FILE; empty (and no shared store): the window's store
    std::optional<SharedStoreAddress> sharedStore;   // --db ADDRESS
    QString settingsPath;   // --settings; empty: the window's settings file

    // import
    QString salesListPath;
    std::vector<std::pair<int, QString>> maps;   // field 1..10 and its header
    QString dateHeader;     // --map date=HEADER
    QString idHeader;       // --id

    // todo, list
    OutputFormat format = OutputFormat::Tsv;
    QDate today;            // --today; invalid: read from the clock

    // show, record, cancel
    QString orderId;        // as list prints it
    QString stageName;      // record --stage
    QString replyPath;      // record --reply FILE, or "-" for standard input
    QString reason;         // cancel --reason
};

// --help or --version: the text goes to standard output, exit code 0.
struct HelpRequest {
    QString text;
};

struct UsageError {
    QString message;   // one line, without the line break
};

using ParsedOrdersCommandLine = std::variant<OrdersRequest, HelpRequest, UsageError>;

// `arguments` includes the program name, as QCoreApplication::arguments() gives it.
ParsedOrdersCommandLine parseOrdersCommandLine(const QStringList& arguments);

} // namespace larkpost::orderscli
