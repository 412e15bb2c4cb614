/*
 * Checks that the scripted platform returns prepared answers in order, records calls with their
 * arguments, and turns script mismatches into test failures. A test queues answers first, then
 * asks the questions, then inspects calls(). The two mismatch tests wrap the mistake in
 * EXPECT_NONFATAL_FAILURE, so the expected failure counts as a pass.
 */
#include "platform/testing/ScriptedPlatform.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using larkpost::Answer;
using larkpost::FileDialogSettings;
using larkpost::ScriptedPlatform;
using Kind = larkpost::ScriptedPlatform::CallKind;

TEST(ScriptedPlatformTest, AnswersInScriptOrderAndRecordsArguments)
{
    ScriptedPlatform platform;
    platform.scriptConfirm(Answer::No);
    platform.scriptConfirm(Answer::Yes);
    platform.scriptSaveFileName(QStringLiteral("/tmp/a.txt"));
    platform.scriptOpenFileName(std::nullopt);
    platform.scriptOpenUrl(true);

    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("first?")), Answer::No);
    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("second?")), Answer::Yes);
    FileDialogSettings save{QStringLiteral("Textﾌｧｲﾙ|*.txt"), QStringLiteral("/tmp"), {}, QStringLiteral("txt"), true};
    EXPECT_EQ(platform.getSaveFileName(nullptr, save), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(platform.getOpenFileName(nullptr, {}), std::nullopt);
    EXPECT_TRUE(platform.openUrl(QStringLiteral("mailto:")));
    platform.showError(nullptr, QStringLiteral("failed"), QStringLiteral("Caption"));
    platform.showHelp(QStringLiteral("/opt/larkpost/larkpost.html"));

    const auto& calls = platform.calls();
    // Two confirms, one save, one open, one URL, one error and one help make seven. showError and
    // showHelp are recorded too, though no answer was scripted for them. The size is asserted
    // because the lines below index into the list.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].text, QStringLiteral("second?"));
    EXPECT_EQ(calls[2].kind, Kind::GetSaveFileName);
    EXPECT_EQ(calls[2].dialog.defaultExt, QStringLiteral("txt"));
    EXPECT_TRUE(calls[2].dialog.confirmOverwrite);
    EXPECT_EQ(calls[5].caption, QStringLiteral("Caption"));
    EXPECT_EQ(platform.callsOf(Kind::ShowHelp).at(0).text, QStringLiteral("/opt/larkpost/larkpost.html"));
}

TEST(ScriptedPlatformTest, UnscriptedQuestionFailsTheTestInsteadOfBlocking)
{
    ScriptedPlatform platform;
    // Starts as Yes so that Cancel below can only come from the call itself; `chosen` starts
    // filled for the same reason.
    Answer answer = Answer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = platform.confirm(nullptr, QStringLiteral("save?")), "unscripted confirm");
    EXPECT_EQ(answer, Answer::Cancel);
    std::optional<QString> chosen = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(chosen = platform.getOpenFileName(nullptr, {}), "unscripted getOpenFileName");
    EXPECT_EQ(chosen, std::nullopt);
}

TEST(ScriptedPlatformTest, UnusedAnswerFailsTheTest)
{
    // The inner block ends the platform's life inside the macro, so a failure raised on
    // destruction is still caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPlatform platform;
            platform.scriptConfirm(Answer::Yes);
        },
        "unused");
}
