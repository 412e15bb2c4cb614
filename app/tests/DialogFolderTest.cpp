// Where the file dialogs of a real window start: an installed copy (settings in
// the user's configuration folder) starts in the user's folders, never in its
// own program folder; later dialogs start where the user last went.
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "app/tests/ModalDialog.h"
#include "orders/window/OrdersWindow.h"
#include "platform/QtPlatform.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace larkpost;

namespace {

class InstalledCopyDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config/Larkpost")));
        state.ordersDatabasePath = home.filePath(QStringLiteral("orders.sqlite"));
    }

    void TearDown() override
    {
        window.reset();
        qputenv("HOME", savedHome);
        if (!savedConfigHome.isEmpty())
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // The window as main() makes it for a copy whose settings are not beside it.
    void start()
    {
        platform.setFirstFolder(userDocumentsFolder());
        state.settingsBesideProgram = false;
        window = std::make_unique<TLarkpostFrm>(platform, state,
                                                home.filePath(QStringLiteral(".config/Larkpost/larkpost.ini")));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The folder the dialog that `click` opens starts in; the user cancels it.
    static QString startFolderOf(const std::function<void()>& click, const QString& goTo = {})
    {
        QString folder;
        whenModalOpens([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            folder = files->directory().absolutePath();
            if (!goTo.isEmpty())
                files->setDirectory(goTo);
            files->reject();
        });
        click();
        return folder;
    }

    void clickButton(const char* name) const
    {
        QTest::mouseClick(window->findChild<QToolButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedConfigHome;
    QtPlatform platform;
    LarkpostState state;
    std::unique_ptr<TLarkpostFrm> window;
};

TEST_F(InstalledCopyDialogs, StartInTheDocumentsFolderElseHomeThenWhereTheUserWent)
{
    const QString program = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    start();
    const QString documents = home.filePath(QStringLiteral("Documents"));

    EXPECT_EQ(startFolderOf([&] { clickButton("OpenBtn"); }), documents);
    // The save dialog starts there too; the user goes home and cancels it, and
    // the import dialog starts where the user went.
    EXPECT_EQ(startFolderOf([&] { clickButton("SaveBtn"); }, home.path()), documents);
    const QString imports = startFolderOf([&] {
        clickButton("OrdersBtn");
        ASSERT_NE(window->ordersWindow(), nullptr);
        QTest::mouseClick(window->ordersWindow()->findChild<QPushButton*>(QStringLiteral("ImportBtn")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(imports, home.path());
    EXPECT_NE(imports, program);
}

TEST_F(InstalledCopyDialogs, WithoutADocumentsFolderStartInHome)
{
    start();
    EXPECT_EQ(startFolderOf([&] { clickButton("OpenBtn"); }), home.path());
}

} // namespace
