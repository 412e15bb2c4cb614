/*
 * Drives a template editor through opening, saving, clearing and closing a template, and checks
 * what the user would be left with. Dialogs are replaced by a scripted platform: a test queues the
 * answer first, then calls the editor, then reads back the recorded calls. Results are checked in
 * three places: the view's text and modified flag, the editor's current file name, and the bytes
 * on disk. The recorded calls add up over a whole test, so expected counts cover every step before
 * them.
 */
#include "editor/tests/EditorHost.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QProgressDialog>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

using Kind = ScriptedPlatform::CallKind;

using testfiles::readBytes;
using testfiles::writeBytes;

// Each test gets a new fixture object from gtest, and with it an empty folder and a fresh editor.
// No test can rely on files or names left by another.
class TemplateFilesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // This path decides where the open dialog starts while the template has no file name: tests on
    // an untitled template expect its folder, "/opt/larkpost/".
    void SetUp() override { editor.setLastOpenPath(QStringLiteral("/opt/larkpost/larkpost")); }

    // A template from a file, then edited.
    void editedTemplateFrom(const QString& fileName)
    {
        writeBytes(fileName, "on disk\r\n");
        // ASSERT returns from this helper only, not from the test that called it. The text on disk
        // differs from the text set next, so a later check of the file's bytes shows whether a
        // save took place.
        ASSERT_TRUE(editor.loadTemplate(fileName));
        view.setPlainText(QStringLiteral("edited"));
        // Must come after setPlainText, which resets the document's modified flag. Without it the
        // editor would see nothing to save and ask no question.
        view.document()->setModified(true);
    }

    void editedUntitledTemplate()
    {
        view.setPlainText(QStringLiteral("edited"));
        view.document()->setModified(true);
    }

    // Pass an empty name for a template that never had a file.
    void expectUnchanged(const QString& fileName) const
    {
        EXPECT_EQ(view.toPlainText(), QStringLiteral("edited"));
        EXPECT_TRUE(view.document()->isModified());
        EXPECT_EQ(editor.currentFileName(), fileName);
    }

    void expectEmptyAndUntitled() const
    {
        EXPECT_TRUE(view.toPlainText().isEmpty());
        EXPECT_FALSE(view.document()->isModified());
        EXPECT_TRUE(editor.currentFileName().isEmpty());
    }

    QTemporaryDir dir;
    EditorHost window;
    // The references bind to members of window, so window has to be declared before them: members
    // are initialised in the order of their declaration.
    ScriptedPlatform& platform = window.platform;
    TemplateEditor& editor = *window.editor;
    QTextEdit& view = *window.RichEdit1;
};

TEST_F(TemplateFilesTest, NothingIsAskedWhileTheTemplateIsUnmodified)
{
    editedTemplateFrom(path("a.txt"));
    // The flag alone decides whether the question is asked. The view holds "edited" and the file
    // "on disk", yet with the flag cleared no question comes up.
    view.document()->setModified(false);

    EXPECT_TRUE(editor.QuerySaveChanges());   // closing
    platform.scriptOpenFileName(std::nullopt);
    editor.openTemplate();
    // Cancelling the open dialog must leave the text alone, so the view may only be emptied once a
    // file has been chosen.
    EXPECT_EQ(view.toPlainText(), QStringLiteral("edited"));
    editor.newTemplate();

    EXPECT_TRUE(platform.callsOf(Kind::Confirm).empty());
    expectEmptyAndUntitled();
}

TEST_F(TemplateFilesTest, TheQuestionNamesTheFileOrUntitled)
{
    // Only the last part of the path appears in the question. An empty name selects a differently
    // worded sentence, not the same one with another name put in.
    EXPECT_EQ(saveChangesQuestion(QStringLiteral("/t/a.txt")),
              QStringLiteral("a.txtは変更されています。\n保存しますか？"));
    EXPECT_EQ(saveChangesQuestion(QString()), QStringLiteral("無題.txtへの変更を保存しますか？"));

    editedTemplateFrom(path("a.txt"));
    platform.scriptConfirm(Answer::Cancel);
    editor.newTemplate();
    ASSERT_EQ(platform.callsOf(Kind::Confirm).size(), 1u);
    EXPECT_EQ(platform.callsOf(Kind::Confirm)[0].text, QStringLiteral("a.txtは変更されています。\n保存しますか？"));
}

TEST_F(TemplateFilesTest, YesSavesTheTemplateWithoutADialogAndLeavesItEmptyAndUntitled)
{
    editedTemplateFrom(path("a.txt"));
    platform.scriptConfirm(Answer::Yes);
    editor.newTemplate();
    // The view holds one line without a break; saving ends it with CR LF, so "edited" becomes
    // "edited\r\n".
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("edited\r\n"));
    expectEmptyAndUntitled();
}

TEST_F(TemplateFilesTest, NoGoesAheadWithoutSaving)
{
    editedTemplateFrom(path("a.txt"));
    platform.scriptConfirm(Answer::No);
    // After No, the query itself changes nothing; it only lets the caller go on. It is newTemplate
    // that empties the view below. The modified flag is still set, which is why a second answer
    // has to be queued.
    EXPECT_TRUE(editor.QuerySaveChanges());
    expectUnchanged(path("a.txt"));

    platform.scriptConfirm(Answer::No);
    editor.newTemplate();
    expectEmptyAndUntitled();
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("on disk\r\n"));
}

TEST_F(TemplateFilesTest, CancelStopsTheOperation)
{
    editedTemplateFrom(path("a.txt"));
    platform.scriptConfirm(Answer::Cancel);
    EXPECT_FALSE(editor.QuerySaveChanges());
    platform.scriptConfirm(Answer::Cancel);
    editor.newTemplate();
    platform.scriptConfirm(Answer::Cancel);
    editor.openTemplate();
    expectUnchanged(path("a.txt"));
    // The question comes before the file dialog, so Cancel ends the open before a file name is
    // asked for.
    EXPECT_TRUE(platform.callsOf(Kind::GetOpenFileName).empty());
}

TEST_F(TemplateFilesTest, YesForAnUntitledTemplateAsksForANameThatIsNotKept)
{
    editedUntitledTemplate();
    platform.scriptConfirm(Answer::Yes);
    platform.scriptSaveFileName(path("chosen.txt"));
    // After Yes the query itself empties the template once the save has succeeded, unlike after
    // No. The chosen name serves for this one write and does not become the current file name.
    EXPECT_TRUE(editor.QuerySaveChanges());

    const auto dialogs = platform.callsOf(Kind::GetSaveFileName);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.fileName, QStringLiteral("無題.txt"));
    EXPECT_EQ(dialogs[0].dialog.filter, QStringLiteral("Textﾌｧｲﾙ|*.txt"));
    EXPECT_EQ(dialogs[0].dialog.defaultExt, QStringLiteral("txt"));
    EXPECT_TRUE(dialogs[0].dialog.confirmOverwrite);
    EXPECT_EQ(readBytes(path("chosen.txt")), QByteArray("edited\r\n"));
    expectEmptyAndUntitled();
}

TEST_F(TemplateFilesTest, ACancelledSaveDialogAfterYesStopsTheOperation)
{
    editedUntitledTemplate();
    platform.scriptConfirm(Answer::Yes);
    // No file name means the user backed out. That counts as Cancel, not as No, or the edits would
    // be lost.
    platform.scriptSaveFileName(std::nullopt);
    editor.newTemplate();
    expectUnchanged(QString());
}

TEST_F(TemplateFilesTest, AFailedSaveAfterYesIsReportedAndTheOperationDoesNotHappen)
{
    // The template's file was in a folder that is now a plain file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plain")));
    editedTemplateFrom(path("plain/a.txt"));
    ASSERT_TRUE(QDir(path("plain")).removeRecursively());
    writeBytes(path("plain"), "a file, not a folder");
    platform.scriptConfirm(Answer::Yes);
    EXPECT_FALSE(editor.QuerySaveChanges());   // the window stays open

    const auto errors = platform.callsOf(Kind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].text.isEmpty());
    // This is the fixed sentence saveTemplate shows when a write fails. A save made after Yes
    // reports a different text, so the two paths must not be merged into one message.
    EXPECT_NE(errors[0].text, QStringLiteral("ファイルを保存出来ませんでした。"));
    expectUnchanged(path("plain/a.txt"));
    EXPECT_EQ(readBytes(path("plain")), QByteArray("a file, not a folder"));
}

TEST_F(TemplateFilesTest, OpenLoadsHighlightsAndNamesTheTemplate)
{
    // The three kinds of line break are mixed on purpose: CR LF, a lone CR and a lone LF each end
    // one line.
    writeBytes(path("t.txt"), "Dear $cw01$\r\nline\rlast\n");
    view.setPlainText(QStringLiteral("old"));
    window.showWithFocusIn(window.fields[1]);
    platform.scriptOpenFileName(path("t.txt"));
    editor.openTemplate();

    const auto dialogs = platform.callsOf(Kind::GetOpenFileName);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.filter, QStringLiteral("Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*"));
    EXPECT_EQ(dialogs[0].dialog.initialDir, QStringLiteral("/opt/larkpost/"));
    EXPECT_TRUE(dialogs[0].dialog.defaultExt.isEmpty());
    // Three breaks give four blocks: "Dear $cw01$", "line", "last" and an empty one after the
    // final break.
    EXPECT_EQ(view.document()->blockCount(), 4);
    // The map has one character for each character of text: five dots for "Dear ", then six times
    // 1 for "$cw01$", the placeholder of the first field. The breaks stay in place.
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral(".....111111\n....\n....\n"));
    // Colouring the placeholders changes the document too, but must not count as an edit by the
    // user.
    EXPECT_FALSE(view.document()->isModified());
    EXPECT_EQ(editor.currentFileName(), path("t.txt"));
    EXPECT_TRUE(view.updatesEnabled());
}

TEST_F(TemplateFilesTest, OpenStartsInTheFolderOfTheCurrentFileUnlessYesEmptiedIt)
{
    editedTemplateFrom(path("a.txt"));
    platform.scriptConfirm(Answer::No);
    platform.scriptOpenFileName(std::nullopt);
    editor.openTemplate();
    expectUnchanged(path("a.txt"));

    // Yes saves and empties the template before the dialog opens, so the folder of a.txt is no
    // longer known and the second dialog falls back to the path from SetUp. After No the name was
    // still there for the first one.
    platform.scriptConfirm(Answer::Yes);
    platform.scriptOpenFileName(std::nullopt);
    editor.openTemplate();
    expectEmptyAndUntitled();

    const auto dialogs = platform.callsOf(Kind::GetOpenFileName);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].dialog.initialDir, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(dialogs[1].dialog.initialDir, QStringLiteral("/opt/larkpost/"));
}

TEST_F(TemplateFilesTest, AFailedOpenLeavesAnEmptyTemplateAndKeepsTheName)
{
    editedTemplateFrom(path("a.txt"));
    view.document()->setModified(false);
    platform.scriptOpenFileName(path("missing.txt"));
    editor.openTemplate();

    const auto errors = platform.callsOf(Kind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("ファイルを開けませんでした。"));
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_FALSE(view.document()->isModified());
    // The text is gone but the old name stays, so the next save still proposes a.txt in its
    // folder, as checked below.
    EXPECT_EQ(editor.currentFileName(), path("a.txt"));
    EXPECT_TRUE(view.updatesEnabled());

    platform.scriptSaveFileName(std::nullopt);
    editor.saveTemplate();
    const auto saves = platform.callsOf(Kind::GetSaveFileName);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].dialog.fileName, QStringLiteral("a.txt"));
    EXPECT_EQ(saves[0].dialog.initialDir, dir.path() + QLatin1Char('/'));
}

// A long open keeps the program's events going and shows its progress (here
// at once); its Cancel leaves what a failed open leaves, without the error box.
TEST_F(TemplateFilesTest, ALongOpenShowsItsProgressAndCanBeCancelled)
{
    QByteArray big;
    for (int line = 0; line < 6000; ++line)
        big += "$cw01$様 ご落札ありがとうございました。\r\n";
    writeBytes(path("big.txt"), big);
    // With no delay the progress dialog appears at once, so the test does not depend on how long
    // the load takes on a given machine.
    editor.setProgressDelay(std::chrono::milliseconds(0));

    for (const bool cancel : {false, true}) {
        // Loaded again in each round, because the first round ends with big.txt as the current
        // file and the cancelled one must fall back to a.txt.
        editedTemplateFrom(path("a.txt"));
        view.document()->setModified(false);
        bool progressShown = false;
        // A zero timer fires only when events are processed, and here that happens inside
        // loadTemplate. If the load stopped processing events, the lambda would not run in time
        // and progressShown would stay false. Its references to the loop's locals are used while
        // that call is still running.
        QTimer::singleShot(0, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            progressShown = progress != nullptr;
            if (progress && cancel)
                progress->cancel();
        });
        EXPECT_EQ(editor.loadTemplate(path("big.txt")), !cancel);
        EXPECT_TRUE(progressShown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(platform.callsOf(Kind::ShowError).empty());
        EXPECT_FALSE(view.document()->isModified());
        EXPECT_TRUE(view.updatesEnabled());
        if (cancel) {
            EXPECT_TRUE(view.toPlainText().isEmpty());
            EXPECT_EQ(editor.currentFileName(), path("a.txt"));
        } else {
            // 6000 lines, each ended by a break, plus the empty block after the last one.
            EXPECT_EQ(view.document()->blockCount(), 6001);
            EXPECT_EQ(editor.currentFileName(), path("big.txt"));
        }
    }
}

TEST_F(TemplateFilesTest, SaveAlwaysAsksAndNamesTheTemplate)
{
    editedTemplateFrom(path("a.txt"));
    platform.scriptSaveFileName(path("b.txt"));
    editor.saveTemplate();

    EXPECT_EQ(readBytes(path("b.txt")), QByteArray("edited\r\n"));
    // Saving under another name leaves the earlier file as it was; only the current name moves on
    // to b.txt.
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("on disk\r\n"));
    EXPECT_EQ(editor.currentFileName(), path("b.txt"));
    EXPECT_FALSE(view.document()->isModified());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("edited"));
}

TEST_F(TemplateFilesTest, ACancelledOrFailedSaveChangesNothing)
{
    writeBytes(path("plain"), "a file, not a folder");
    editedTemplateFrom(path("a.txt"));
    platform.scriptSaveFileName(std::nullopt);
    editor.saveTemplate();
    // A path below a plain file cannot be created, which makes the write fail without touching
    // permissions.
    platform.scriptSaveFileName(path("plain/b.txt"));
    editor.saveTemplate();

    const auto errors = platform.callsOf(Kind::ShowError);
    // One error for two attempts: the cancelled dialog reports nothing, the failed write does.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("ファイルを保存出来ませんでした。"));
    expectUnchanged(path("a.txt"));
    EXPECT_EQ(readBytes(path("plain")), QByteArray("a file, not a folder"));
}

TEST_F(TemplateFilesTest, SavedFilesKeepTheEncodingTheyWereReadIn)
{
    // In code page 932 the second byte of a character can be an ASCII one, as in "\x87@" for ①, so
    // these bytes must not be handled one at a time.
    const QByteArray files932 = "\x93\xfa\x96{\x87@\x87\x8a\x81`\xb1\r\n$cw01$\x97l\r\n";
    // There is no byte order mark here, and the save must not add one.
    const QByteArray filesUtf8 = "\xe6\x97\xa5\xe6\x9c\xac $cw01$\r\n";
    const std::pair<QByteArray, QString> cases[] = {
        {files932, QStringLiteral("日本①㈱～ｱ\n$cw01$様\n")},
        {filesUtf8, QStringLiteral("日本 $cw01$\n")},
    };
    for (const auto& [bytes, text] : cases) {
        writeBytes(path("in.txt"), bytes);
        platform.scriptOpenFileName(path("in.txt"));
        editor.openTemplate();
        EXPECT_EQ(view.toPlainText(), text);

        platform.scriptSaveFileName(path("out.txt"));
        editor.saveTemplate();
        // The text already ends with a break, so the save adds no further one and the bytes match
        // exactly.
        EXPECT_EQ(readBytes(path("out.txt")), bytes);
    }
}

TEST_F(TemplateFilesTest, ANewTemplateIsWrittenInCodePage932UnlessItCannotHoldTheText)
{
    // The first text fits code page 932. The bird in the second does not, so the whole file is
    // written as UTF-8, this time with a byte order mark in front, unlike a file that was read as
    // UTF-8 without one.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("①～"), QByteArray("\x87@\x81`\r\n")},
        {QStringLiteral("①🐦"), QByteArray("\xef\xbb\xbf\xe2\x91\xa0\xf0\x9f\x90\xa6\r\n")},
    };
    for (const auto& [text, bytes] : cases) {
        // Each round needs a new template, since the round before ended with an opened file whose
        // encoding a save would keep.
        editor.newTemplate();
        view.setPlainText(text);
        platform.scriptSaveFileName(path("new.txt"));
        editor.saveTemplate();
        EXPECT_EQ(readBytes(path("new.txt")), bytes);

        // The file's last line ends with a line break, which reads back as one.
        platform.scriptOpenFileName(path("new.txt"));
        editor.openTemplate();
        EXPECT_EQ(view.toPlainText(), text + QLatin1Char('\n'));
    }
}

} // namespace
} // namespace larkpost
