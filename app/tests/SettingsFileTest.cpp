// The settings file through the main window: read at the first show, written
// when the window is destroyed, and what survives a restart.
#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "app/MainWindowBounds.h"
#include "app/tests/MainWindowTestAccess.h"
#include "app/tests/ModalDialog.h"
#include "app/tests/WindowFixture.h"
#include "editor/Colours.h"
#include "platform/testing/ScriptedPlatform.h"
#include "settings/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace larkpost;

namespace {

// Puts an INI file into a temporary directory or leaves it out, opens the real main window on it,
// and checks what the window shows or what the file holds afterwards. The window writes the file
// as it is destroyed, so tests that read the result back keep the window in an inner scope and
// call stored() after the closing brace. The scripted platform takes the place of message boxes
// and file dialogs and records the calls. It belongs to the fixture, so it outlives the windows of
// a test and its record runs on from one window to the next.
class SettingsFileTest : public ::testing::Test {
protected:
    QString settingsPath() const { return dir.filePath(QStringLiteral("larkpost.ini")); }

    // A window shown as the program shows it, on the given settings file.
    std::unique_ptr<TLarkpostFrm> openWindow(LarkpostState& state, const QString& path)
    {
        // The state comes in by reference, so the caller declares it before the window: locals are
        // destroyed in reverse order and the window must go first.
        auto window = std::make_unique<TLarkpostFrm>(platform, state, path);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Events queued while the window was being shown are run here, before a test looks at
        // geometry or texts.
        QCoreApplication::processEvents();
        return window;
    }
    std::unique_ptr<TLarkpostFrm> openWindow(LarkpostState& state) { return openWindow(state, settingsPath()); }

    void putSettings(const QByteArray& text) const
    {
        // Opened without the Text flag, so the bytes reach the disk as given, with their \r\n ends
        // and any text that is not UTF-8. The destructor closes the file before a window reads it.
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString stored(const char* section, const char* key) const
    {
        // Reads the file afresh on each call. The marker tells a key that is absent from one
        // stored with an empty value.
        return readProfileFileOrEmpty(settingsPath())
            .readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }

    // A template opened in the window, as a file named on the command line.
    static void openTemplate(TLarkpostFrm& window, const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("reply\r\n");
        // Closed before the window opens the same path, so that the buffered text is on disk by
        // then.
        file.close();
        window.openTemplateFile(path);
    }

    static QColor captionColour(const TLarkpostFrm& window, int index)
    {
        return window.controls().captionLabels[index]->palette().color(QPalette::WindowText);
    }

    // What title bar and borders add to the client area. With a frame of 8 by 30, a 700 by 500
    // outer size needs resize(692, 470).
    static QSize frameSize(const QWidget& window) { return window.frameGeometry().size() - window.geometry().size(); }

    QTemporaryDir dir;
    ScriptedPlatform platform;
};

TEST_F(SettingsFileTest, WhatTheUserChangedComesBackAfterARestart)
{
    const QRect outer(100, 50, 700, 500);
    {
        // Declared inside the scope, so the second window starts from a new state and can learn
        // the changes from the file alone.
        LarkpostState state;
        auto window = openWindow(state);
        // Set up before the click, because the click runs the modal dialog and comes back after
        // the dialog has closed.
        whenModalOpens([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("価格"));
            // The lines become the choices of field 2. The blanks around 皿 are there to show that
            // they do not survive the file.
            dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->setPlainText(QStringLiteral("壺\n 皿 \n"));
            dialog.findChild<QCheckBox*>(QStringLiteral("Check7"))->setChecked(false);
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        window->controls().TextSetBtn->click();
        // Typed into the field but not one of its stored choices, so the restarted window must
        // show the field empty.
        window->controls().field(2)->setEditText(QStringLiteral("typed"));
        openTemplate(*window, dir.filePath(QStringLiteral("reply.txt")));
        window->move(outer.topLeft());
        // move() places the frame's corner while resize() sets the client area, so the frame is
        // taken off the size but not off the position.
        window->resize(outer.size() - frameSize(*window));
        // Stops here if the desktop did not grant the placement; the comparison after the restart
        // would mean nothing then.
        ASSERT_EQ(window->frameGeometry(), outer);
    }
    EXPECT_EQ(stored("Window", "State"), u"0");

    LarkpostState state;
    auto window = openWindow(state);
    EXPECT_EQ(window->frameGeometry(), outer);
    EXPECT_EQ(window->controls().titleLabels[3]->text(), QStringLiteral("価格"));
    EXPECT_EQ(window->controls().titleLabels[4]->text(), QStringLiteral("発送料金"));
    // Blanks at the ends of a saved string are gone; field texts start empty.
    QComboBox* field2 = window->controls().field(2);
    EXPECT_EQ(listedStrings(*field2), (QStringList{QStringLiteral("壺"), QStringLiteral("皿")}));
    EXPECT_TRUE(field2->currentText().isEmpty());
    // Check7 was cleared in the dialog and Check6 left alone, so entry 7 is 0 and entry 6 still 1.
    EXPECT_EQ(MainWindowTestAccess::sheetView(*window).sheet().commaFlags()[6], 1);
    EXPECT_EQ(MainWindowTestAccess::sheetView(*window).sheet().commaFlags()[7], 0);
    // Neither window reported anything. This has to come before openDialogFolder(), which is
    // handed the same platform.
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(openDialogFolder(*window, platform), dir.path() + u'/');
}

TEST_F(SettingsFileTest, AMaximisedWindowKeepsItsStoredPlacement)
{
    // Mixes the accepted forms: a colour as a number, a colour name in capitals, and a list whose
    // Count is 3 but whose key 1 is absent.
    putSettings("[Window]\r\nTop=11\r\nLeft=12\r\nWidth=500\r\nHeight=300\r\nState=2\r\n"
                "[SetColor]\r\ncw03=255\r\ncw05=CLAQUA\r\n"
                "[cw02]\r\nCount=3\r\n0=a\r\n2=c\r\n");
    {
        LarkpostState state;
        auto window = openWindow(state);
        EXPECT_TRUE(window->isMaximized());
        // Restored, it takes the design size.
        EXPECT_EQ(window->normalGeometry().size() + frameSize(*window), MainWindowBounds::DesignSize);
        // The number holds red in its lowest byte, so 255 is pure red.
        EXPECT_EQ(captionColour(*window, 3), QColor(255, 0, 0));
        EXPECT_EQ(captionColour(*window, 5), QColor(0, 255, 255));
        // The file has no cw01 colour, so this one is built in.
        EXPECT_EQ(captionColour(*window, 1), QColor(255, 4, 0));
        EXPECT_EQ(insertedPlaceholderColour(*window, 3), QColor(255, 0, 0));
        // The absent key 1 gives an empty entry instead of closing the gap, so c stays third.
        EXPECT_EQ(listedStrings(*window->controls().field(2)),
                  (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    }
    EXPECT_EQ(stored("Window", "State"), u"2");
    // The four placement values are the ones put in above: closing a maximised window writes
    // neither its screen-filling size nor the design size over them.
    EXPECT_EQ(stored("Window", "Top"), u"11");
    EXPECT_EQ(stored("Window", "Left"), u"12");
    EXPECT_EQ(stored("Window", "Width"), u"500");
    EXPECT_EQ(stored("Window", "Height"), u"300");
    // Colours are written by name where they have one.
    EXPECT_EQ(stored("SetColor", "cw03"), u"clRed");
    EXPECT_EQ(stored("SetColor", "cw05"), u"clAqua");
}

TEST_F(SettingsFileTest, TheStoredPlacementIsAppliedAsItIs)
{
    // Both rectangles are smaller than the 760 by 468 of a first run, so a minimum at the design
    // size would show. Each pass destroys its window, which writes the file, before the next pass
    // replaces that file.
    for (const QRect outer : {QRect(30, 20, 500, 400), QRect(5, 6, 300, 150)}) {
        // Top comes first in the file but second in QRect: QRect(30, 20, 500, 400) gives Top=20
        // and Left=30.
        putSettings(QStringLiteral("[Window]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                        .arg(outer.top())
                        .arg(outer.left())
                        .arg(outer.width())
                        .arg(outer.height())
                        .toLatin1());
        LarkpostState state;
        auto window = openWindow(state);
        EXPECT_EQ(window->frameGeometry(), outer);
    }
}

// A title label fits its caption whenever it changes, and shows it literally.
TEST_F(SettingsFileTest, TitleLabelsFitTheirCaptionsAndShowThemAsTheyStand)
{
    // Label2 is in Shift_JIS, the file's encoding, and must come out as 商品名称.
    putSettings("[SetText]\r\nLabel2=\x8f\xa4\x95\x69\x96\xbc\x8f\xcc\r\nLabel4=<b>x</b>\r\n");
    LarkpostState state;
    auto window = openWindow(state);
    // The width is measured over the raw characters. A label that took <b>x</b> as markup would be
    // sized for a single x and fail.
    const auto expectFits = [&](int index, const QString& title) {
        const QLabel* label = window->controls().titleLabels[index];
        EXPECT_EQ(label->text(), title);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(title)) << "field " << index;
    };
    expectFits(2, QStringLiteral("商品名称"));
    expectFits(4, QStringLiteral("<b>x</b>"));

    whenModalOpens([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("落札価格（税込み）"));
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    // This title is longer and changes while the window is open, so the label has to be fitted
    // again without a restart.
    QTest::mouseClick(window->controls().TextSetBtn, Qt::LeftButton);
    expectFits(3, QStringLiteral("落札価格（税込み）"));
}

TEST_F(SettingsFileTest, AFirstWriteGivesTheSectionsInTheirOrder)
{
    {
        LarkpostState state;
        auto window = openWindow(state);
    }
    // Read as raw text, because a lookup by section and key says nothing of the order.
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList sections;
    // Splitting at \n leaves the \r on each line; trimmed() takes it off.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith('['))
            sections << QString::fromLatin1(line.trimmed());
    EXPECT_EQ(sections.join(u' '),
              QStringLiteral("[Window] [SetColor] [SetText] [Dir] [cw01] [cw02] [cw03] [cw04] [cw05] [cw06] "
                             "[Currency] [cw07] [cw08] [cw09] [cw10]"));
    // With no template opened, the program's own path is stored as the last file.
    EXPECT_EQ(stored("Dir", "LastOpen"), QCoreApplication::applicationFilePath());
    EXPECT_EQ(stored("Window", "Width"), u"760");
    EXPECT_EQ(stored("Window", "Height"), u"468");
}

TEST_F(SettingsFileTest, AColourThatDoesNotConvertIsReportedAndKeepsWhatFollowsIt)
{
    // Reading stops at cw02: Def and cw01 come before it, and the title, folder, list and check
    // box after it. Each later value differs from the built-in one, so taking it over would show.
    putSettings("[SetColor]\r\nDef=clBlack\r\ncw01=clBlue\r\ncw02=bogus\r\n"
                "[SetText]\r\nLabel1=Stored\r\n[Dir]\r\nLastOpen=/stored/reply.txt\r\n"
                "[cw01]\r\nCount=1\r\n0=kept\r\n[Currency]\r\nCheck6=0\r\n");
    {
        LarkpostState state;
        auto window = openWindow(state);
        const auto errors = platform.callsOf(ScriptedPlatform::CallKind::ShowError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].caption, QStringLiteral("Larkpost"));
        EXPECT_TRUE(errors[0].text.contains(QStringLiteral("'bogus'"))) << errors[0].text.toStdString();
        EXPECT_EQ(errors[0].parent, window.get());

        // Shown with what was read before the bad key, built-in values after it.
        EXPECT_EQ(insertedPlaceholderColour(*window, 1), QColor(0, 0, 255));
        EXPECT_EQ(captionColour(*window, 1), QColor(0, 0, 255));
        EXPECT_EQ(insertedPlaceholderColour(*window, 2), toQColor(defaultHighlightColour(2), window->palette()));
        EXPECT_EQ(window->controls().titleLabels[1]->text(), defaultTitle(1));
        EXPECT_EQ(window->controls().field(1)->count(), 0);
        EXPECT_EQ(MainWindowTestAccess::sheetView(*window).sheet().commaFlags()[6], 1);
        // In a normal run this would change LastOpen; after the broken read the stored path must
        // stay.
        openTemplate(*window, dir.filePath(QStringLiteral("new.txt")));
    }
    EXPECT_EQ(stored("SetColor", "Def"), u"clBlack");
    EXPECT_EQ(stored("SetColor", "cw02"), u"bogus");
    // Still absent, so the write did not fill in built-in colours either. Of the values checked
    // here, just the window's state is new in the file.
    EXPECT_EQ(stored("SetColor", "cw03"), u"<missing>");
    EXPECT_EQ(stored("SetText", "Label1"), u"Stored");
    EXPECT_EQ(stored("Dir", "LastOpen"), u"/stored/reply.txt");
    EXPECT_EQ(stored("cw01", "0"), u"kept");
    EXPECT_EQ(stored("Currency", "Check6"), u"0");
    EXPECT_EQ(stored("Window", "State"), u"0");
}

TEST_F(SettingsFileTest, TheTemplateIsColouredInTheStoredColours)
{
    putSettings("[SetColor]\r\nDef=clBlue\r\ncw02=clRed\r\n");
    LarkpostState state;
    auto window = openWindow(state);
    QTextEdit& view = *window->controls().RichEdit1;
    view.setPlainText(QStringLiteral("a $cw02$"));
    window->controls().ReflashBtn->click();

    const auto colourAt = [&view](int position) {
        QTextCursor cursor(view.document());
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // character asked about.
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    EXPECT_EQ(colourAt(0), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(2), QColor(255, 0, 0));
}

TEST_F(SettingsFileTest, OpenStartsInTheFolderOfTheStoredLastTemplate)
{
    putSettings("[Dir]\r\nLastOpen=/stored/reply.txt\r\n");
    LarkpostState state;
    auto window = openWindow(state);
    // No file name stands for a cancelled dialog. It is scripted before the click that asks for
    // it.
    platform.scriptOpenFileName(std::nullopt);
    window->controls().OpenBtn->click();
    const auto dialogs = platform.callsOf(ScriptedPlatform::CallKind::GetOpenFileName);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.initialDir, QStringLiteral("/stored/"));
}

TEST_F(SettingsFileTest, AFailedWriteNamesTheSettingsFile)
{
    // An ordinary file where the path needs a folder: plain/larkpost.ini cannot be created,
    // whatever rights the user has.
    QFile plainFile(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    const QString path = dir.filePath(QStringLiteral("plain/larkpost.ini"));
    {
        LarkpostState state;
        auto window = openWindow(state, path);
    }
    // Collected after the scope, since the write happens in the window's destructor.
    const auto errors = platform.callsOf(ScriptedPlatform::CallKind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, QStringLiteral("Larkpost"));
    EXPECT_TRUE(errors[0].text.contains(path)) << errors[0].text.toStdString();
}

TEST_F(SettingsFileTest, AWindowThatWasNeverShownWritesNothing)
{
    {
        LarkpostState state;
        // Built without show(), so the settings were never read, and a write would put built-in
        // values in place of the user's.
        TLarkpostFrm window(platform, state, settingsPath());
    }
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

} // namespace
