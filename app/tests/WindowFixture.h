#pragma once
// A shown, active main window on the offscreen platform, with a scripted
// platform behind it, and the few steps the tests take through real events.

#include "app/LarkpostState.h"
#include "app/Larkpostmain.h"
#include "app/SheetView.h"
#include "app/tests/MainWindowTestAccess.h"
#include "editor/ViewText.h"
#include "platform/testing/ScriptedPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

// A field's saved strings, as its drop-down list shows them.
inline QStringList listedStrings(const QComboBox& field)
{
    QStringList texts;
    for (int i = 0; i < field.count(); ++i)
        texts << field.itemText(i);
    return texts;
}

// The folder the Open dialog starts in, seen by a click on Open that the user
// cancels.
inline QString openDialogFolder(TLarkpostFrm& window, larkpost::ScriptedPlatform& platform)
{
    platform.scriptOpenFileName(std::nullopt);
    QTest::mouseClick(window.controls().OpenBtn, Qt::LeftButton);
    const auto opens = platform.callsOf(larkpost::ScriptedPlatform::CallKind::GetOpenFileName);
    return opens.empty() ? QString() : opens.back().dialog.initialDir;
}

// The colour the template view gives field `index`'s placeholder when its
// insert button puts it into an empty template.
inline QColor insertedPlaceholderColour(TLarkpostFrm& window, int index)
{
    QTextEdit& view = *window.controls().RichEdit1;
    view.clear();
    QTest::mouseClick(window.findChild<QToolButton*>(larkpost::fieldName(index) + QStringLiteral("Btn")),
                      Qt::LeftButton);
    QTextCursor placeholder(view.document());
    placeholder.setPosition(1);
    return placeholder.charFormat().foreground().color();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TLarkpostFrm>(platform, state);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    const LarkpostControls& ui() const { return window->controls(); }
    const larkpost::Sheet& sheet() const { return MainWindowTestAccess::sheetView(*window).sheet(); }
    // The texts the ten fields show.
    larkpost::FieldTexts shownTexts() const
    {
        larkpost::FieldTexts texts;
        for (int index = 1; index <= larkpost::FieldCount; ++index)
            texts[index] = text(index);
        return texts;
    }
    // The sheet's options changed as the options dialog changes them.
    void changeOptions(const std::function<void(larkpost::FieldOptions&)>& change)
    {
        larkpost::FieldOptions options = sheet().options();
        change(options);
        MainWindowTestAccess::sheetView(*window).setOptions(options);
    }
    QComboBox* field(int index) const { return ui().field(index); }
    QString text(int index) const { return field(index)->currentText(); }

    // Typing where the focus is: ASCII by keys, Japanese as the input
    // method commits it.
    static void type(const QString& typed)
    {
        for (const QChar c : typed) {
            QWidget* target = QApplication::focusWidget();
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(c);
                QApplication::sendEvent(target, &commit);
            }
        }
    }

    // The focus into a field by a mouse click, then the text typed.
    void typeInto(int index, const QString& typed)
    {
        QTest::mouseClick(field(index)->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), field(index));
        type(typed);
    }

    // A key pressed where the focus is; queued work (Enter's focus move) done.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    void clickTab(int index)
    {
        QTabBar* bar = ui().PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }

    QString reply() const { return larkpost::plainText(*ui().RichEdit2->document()); }

    larkpost::ScriptedPlatform platform;
    LarkpostState state;
    std::unique_ptr<TLarkpostFrm> window;
};
