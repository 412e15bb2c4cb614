// larkpost's command line: what starts the window, what ends the program
// before any window, and that --help and --version need no display.
#include "app/LarkpostApplication.h"
#include "app/StartupCommandLine.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace larkpost;

namespace {

// Checks the command line at two levels. Argument lists go straight to parseStartupCommandLine(),
// whose result holds either a StartRequest or a StartupExit, and the built program is run as a
// separate process to see its exit code and both output streams. The last two tests compare the
// desktop entry id with the resource files that must carry it. The paths of program and resources
// are macros that have to be defined when this is compiled.
struct StartCase {
    QStringList arguments;
    QString templatePath;
};

TEST(StartupCommandLine, StartsTheWindowWithOrWithoutATemplate)
{
    // A lone -- ends the options, so -odd.txt after it is a file name although it begins with a
    // dash.
    const StartCase cases[] = {
        {{}, {}},
        {{"reply.txt"}, "reply.txt"},
        {{"落札お礼.txt"}, "落札お礼.txt"},
        {{"--", "-odd.txt"}, "-odd.txt"},
    };
    for (const StartCase& c : cases) {
        // The program's name goes first, as in argv, and is not taken for a template.
        const StartupCommandLine parsed = parseStartupCommandLine(QStringList{"larkpost"} + c.arguments);
        // get_if() gives null when the result holds the other alternative, so the assertion must
        // come before start is used.
        const auto* start = std::get_if<StartRequest>(&parsed);
        ASSERT_NE(start, nullptr) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(start->templatePath, c.templatePath);
    }
}

struct ExitCase {
    QStringList arguments;
    int exitCode;
    QString textHolds;
};

TEST(StartupCommandLine, HelpVersionAndUsageErrorsEndBeforeAnyWindow)
{
    // Help and version end with 0, usage errors with 2. In "-h reply.txt" help wins over the file,
    // and its text is recognised by the --version it lists.
    const ExitCase cases[] = {
        {{"--version"}, 0, "larkpost 1.31\n"},
        {{"-v"}, 0, "larkpost 1.31\n"},
        {{"--help"}, 0, "[FILE]"},
        {{"-h", "reply.txt"}, 0, "--version"},
        {{"--bogus"}, 2, "bogus"},
        {{"a.txt", "b.txt"}, 2, "more than one file"},
    };
    for (const ExitCase& c : cases) {
        const StartupCommandLine parsed = parseStartupCommandLine(QStringList{"larkpost"} + c.arguments);
        const auto* exit = std::get_if<StartupExit>(&parsed);
        ASSERT_NE(exit, nullptr) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(exit->exitCode, c.exitCode);
        EXPECT_TRUE(exit->text.contains(c.textHolds)) << exit->text.toStdString();
    }
}

struct ProcessRun {
    // Stays outside the codes the program returns, so a run that did not end normally cannot pass
    // for 0 or 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program run with no display to reach, as from a text console: an attempt
// to open a window fails.
ProcessRun runWithoutDisplay(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Taken out as well, because a value such as offscreen, common in test runs, would let a
    // window open without a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LARKPOST_PATH), arguments);
    process.waitForFinished(30000);
    // A crashed process has no meaningful exit code, so -1 is given instead.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(StartupCommandLine, EveryAnswerNeedsNoDisplay)
{
    const ProcessRun version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.toStdString(), "larkpost 1.31\n");

    const ProcessRun help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("[FILE]"));
    EXPECT_FALSE(help.out.contains("platform")) << "Qt's options stay out of the help";

    // Usage errors: the message on standard error and exit code 2, also beside
    // one of Qt's own options.
    const QStringList usageErrors[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("a.txt"), QStringLiteral("b.txt")},
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-x")},
    };
    // In the last case -platform offscreen belongs to Qt, and what remains, -x, is the unknown
    // option.
    for (const QStringList& arguments : usageErrors) {
        const ProcessRun run = runWithoutDisplay(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("larkpost: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: larkpost [FILE]")) << run.err.toStdString();
        // Errors stay off standard output, where a caller would look for an answer.
        EXPECT_TRUE(run.out.isEmpty());
    }

    // Covers a Qt option with its value attached and one without a value; -v must still be found
    // behind them.
    const ProcessRun withQtOption =
        runWithoutDisplay({QStringLiteral("-style=fusion"), QStringLiteral("-reverse"), QStringLiteral("-v")});
    EXPECT_EQ(withQtOption.exitCode, 0) << withQtOption.err.toStdString();
    EXPECT_EQ(withQtOption.out.toStdString(), "larkpost 1.31\n");
}

TEST(StartupCommandLine, QtOptionsAreTakenOutBeforeTheCommandLineIsRead)
{
    QProcess process;
    // Here the value is an argument of its own. Left in place, offscreen would be read as a
    // template file and -platform as an unknown option.
    process.start(QStringLiteral(LARKPOST_PATH),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "larkpost 1.31\n");
}

TEST(DesktopEntryId, NamesTheDesktopEntryAndTheMetadataLaunchesIt)
{
    // The window's app id must name the installed desktop entry, or the desktop
    // shows the window without Larkpost's name and icon.
    EXPECT_EQ(QDir(QStringLiteral(LARKPOST_RESOURCES_DIR)).entryList({QStringLiteral("*.desktop")}),
              QStringList{desktopEntryId() + QStringLiteral(".desktop")});
    const QByteArray metainfo = larkpost::testfiles::readBytes(QStringLiteral(LARKPOST_METAINFO_PATH));
    EXPECT_TRUE(metainfo.contains("<id>" + desktopEntryId().toUtf8() + "</id>"));
    // The closing < pins the end of the value, so a longer name that merely begins this way does
    // not match.
    EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">" + desktopEntryId().toUtf8() + ".desktop<"));
}

TEST(DesktopEntryId, NamesTheIconAndTheEntryNamesTheWindowClass)
{
    // The icon is installed under the program's id, scalable too; X11 desktops
    // match the window to the entry by its class, the application's name.
    const QDir resources(QStringLiteral(LARKPOST_RESOURCES_DIR));
    EXPECT_TRUE(resources.exists(desktopEntryId() + QStringLiteral(".svg")));
    const QByteArray entry = larkpost::testfiles::readBytes(resources.filePath(desktopEntryId() + ".desktop"));
    // The line breaks on both sides make this a match of the whole line: neither a longer key nor
    // a longer icon name passes.
    EXPECT_TRUE(entry.contains("\nIcon=" + desktopEntryId().toUtf8() + "\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nStartupWMClass=" + applicationTitle().toUtf8() + "\n")) << entry.toStdString();
}

} // namespace
