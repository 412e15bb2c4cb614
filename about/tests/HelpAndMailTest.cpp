// Where the help file is looked for, and the mail button's request.

#include "about/HelpAndMail.h"
#include "platform/testing/ScriptedPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Kind = larkpost::ScriptedPlatform::CallKind;

using larkpost::helpFilePath;

namespace {

// Creates an empty file and the folders above it. The ASSERT needs a void function and, on
// failure, leaves only this helper, not the calling test.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(HelpFilePath, NamedLikeTheProgramWithHtmlInPlaceOfItsExtension)
{
    // No file exists: the path beside the program is still given.
    EXPECT_EQ(helpFilePath(QStringLiteral("/nowhere/bin/larkpost"), QStringLiteral("../share/larkpost")),
              QStringLiteral("/nowhere/bin/larkpost.html"));
    EXPECT_EQ(helpFilePath(QStringLiteral("/nowhere/Larkpost.exe"), {}),
              QStringLiteral("/nowhere/Larkpost.html"));
    // Only the last extension is replaced: .bin goes, .post stays.
    EXPECT_EQ(helpFilePath(QStringLiteral("/nowhere/lark.post.bin"), {}),
              QStringLiteral("/nowhere/lark.post.html"));
}

TEST(HelpFilePath, BesideTheProgramComesFirstThenTheInstalledFolder)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("bin/larkpost"));
    const QString installed = root.filePath(QStringLiteral("share/larkpost/larkpost.html"));
    const QString beside = root.filePath(QStringLiteral("bin/larkpost.html"));

    // The order matters: with only the installed file there, the search has to fall through to it;
    // once both exist, the one beside the program wins. The relative folder counts from the
    // program's own, so bin/../share/larkpost comes back as share/larkpost.
    touch(installed);
    EXPECT_EQ(helpFilePath(program, QStringLiteral("../share/larkpost")), installed);
    touch(beside);
    EXPECT_EQ(helpFilePath(program, QStringLiteral("../share/larkpost")), beside);
}

TEST(HelpAndMail, ButtonsAskTheDesktop)
{
    larkpost::ScriptedPlatform platform;
    platform.scriptOpenUrl(true);
    larkpost::startMailProgram(platform);
    EXPECT_EQ(platform.textsOf(Kind::OpenUrl), QStringList{QStringLiteral("mailto:")});

    larkpost::openHelpFile(platform); // asked even when there is no help file
    ASSERT_EQ(platform.textsOf(Kind::ShowHelp).size(), 1);
    // The name follows the running test program, about_tests; its folder depends on the build, so
    // only the end is compared.
    EXPECT_TRUE(platform.textsOf(Kind::ShowHelp).first().endsWith(QStringLiteral("about_tests.html")));
}

} // namespace
