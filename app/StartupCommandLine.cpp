#include "app/StartupCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

namespace larkpost {
namespace {

const QString kProgramName = QStringLiteral("larkpost");

StartupExit usageError(const QString& reason)
{
    return {QStringLiteral("%1: %2 (usage: %1 [FILE]; see %1 --help)\n").arg(kProgramName, reason), 2};
}

// The options that Qt's application object takes out of the command line
// (with "-" or "--"). They are known here, hidden from the help, so that the
// command line reads the same before that object exists, when no display is
// needed yet, as after it has taken them out.
void addQtOptions(QCommandLineParser& parser)
{
    const char* const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                     "qwindowtitle", "qwindowicon", "geometry", "title", "icon", "display", "name",
                                     "visual", "session", "style", "stylesheet", "qmljsdebugger"};
    const char* const flags[] = {"reverse", "testability", "sync", "nograb", "dograb", "widgetcount", "qdevel",
                                 "qdebug"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

StartupCommandLine parseStartupCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are single words after one dash (-platform offscreen); so
    // are -h and -v here.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addQtOptions(parser);
    parser.setApplicationDescription(QStringLiteral(
        "Writes replies to winning bidders of internet auctions: ten fields, a reply template with the "
        "placeholders $cw01$ to $cw10$ and arithmetic in square brackets, and the finished reply."));
    // Its own help option: the built-in one would add --help-all, whose Qt
    // options are answered by the application object, not here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QStringLiteral("A template file to open at start-up, as the Open command does."),
        QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return StartupExit{parser.helpText(), 0};
    if (parser.isSet(version))
        return StartupExit{kProgramName + u' ' + QStringLiteral(LARKPOST_PRODUCT_VERSION) + u'\n', 0};

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("more than one file given."));
    return StartRequest{positional.value(0)};
}

int finishStartup(const StartupExit& exit)
{
    std::FILE* stream = exit.exitCode == 0 ? stdout : stderr;
    std::fputs(exit.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return exit.exitCode;
}

} // namespace larkpost
