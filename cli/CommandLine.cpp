/*
 * Turns the argument list into one of three results: a request to render, a text for help or
 * version, or a usage error. The options are declared to QCommandLineParser, parsed, and then
 * checked in a fixed order: help and version, the template, the day, and last the options of a
 * batch. The first fault found is the one returned. Nothing is printed and no file is opened here;
 * the caller acts on the result.
 */
#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <vector>

namespace larkpost::cli {
namespace {

const QString kSynopsis =
    QStringLiteral("larkpost-render [--raw] [--settings FILE] [--today YYYY-MM-DD] [--cw01 TEXT] ... [--cw10 TEXT] "
                   "TEMPLATE, or larkpost-render --csv FILE [--map cwNN=HEADER]... [--id HEADER] [--settings FILE] "
                   "[--today YYYY-MM-DD] --out-dir DIR TEMPLATE");

UsageError usageError(const QString& reason)
{
    // Both texts go into one arg call, which replaces them in a single pass, so a "%2" typed by
    // the user and quoted in the reason stays as it is.
    return {QStringLiteral("larkpost-render: %1 (usage: %2)").arg(reason, kSynopsis)};
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders a reply template: bracket spans are computed and the placeholders "
        "$cw01$ to $cw10$ replaced by the field texts. The reply goes to standard output as UTF-8. "
        "A date may count from a field's date or, with --csv, a column's: $date(cw06)+7$, $date(落札日)+5$."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption raw(QStringLiteral("raw"),
        QStringLiteral("Use the field texts as given, without the amount rules of leaving each field."));
    parser.addOption(raw);
    const QCommandLineOption settings(QStringLiteral("settings"),
        QStringLiteral("Take the field titles, comma flags and date settings from the window's settings "
                       "file FILE."),
        QStringLiteral("FILE"));
    parser.addOption(settings);
    const QCommandLineOption today(QStringLiteral("today"),
        QStringLiteral("Count the dates ($date$, $date+N$, $date-N$, $bdate+N$) from this day instead of "
                       "today."),
        QStringLiteral("YYYY-MM-DD"));
    parser.addOption(today);

    // The field options are kept in a list because the batch check below has to ask for each of
    // them again after parsing.
    std::vector<QCommandLineOption> fieldOptions;
    for (int index = 1; index <= FieldCount; ++index) {
        fieldOptions.emplace_back(fieldName(index),
            QStringLiteral("The text of field %1 (%2).").arg(index).arg(defaultTitle(index)),
            QStringLiteral("TEXT"));
        parser.addOption(fieldOptions.back());
    }
    const QCommandLineOption csv(QStringLiteral("csv"),
        QStringLiteral("Write one reply per row of the sales list FILE (CSV or tab-separated, with a header row)."),
        QStringLiteral("FILE"));
    const QCommandLineOption map(QStringLiteral("map"),
        QStringLiteral("With --csv: field cwNN takes the column HEADER (default: the column headed with the field's title)."),
        QStringLiteral("cwNN=HEADER"));
    const QCommandLineOption id(QStringLiteral("id"),
        QStringLiteral("With --csv: the column that names each reply file (default: 注文番号, else a digest of the row)."),
        QStringLiteral("HEADER"));
    const QCommandLineOption outDir(QStringLiteral("out-dir"),
        QStringLiteral("With --csv: the folder the reply files are written to."), QStringLiteral("DIR"));
    parser.addOptions({csv, map, id, outDir});
    parser.addPositionalArgument(QStringLiteral("TEMPLATE"),
        QStringLiteral("The template file, or - for standard input."));

    // parse only reports a failure, whereas process would print a message and end the program
    // itself. It also leaves help and version to the lines below.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // --help-all comes with --help; without a window there are no Qt options to add.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return HelpRequest{parser.helpText()};
    if (parser.isSet(version))
        return HelpRequest{QStringLiteral("larkpost-render " LARKPOST_PRODUCT_VERSION "\n")};

    // The parser counts a lone "-" as a positional argument, so standard input passes as a
    // template name.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no template given."));
    if (positional.size() > 1)
        return usageError(QStringLiteral("more than one template given."));

    RenderRequest request;
    request.templatePath = positional.first();
    request.raw = parser.isSet(raw);
    // Without --settings the value is empty, which stands for the built-in titles and flags.
    request.settingsPath = parser.value(settings);
    // Without --today the day stays null for the caller to fill in. A day such as 2026-02-30 is
    // refused, not moved into March.
    if (parser.isSet(today)) {
        request.today = QDate::fromString(parser.value(today), QStringLiteral("yyyy-MM-dd"));
        if (!request.today.isValid())
            return usageError(
                QStringLiteral("--today '%1' is not a date that exists, written YYYY-MM-DD.").arg(parser.value(today)));
    }
    for (int index = 1; index <= FieldCount; ++index) {
        // Only fields that were given are assigned; the others keep the default of FieldTexts.
        if (parser.isSet(fieldName(index)))
            request.values[index] = parser.value(fieldName(index));
    }
    if (parser.isSet(csv)) {
        // The maps start empty and are filled below, once each has been parsed.
        BatchOptions batch{parser.value(csv), {}, parser.value(id), parser.value(outDir)};
        // This catches a missing --out-dir as well as one given with an empty value.
        if (batch.outDir.isEmpty())
            return usageError(QStringLiteral("--csv needs --out-dir."));
        // In a batch each row supplies the field texts and would overwrite these, so a fixed text
        // is refused instead of being silently lost.
        for (const QCommandLineOption& option : fieldOptions)
            if (parser.isSet(option))
                return usageError(QStringLiteral("--%1 cannot be used with --csv.").arg(option.names().first()));
        // values gives every --map in the order typed, where value would give only the last. The
        // order is kept because a later pair for the same field replaces the earlier one in the
        // batch. The first pair that cannot be parsed ends the whole command with its own message.
        for (const QString& text : parser.values(map)) {
            const auto field = parseFieldMap(text);
            if (!field)
                return usageError(field.error());
            batch.maps.push_back(*field);
        }
        // The batch is attached only after all its checks have passed; its presence is what marks
        // the request as a batch.
        request.batch = std::move(batch);
    } else if (parser.isSet(map) || parser.isSet(id) || parser.isSet(outDir)) {
        // Ignoring these would turn a forgotten --csv into a single reply with no hint of the
        // mistake.
        return usageError(QStringLiteral("--map, --id and --out-dir go with --csv."));
    }
    return request;
}

} // namespace larkpost::cli
