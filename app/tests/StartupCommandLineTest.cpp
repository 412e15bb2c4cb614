// larkpost's command line: what starts the window, what ends the program
// before any window, and that --help and --version need no display.
#include "LarkpostApplication.h"
#include "StartupCommandLine.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace larkpost;

namespace {

struct StartCase {
    QStringList arguments;
    QString templatePath;
};

TEST(StartupCommandLine, StartsTheWindowWithOrWithoutATemplate)
{
    const StartCase cases[] = {
        {{}, {}},
        {{"reply.txt"}, "reply.txt"},
        {{"落札お礼.txt"}, "落札お礼.txt"},
        {{"--", "-odd.txt"}, "-odd.txt"},
    };
    for (const StartCase& c : cases) {
        const StartupCommandLine parsed = parseStartupCommandLine(QStringList{"larkpost"} + c.arguments);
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
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program run with no display to reach: an attempt to open a window fails.
ProcessRun runWithoutDisplay(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LARKPOST_PATH), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(StartupCommandLine, VersionAndHelpNeedNoDisplay)
{
    const ProcessRun version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.toStdString(), "larkpost 1.31\n");

    const ProcessRun help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("[FILE]"));
}

TEST(StartupCommandLine, QtOptionsAreTakenOutBeforeTheCommandLineIsRead)
{
    QProcess process;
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
    EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">" + desktopEntryId().toUtf8() + ".desktop<"));
}

} // namespace
