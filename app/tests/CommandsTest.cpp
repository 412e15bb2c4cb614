// The field options dialog, the about box, help and mail, started from the
// main window's toolbars.
#include "about/About.h"
#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace larkpost;

namespace {

// Starts each test with typed text beside two saved strings in field 2 and the odd flag 3 on field
// 8, so that a test can tell untouched values from rewritten ones.
class FieldOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        field(2)->setEditText(QStringLiteral("typed"));
        changeOptions([](FieldOptions& options) {
            options.savedStrings[2] = QStringList{QStringLiteral("x"), QStringLiteral("y")};
            options.commaFlags[8] = 3;
        });
    }

    static QString title(const TLarkpostFrm& window, int index) { return window.controls().titleLabels[index]->text(); }

    // Gives null when no child has both this object name and this type, so the names used below
    // must match the dialog's.
    template <typename Control>
    static Control* control(QDialog& dialog, const char* name)
    {
        return dialog.findChild<Control*>(QLatin1String(name));
    }
};

TEST_F(FieldOptionsTest, OkAppliesTitlesSavedStringsAndFlags)
{
    // Registered before the click that opens the dialog; the expectations after the click rely on
    // this handler having closed it.
    whenModalOpens([](QDialog& dialog) {
        // The dialog shows the window's values; an odd flag ticks its box.
        EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), defaultTitle(1));
        EXPECT_EQ(control<QPlainTextEdit>(dialog, "Memo2")->toPlainText(), QStringLiteral("x\ny"));
        EXPECT_TRUE(control<QCheckBox>(dialog, "Check8")->isChecked());
        control<QLineEdit>(dialog, "Edit3")->setText(QStringLiteral("価格"));
        // An emptied memo must give no saved strings at all, not one empty string.
        control<QPlainTextEdit>(dialog, "Memo2")->clear();
        // The blank line in the middle counts: these three lines become three saved strings, the
        // second one empty.
        control<QPlainTextEdit>(dialog, "Memo4")->setPlainText(QStringLiteral("500\n\n800"));
        control<QPushButton>(dialog, "OKBtn")->click();
    });
    ui().TextSetBtn->click();

    EXPECT_EQ(title(*window, 3), QStringLiteral("価格"));
    EXPECT_EQ(title(*window, 1), defaultTitle(1));
    EXPECT_EQ(field(2)->count(), 0);
    EXPECT_EQ(text(2), QStringLiteral("typed"));
    EXPECT_EQ(listedStrings(*field(4)), (QStringList{QStringLiteral("500"), QString(), QStringLiteral("800")}));
    // Filling the list must not put its first item, 500, into the empty field.
    EXPECT_TRUE(text(4).isEmpty());
    // The box was ticked for flag 3 and left alone, yet OK stores 1 for a ticked box, so 3 becomes
    // 1.
    EXPECT_EQ(sheet().commaFlags()[8], 1);
    EXPECT_EQ(sheet().commaFlags()[7], 1);
    EXPECT_EQ(sheet().commaFlags()[3], 0);
}

TEST_F(FieldOptionsTest, CancelChangesNothing)
{
    // Changes a title, a list and a flag, so that any of them getting past Cancel shows below.
    whenModalOpens([](QDialog& dialog) {
        control<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("changed"));
        control<QPlainTextEdit>(dialog, "Memo2")->setPlainText(QStringLiteral("z"));
        control<QCheckBox>(dialog, "Check8")->setChecked(false);
        control<QPushButton>(dialog, "CancelBtn")->click();
    });
    ui().TextSetBtn->click();

    EXPECT_EQ(title(*window, 1), defaultTitle(1));
    EXPECT_EQ(listedStrings(*field(2)), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(text(2), QStringLiteral("typed"));
    // Still 3, not 1: Cancel does not even rewrite the flag in the form OK would give it.
    EXPECT_EQ(sheet().commaFlags()[8], 3);
}

using CommandsTest = WindowTest;

TEST_F(CommandsTest, AboutHelpAndMailGoThroughThePlatform)
{
    // Stays false if the click opens no dialog or one of another type.
    bool aboutBoxShown = false;
    whenModalOpens([&](QDialog& dialog) {
        aboutBoxShown = qobject_cast<TAboutBox*>(&dialog) != nullptr;
        dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    ui().AboutBtn->click();
    EXPECT_TRUE(aboutBoxShown);

    ui().HelpBtn->click();
    // Scripted to succeed before the click, so that no error box joins the two calls expected
    // below.
    platform.scriptOpenUrl(true);
    ui().MailBtn->click();

    const auto& calls = platform.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, ScriptedPlatform::CallKind::ShowHelp);
    // Only base names are compared: the help file is named after the running program, here the
    // test program, whatever its folder or suffix.
    EXPECT_EQ(QFileInfo(calls[0].text).completeBaseName(),
              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(calls[1].kind, ScriptedPlatform::CallKind::OpenUrl);
    // No recipient is filled in.
    EXPECT_EQ(calls[1].text, QStringLiteral("mailto:"));
}

// Without a program to open them with (no xdg-open), help and mail say so in
// an error box over the window instead of doing nothing.
TEST_F(CommandsTest, HelpAndMailWithNothingToOpenThemSaySo)
{
    // Each failure is scripted before its click, and the errors are read back in click order:
    // first help, then mail.
    platform.scriptShowHelp(false);
    ui().HelpBtn->click();
    platform.scriptOpenUrl(false);
    ui().MailBtn->click();

    const auto errors = platform.callsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("ヘルプを開けませんでした。"))) << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("xdg-open")));
    EXPECT_TRUE(errors[1].text.startsWith(QStringLiteral("メールソフトを起動できませんでした。")));
    for (const auto& error : errors)
        EXPECT_EQ(error.parent, window.get());
}

} // namespace
