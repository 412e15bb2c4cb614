// The real message boxes and file dialogs, answered by a timer that finds the
// active modal dialog: no test waits for a person.
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Calls act on the dialog of type D as soon as it is the active modal widget.
template <typename D>
void whenModal(std::function<void(D*)> act)
{
    QTimer::singleShot(10, [act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget()))
            act(dialog);
        else
            whenModal<D>(act);
    });
}

TEST(QtPlatformTest, ConfirmBoxDefaultsToYesAndEscapeOrCloseAnswerCancel)
{
    larkpost::QtPlatform platform;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("保存しますか？")), larkpost::Answer::Yes);
    EXPECT_EQ(caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(icon, QMessageBox::Question);

    whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("?")), larkpost::Answer::Cancel);

    whenModal<QMessageBox>([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("?")), larkpost::Answer::Cancel);

    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_EQ(platform.confirm(nullptr, QStringLiteral("?")), larkpost::Answer::No);
}

TEST(QtPlatformTest, ErrorBoxUsesTheGivenCaptionElseTheApplicationTitle)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Larkpost"));
    larkpost::QtPlatform platform;
    QStringList captions;
    auto record = [&](QMessageBox* box) {
        captions << box->windowTitle();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    };
    whenModal<QMessageBox>(record);
    platform.showError(nullptr, QStringLiteral("失敗"));
    whenModal<QMessageBox>(record);
    platform.showError(nullptr, QStringLiteral("失敗"), QStringLiteral("Other"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Larkpost"), QStringLiteral("Other")}));
}

TEST(QtPlatformTest, SaveDialogStartsInTheFolderAndAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    larkpost::QtPlatform platform;
    larkpost::FileDialogSettings settings{QStringLiteral("Textﾌｧｲﾙ|*.txt"), dir.path(), QStringLiteral("reply"),
                                          QStringLiteral("txt"), true};
    QStringList filters;
    QString startDir;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        startDir = dialog->directory().absolutePath();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = platform.getSaveFileName(nullptr, settings);
    EXPECT_EQ(filters, QStringList{QStringLiteral("Textﾌｧｲﾙ (*.txt)")});
    EXPECT_EQ(startDir, QDir(dir.path()).absolutePath());
    EXPECT_EQ(chosen.value_or(QString()).toStdString(), dir.filePath(QStringLiteral("reply.txt")).toStdString());
}

TEST(QtPlatformTest, SaveDialogAsksBeforeOverwritingTheNameWithItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    larkpost::QtPlatform platform;
    larkpost::FileDialogSettings settings{QStringLiteral("Textﾌｧｲﾙ|*.txt"), dir.path(), QStringLiteral("old"),
                                          QStringLiteral("txt"), true};
    // "No" returns to the dialog, which is then cancelled: nothing is chosen.
    int questions = 0;
    auto answer = [&](QMessageBox::StandardButton button) {
        whenModal<QFileDialog>([&, button](QFileDialog* dialog) {
            whenModal<QMessageBox>([&, button, dialog](QMessageBox* box) {
                ++questions;
                EXPECT_TRUE(box->text().contains(QStringLiteral("old.txt")));
                box->button(button)->click();
                if (button == QMessageBox::No)
                    whenModal<QFileDialog>([](QFileDialog* again) { QMetaObject::invokeMethod(again, "reject"); });
            });
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    answer(QMessageBox::No);
    EXPECT_EQ(platform.getSaveFileName(nullptr, settings), std::nullopt);
    answer(QMessageBox::Yes);
    EXPECT_EQ(platform.getSaveFileName(nullptr, settings), dir.filePath(QStringLiteral("old.txt")));
    EXPECT_EQ(questions, 2);
}

// Types a name into the file dialog and clicks its Open button; returns
// whether the dialog is still open afterwards.
bool typeNameAndOpen(QFileDialog& dialog, const QString& typed)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    EXPECT_TRUE(name && buttons);
    if (!name || !buttons)
        return dialog.isVisible();
    QTest::keyClicks(name, typed);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    return dialog.isVisible();
}

TEST(QtPlatformTest, OpenDialogRefusesANameWhoseFolderDoesNotExistAndStaysOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    larkpost::QtPlatform platform;
    larkpost::FileDialogSettings settings{QStringLiteral("Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*"), dir.path(), {}, {}, false};
    QString refusal;
    bool openAfterRefusal = false;
    // The refusal is looked for only while the dialog runs, so that a dialog
    // that accepts the name leaves no timer behind.
    auto dialogRuns = std::make_shared<bool>(true);
    std::function<void()> answerRefusal = [&, dialogRuns] {
        if (!*dialogRuns)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, answerRefusal);
            return;
        }
        refusal = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    };
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        QTimer::singleShot(10, answerRefusal);
        openAfterRefusal = typeNameAndOpen(*dialog, QStringLiteral("no-such-folder/t.txt"));
        if (!openAfterRefusal)
            return;
        // The user corrects the name: a file that does not exist in a folder
        // that does is let through.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        if (typeNameAndOpen(*dialog, QStringLiteral("t.txt")))
            dialog->reject();
    });
    const auto chosen = platform.getOpenFileName(nullptr, settings);
    *dialogRuns = false;
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(refusal.contains(QStringLiteral("no-such-folder"))) << refusal.toStdString();
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("t.txt")));
}

// Without xdg-open (nor any browser) on the path, the desktop has nothing to
// hand an address or the help file to: both are refused, not reported as opened.
// Qt's X11 platform asks the desktop as a user's session does; the offscreen
// platform of the other tests refuses every address by itself, so this test
// runs under Xvfb (platform/widgets.cmake) and is skipped elsewhere.
TEST(QtPlatformTest, NothingToOpenWithIsARefusal)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "runs on the xcb platform";
    QTemporaryDir emptyFolder;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(emptyFolder.path()));
    qunsetenv("BROWSER");
    larkpost::QtPlatform platform;
    EXPECT_FALSE(platform.openUrl(QStringLiteral("mailto:")));
    EXPECT_FALSE(platform.showHelp(emptyFolder.filePath(QStringLiteral("larkpost.html"))));

    // With an opener there (one that does nothing), the same requests are accepted.
    QFile opener(emptyFolder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nexit 0\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(platform.openUrl(QStringLiteral("mailto:")));
    EXPECT_TRUE(platform.showHelp(emptyFolder.filePath(QStringLiteral("larkpost.html"))));
    qputenv("PATH", path);
    if (!browser.isEmpty())
        qputenv("BROWSER", browser);
}

} // namespace
