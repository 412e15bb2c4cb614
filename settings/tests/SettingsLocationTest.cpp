#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace larkpost;

TEST(SettingsLocation, ProgramPathWithIni)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/larkpost/larkpost", "/opt/larkpost/larkpost.ini"},
        {"/opt/larkpost/larkpost.bin", "/opt/larkpost/larkpost.ini"},
        {"/opt/lark.d/larkpost", "/opt/lark.d/larkpost.ini"},   // a dot in a folder is no extension
        {"/opt/lark.d/lark.post.bin", "/opt/lark.d/lark.post.ini"},
    };
    for (const auto& [program, settings] : cases)
        EXPECT_EQ(settingsPathBeside(QString::fromUtf8(program)), QString::fromUtf8(settings));
}

TEST(SettingsLocation, BesideTheProgramWhenItsFolderIsWritable)
{
    QTemporaryDir dir;
    const SettingsLocation portable = settingsLocation(dir.filePath("larkpost"), "/config", {});
    EXPECT_EQ(portable.path, dir.filePath("larkpost.ini"));
    EXPECT_TRUE(portable.besideProgram);
    // A folder that does not exist cannot be written to.
    const SettingsLocation missing = settingsLocation(dir.filePath("missing/larkpost"), "/config", {});
    EXPECT_EQ(missing.path, u"/config/larkpost.ini");
    EXPECT_FALSE(missing.besideProgram);
}

TEST(SettingsLocation, SystemFoldersAreKnownByWhereTheProgramRuns)
{
    const std::pair<const char*, bool> cases[] = {
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/opt/larkpost/bin", true},
        {"/usr/games/../bin", true},
        {"/bin", true},
        {"/usr2/bin", false},
        {"/home/seller/larkpost", false},
        {"/tmp", false},
    };
    for (const auto& [folder, system] : cases)
        EXPECT_EQ(isInSystemFolder(QString::fromUtf8(folder)), system) << folder;
}

TEST(SettingsLocation, AnInstalledProgramAddsNoFileToItsSystemFolder)
{
    // Whoever runs it, root included, and whatever folder it was built for.
    const SettingsLocation installed = settingsLocation("/usr/bin/larkpost", "/config");
    EXPECT_EQ(installed.path, u"/config/larkpost.ini");
    EXPECT_FALSE(installed.besideProgram);

    // A writable folder of the system's: beside the program only when a file
    // the user may write was put there.
    QTemporaryDir system;
    const QString program = system.filePath("bin/larkpost");
    ASSERT_TRUE(QDir(system.path()).mkdir("bin"));
    EXPECT_EQ(settingsLocation(program, "/config", {system.path()}).path, u"/config/larkpost.ini");
    QFile byHand(system.filePath("bin/larkpost.ini"));
    ASSERT_TRUE(byHand.open(QIODevice::WriteOnly));
    byHand.close();
    const SettingsLocation kept = settingsLocation(program, "/config", {system.path()});
    EXPECT_EQ(kept.path, system.filePath("bin/larkpost.ini"));
    EXPECT_TRUE(kept.besideProgram);

    // Another user's file (root's, left by an earlier run) is not this user's:
    // writing it would fail at every close. Root may write any file, so this
    // part holds for other users only.
    ASSERT_TRUE(byHand.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther));
    if (geteuid() != 0) {
        EXPECT_EQ(settingsLocation(program, "/config", {system.path()}).path, u"/config/larkpost.ini");
    }
}
