// Saves that cannot succeed: into a folder that is a regular file, onto a
// read-only file system, onto a full one. Each reports failure and leaves the
// old file whole.

#include "editor/TemplateFiles.h"
#include "platform/TextFile.h"
#include "platform/testing/ScriptedPlatform.h"
#include "settings/ProfileFile.h"
#include "settings/Settings.h"
#include "tests/robustness/ScratchFolder.h"

#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

namespace larkpost {
namespace {

using robustness::readBytes;
using robustness::writeBytes;

const QByteArray OldTemplate = "\x97\x8E\x8E\x44\x8E\xD2\x96\xBC $cw01$ \x80\r\n";
const QByteArray OldSettings = "[SetText]\r\nLabel1=old\r\n[Other]\r\nKey=\x81\x20\r\n";
const QString ProgramPath = QStringLiteral("/opt/larkpost/larkpost");

SettingsValues newSettings()
{
    SettingsValues values;
    values.fieldOptions.titles[1] = QStringLiteral("新しい題");
    values.fieldOptions.savedStrings[2] = QStringList(200, QString(100, u'x'));   // more than a small disk holds
    return values;
}

// A template save and a settings save into `folder`, where the old files lie,
// both refused; the old files stay as they were.
void expectBothSavesRefused(const std::function<QString(const QString&)>& pathOf)
{
    const QString templatePath = pathOf(QStringLiteral("template.txt"));
    const QString settingsPath = pathOf(QStringLiteral("larkpost.ini"));

    const Result<TextEncoding> written = writeTextFile(templatePath, QString(100'000, u'新'));
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());

    const Result<void> saved = saveSettings(settingsPath, newSettings());
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(settingsPath)) << saved.error().toStdString();
}

TEST(FailedSave, IntoAFolderThatIsARegularFile)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath("file"), OldTemplate);
    expectBothSavesRefused([&](const QString& name) { return folder.filePath("file/" + name); });
    EXPECT_EQ(readBytes(folder.filePath("file")), OldTemplate);
}

TEST(FailedSave, OntoAReadOnlyFileSystem)
{
    LARKPOST_MOUNT_OR_SKIP(disk, 256);
    writeBytes(disk.filePath("template.txt"), OldTemplate);
    writeBytes(disk.filePath("larkpost.ini"), OldSettings);
    ASSERT_TRUE(disk.makeReadOnly());

    expectBothSavesRefused([&](const QString& name) { return disk.filePath(name); });
    EXPECT_EQ(readBytes(disk.filePath("template.txt")), OldTemplate);
    EXPECT_EQ(readBytes(disk.filePath("larkpost.ini")), OldSettings);
}

TEST(FailedSave, OntoAFullFileSystem)
{
    LARKPOST_MOUNT_OR_SKIP(disk, 64);
    writeBytes(disk.filePath("template.txt"), OldTemplate);
    writeBytes(disk.filePath("larkpost.ini"), OldSettings);
    disk.fill();

    expectBothSavesRefused([&](const QString& name) { return disk.filePath(name); });
    EXPECT_EQ(readBytes(disk.filePath("template.txt")), OldTemplate);
    EXPECT_EQ(readBytes(disk.filePath("larkpost.ini")), OldSettings);
    EXPECT_EQ(readSettings(readProfileFileOrEmpty(disk.filePath("larkpost.ini")), ProgramPath)
                  .values.fieldOptions.titles[1],
              QStringLiteral("old"));
}

// Through the Save command: the error box, and the template still modified and
// named as before.
TEST(FailedSave, TheSaveCommandReportsAndChangesNothing)
{
    LARKPOST_MOUNT_OR_SKIP(disk, 64);
    const QString path = disk.filePath("template.txt");
    writeBytes(path, OldTemplate);
    const QString opened = disk.filePath("else.txt");
    writeBytes(opened, "x\r\n");
    ScriptedPlatform platform;
    QTextEdit view;
    TemplateFiles files(platform, nullptr, view, [](const QString&, const ProgressStep&) { return true; });
    ASSERT_TRUE(files.loadTemplate(opened));
    disk.fill();

    view.setPlainText(QString(50'000, u'新'));
    view.document()->setModified(true);
    platform.scriptSaveFileName(path);
    files.saveTemplate();

    const auto errors = platform.callsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("ファイルを保存出来ませんでした。"));
    EXPECT_EQ(files.currentFileName(), opened);
    EXPECT_TRUE(view.document()->isModified());
    EXPECT_EQ(readBytes(path), OldTemplate);
}

} // namespace
} // namespace larkpost
