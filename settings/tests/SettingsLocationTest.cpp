#include "SettingsLocation.h"

#include <gtest/gtest.h>

#include <QDir>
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
