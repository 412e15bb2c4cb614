#include "SettingsLocation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    EXPECT_EQ(settingsFilePath(dir.filePath("larkpost"), "/config"), dir.filePath("larkpost.ini"));
    // A folder that does not exist cannot be written to.
    EXPECT_EQ(settingsFilePath(dir.filePath("missing/larkpost"), "/config"), u"/config/larkpost.ini");
}

TEST(SettingsLocation, AnInstalledProgramAddsNoFileToItsSystemFolder)
{
    QTemporaryDir bin;
    const QString program = bin.filePath("larkpost");
    EXPECT_EQ(settingsFilePath(program, "/config", bin.path()), u"/config/larkpost.ini");
    // Another spelling of the same folder is the same folder.
    EXPECT_EQ(settingsFilePath(program, "/config", bin.path() + "/."), u"/config/larkpost.ini");
    // A file put there by hand is still read and written.
    QFile existing(bin.filePath("larkpost.ini"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(settingsFilePath(program, "/config", bin.path()), bin.filePath("larkpost.ini"));
}
