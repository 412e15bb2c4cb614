// A template named on the command line: opened at start-up as Open opens a
// chosen file, with the same message when it cannot be read, and remembered
// in the settings file as the last template.
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "editor/Colours.h"
#include "editor/TemplateEditor.h"
#include "platform/testing/ScriptedPlatform.h"
#include "settings/ProfileFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <memory>

using namespace larkpost;

namespace {

class StartupTemplateTest : public ::testing::Test {
protected:
    QString settingsPath() const { return dir.filePath(QStringLiteral("larkpost.ini")); }

    // Shows the window and opens `path` as main() does with a FILE argument.
    void startWith(const QString& path)
    {
        window = std::make_unique<TLarkpostFrm>(platform, state, settingsPath());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->openTemplateFile(path);
    }

    QString storedLastOpen() const
    {
        return readProfileFileOrEmpty(settingsPath())
            .readString(QStringLiteral("Dir"), QStringLiteral("LastOpen"), QStringLiteral("<missing>"));
    }

    QTextEdit& view() const { return *window->controls().RichEdit1; }

    QTemporaryDir dir;
    ScriptedPlatform platform;
    LarkpostState state;
    std::unique_ptr<TLarkpostFrm> window;
};

TEST_F(StartupTemplateTest, ARelativeNameOpensHighlightedAndIsRememberedInFull)
{
    // "$cw01$様" in code page 932.
    testfiles::writeBytes(dir.filePath(QStringLiteral("reply.txt")), "$cw01$\x97\x6c\r\n");
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    startWith(QStringLiteral("reply.txt"));
    QDir::setCurrent(started);

    EXPECT_EQ(view().toPlainText(), QStringLiteral("$cw01$様\n"));
    EXPECT_FALSE(view().document()->isModified());
    QTextCursor placeholder(view().document());
    placeholder.setPosition(1);
    EXPECT_EQ(placeholder.charFormat().foreground().color(), toQColor(defaultHighlightColour(1), view().palette()));
    EXPECT_EQ(window->templateEditor().currentFileName(), dir.filePath(QStringLiteral("reply.txt")));
    EXPECT_TRUE(platform.calls().empty());

    window.reset();
    EXPECT_EQ(storedLastOpen(), dir.filePath(QStringLiteral("reply.txt")));
}

TEST_F(StartupTemplateTest, AFileThatCannotBeReadShowsTheOpenErrorAndLeavesTheTemplateEmpty)
{
    startWith(dir.filePath(QStringLiteral("missing.txt")));

    ASSERT_EQ(platform.callsOf(ScriptedPlatform::CallKind::ShowError).size(), 1u);
    EXPECT_EQ(platform.callsOf(ScriptedPlatform::CallKind::ShowError)[0].text,
              QStringLiteral("ファイルを開けませんでした。"));
    EXPECT_TRUE(view().toPlainText().isEmpty());
    EXPECT_FALSE(view().document()->isModified());
    EXPECT_TRUE(window->templateEditor().currentFileName().isEmpty());

    // Nothing is remembered: the last-open path goes back as it was read.
    window.reset();
    EXPECT_EQ(storedLastOpen(), QCoreApplication::applicationFilePath());
}

} // namespace
