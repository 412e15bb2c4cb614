/*
 * Turns the argument list into a request, a text to print for help or version, or a usage error.
 * Qt's parser first splits the arguments, knowing the options of all commands at once. A table
 * then says which options and how many operands the named command takes, and the switch fills in
 * and checks the request's fields. The operand count is settled before the switch, which is why
 * its cases can take the first operand without testing for it.
 */
#include "orderscli/OrdersCommandLine.h"

#include "cli/BatchOptions.h"
#include "orders/SharedStoreConnection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSet>

namespace larkpost::orderscli {
namespace {

const QString kSynopsis = QStringLiteral("larkpost-orders [--db FILE|ADDRESS] [--settings FILE] "
                                         "import|todo|list|show|record|cancel ...; see --help");

UsageError usageError(const QString& reason)
{
    // The two-argument arg() fills both places in one pass, so a "%2" the user typed inside the
    // reason stays as typed.
    return {QStringLiteral("larkpost-orders: %1 (usage: %2)").arg(reason, kSynopsis)};
}

// Written by hand, apart from the table in commandNamed: a command or option changed there has to
// be changed here too, and in the switch that reads its values.
const QString kCommands = QStringLiteral(
    "Commands:\n"
    "  import [--map cwNN=HEADER]... [--map date=HEADER] [--id HEADER] FILE\n"
    "      Imports a sales list (all or nothing) and prints how many orders were added.\n"
    "  todo [--today YYYY-MM-DD] [--format tsv|json]\n"
    "      The orders whose next stage is due: overdue first, then by due day.\n"
    "  list [--format tsv|json]\n"
    "      Every order with its stage, last reply and total.\n"
    "  show ID\n"
    "      The order's row, its stages and its replies.\n"
    "  record ID --stage NAME (--reply FILE | -)\n"
    "      Records a reply (UTF-8) for that stage and moves the order to it.\n"
    "  cancel ID --reason TEXT\n"
    "      Cancels the order.\n"
    "ID is the order's identifier as list prints it. Exit codes: 0 done, 1 failed, 2 usage error.\n"
    "\n"
    "The shared store: --db postgresql://USER@HOST:PORT/DATABASE?sslmode=MODE or --db service=NAME (a libpq\n"
    "service). The password comes from PGPASSWORD, ~/.pgpass or the service file; an address holding one is\n"
    "refused. Without --db the commands use the store the orders window uses (its settings' [Orders]).");

// One row of the command table: what a command accepts, tested before its values are read.
struct CommandForm {
    Command command;
    const char* name;
    QSet<QString> options;   // the options it takes besides --db and --settings
    int operands;            // positional arguments after the command's name
};

// Gives a pointer into a static table, valid for the rest of the run, or null for an unknown name.
// Case counts: "List" is unknown.
const CommandForm* commandNamed(const QString& name)
{
    static const CommandForm forms[] = {
        {Command::Import, "import", {QStringLiteral("map"), QStringLiteral("id")}, 1},
        {Command::Todo, "todo", {QStringLiteral("today"), QStringLiteral("format")}, 0},
        {Command::List, "list", {QStringLiteral("format")}, 0},
        {Command::Show, "show", {}, 1},
        {Command::Record, "record", {QStringLiteral("stage"), QStringLiteral("reply")}, 1},
        {Command::Cancel, "cancel", {QStringLiteral("reason")}, 1},
    };
    for (const CommandForm& form : forms)
        if (name == QLatin1String(form.name))
            return &form;
    return nullptr;
}

} // namespace

ParsedOrdersCommandLine parseOrdersCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads and changes Larkpost's orders: the orders window's store (its file, or the shared store on a "
        "PostgreSQL server), with the window's rules. "
        "The window may be open at the same time.\n\n") + kCommands);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption db(QStringLiteral("db"),
        QStringLiteral("The orders file, or the shared store's address (default: the orders window's store)."),
        QStringLiteral("FILE|ADDRESS"));
    const QCommandLineOption settings(QStringLiteral("settings"),
        QStringLiteral("The window's settings file whose field titles, comma flags and days off apply "
                       "(default: the window's own)."),
        QStringLiteral("FILE"));
    const QCommandLineOption map(QStringLiteral("map"),
        QStringLiteral("import: field cwNN takes the column HEADER; date=HEADER names the auction day's column."),
        QStringLiteral("cwNN=HEADER"));
    const QCommandLineOption id(QStringLiteral("id"),
        QStringLiteral("import: the column that identifies an order (default: the kept mapping's, else 注文番号)."),
        QStringLiteral("HEADER"));
    const QCommandLineOption today(QStringLiteral("today"),
        QStringLiteral("todo: count from this day instead of today."), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption format(QStringLiteral("format"),
        QStringLiteral("todo, list: tsv (default) or json."), QStringLiteral("tsv|json"));
    const QCommandLineOption stage(QStringLiteral("stage"),
        QStringLiteral("record: the stage the reply was sent for."), QStringLiteral("NAME"));
    const QCommandLineOption reply(QStringLiteral("reply"),
        QStringLiteral("record: the file holding the reply, or - for standard input."), QStringLiteral("FILE"));
    const QCommandLineOption reason(QStringLiteral("reason"),
        QStringLiteral("cancel: why the order is cancelled."), QStringLiteral("TEXT"));
    parser.addOptions({db, settings, map, id, today, format, stage, reply, reason});
    parser.addPositionalArgument(QStringLiteral("command"),
        QStringLiteral("import, todo, list, show, record or cancel, and its arguments."),
        QStringLiteral("COMMAND [ARGUMENTS]"));

    // parse() and not process(), which would print its message and end the program itself; here
    // the caller gets the error or the help text back.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help and version are answered before a command is looked for, so they work without one.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return HelpRequest{parser.helpText()};
    if (parser.isSet(version))
        return HelpRequest{QStringLiteral("larkpost-orders " LARKPOST_PRODUCT_VERSION "\n")};

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given."));
    const CommandForm* form = commandNamed(positional.takeFirst());
    // takeFirst has removed the name from `positional`, leaving only operands there, so the
    // message reads it from the parser again.
    if (!form)
        return usageError(QStringLiteral("unknown command \"%1\".").arg(parser.positionalArguments().first()));
    const QString commandName = QString::fromLatin1(form->name);
    // The parser accepts any option it knows with any command; this test ties them together. "list
    // --reason x" parses, and is refused here.
    for (const QString& name : parser.optionNames())
        if (name != u"db" && name != u"settings" && !form->options.contains(name))
            return usageError(QStringLiteral("%1 does not take --%2.").arg(commandName, name));
    // value() would quietly give the last of several. Only --map may repeat, as each one maps
    // another column.
    for (const QString& name : form->options)
        if (name != u"map" && parser.values(name).size() > 1)
            return usageError(QStringLiteral("--%1 is given more than once.").arg(name));
    // The table leaves out these two, which every command takes, so the loop above does not reach
    // them.
    for (const QCommandLineOption* single : {&db, &settings})
        if (parser.values(*single).size() > 1)
            return usageError(QStringLiteral("--%1 is given more than once.").arg(single->names().first()));

    OrdersRequest request;
    request.command = form->command;
    request.store = parser.value(db);
    request.settingsPath = parser.value(settings);
    // An empty store stands for no --db at all, so without this test an empty value would lead to
    // the window's own store.
    if (parser.isSet(db) && request.store.isEmpty())
        return usageError(QStringLiteral("--db names no file."));
    if (orders::namesSharedStore(request.store)) {
        // Refused here, before anything is opened: a bad address (one holding
        // a password too) changes nothing and is never echoed whole.
        Result<SharedStoreAddress> address = orders::parseSharedStoreAddress(request.store);
        if (!address)
            return usageError(QStringLiteral("--db: %1").arg(address.error()));
        request.sharedStore = std::move(*address);
        // With the text cleared, the request names its store in one place: a file in `store` or an
        // address in `sharedStore`.
        request.store.clear();
    }

    // record takes its reply as --reply FILE or as a lone "-".
    if (form->command == Command::Record && positional.size() == 2 && positional.last() == u"-"
        && !parser.isSet(reply)) {
        // "record A-1 -" has two operands; taking the dash off leaves the one the table allows. If
        // --reply is given too, the dash stays and is refused below as one too many.
        request.replyPath = positional.takeLast();
    }
    // Import is the only command whose operand is a file; the others that need one need an ID.
    if (positional.size() < form->operands)
        return usageError(form->command == Command::Import ? QStringLiteral("import needs the sales list's FILE.")
                                                           : QStringLiteral("%1 needs the order's ID.").arg(commandName));
    // The index is the first surplus operand: "show A-1 B-2" allows one, so at(1) names "B-2".
    if (positional.size() > form->operands)
        return usageError(QStringLiteral("%1 does not take \"%2\".").arg(commandName, positional.at(form->operands)));

    switch (form->command) {
    case Command::Import:
        request.salesListPath = positional.first();
        request.idHeader = parser.value(id);
        for (const QString& text : parser.values(map)) {
            // Tested before parseFieldMap, as "date" is no field number. The five characters of
            // "date=" are cut off and the rest is the header, with any further "=" kept. Given
            // twice, the later one stands.
            if (text.startsWith(QStringLiteral("date="))) {
                request.dateHeader = text.mid(5);
                if (request.dateHeader.isEmpty())
                    return usageError(QStringLiteral("--map date= names no column."));
                continue;
            }
            const auto field = cli::parseFieldMap(text);
            if (!field)
                return usageError(QStringLiteral("--map takes cwNN=HEADER or date=HEADER, not \"%1\".").arg(text));
            request.maps.push_back(*field);
        }
        // runImport takes an empty header as "not given", so an empty --id would be ignored
        // without a word.
        if (parser.isSet(id) && request.idHeader.isEmpty())
            return usageError(QStringLiteral("--id names no column."));
        break;
    case Command::Todo:
        if (parser.isSet(today)) {
            // A day that is not in the calendar, such as 2023-02-30, gives an invalid date and is
            // refused. Without the option `today` keeps its default.
            request.today = QDate::fromString(parser.value(today), QStringLiteral("yyyy-MM-dd"));
            if (!request.today.isValid())
                return usageError(QStringLiteral("--today '%1' is not a date that exists, written YYYY-MM-DD.")
                                      .arg(parser.value(today)));
        }
        [[fallthrough]];
    case Command::List:
        // Without the option, or with "tsv", the request keeps its default format. The names are
        // compared exactly: "JSON" is refused.
        if (parser.isSet(format)) {
            const QString name = parser.value(format);
            if (name == u"json")
                request.format = OutputFormat::Json;
            else if (name != u"tsv")
                return usageError(QStringLiteral("--format takes tsv or json, not \"%1\".").arg(name));
        }
        break;
    case Command::Show:
        request.orderId = positional.first();
        break;
    case Command::Record:
        request.orderId = positional.first();
        request.stageName = parser.value(stage);
        // value() is empty both for a missing option and for an empty one, so one test covers the
        // two.
        if (request.stageName.isEmpty())
            return usageError(QStringLiteral("record needs --stage NAME."));
        // The test for --reply matters: a lone "-" may have set the path already, and an unset
        // option's empty value would wipe it out.
        if (parser.isSet(reply))
            request.replyPath = parser.value(reply);
        if (request.replyPath.isEmpty())
            return usageError(QStringLiteral("record needs the reply: --reply FILE, or - for standard input."));
        break;
    case Command::Cancel:
        request.orderId = positional.first();
        request.reason = parser.value(reason);
        // Trimmed only for the test, so that blanks alone do not count as a reason; the request
        // keeps the text as typed.
        if (request.reason.trimmed().isEmpty())
            return usageError(QStringLiteral("cancel needs --reason TEXT."));
        break;
    }
    return request;
}

} // namespace larkpost::orderscli
