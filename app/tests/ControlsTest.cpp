// The main window's controls: names, kinds, parents, captions, hints, start
// states and tab order, as the other rooms find them.
#include "app/tests/WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

namespace {

using ControlsTest = WindowTest;

// One expected control. An empty parent skips the parent check, but an empty hint is still
// compared, so that control must have no tooltip at all. The kind may name a base class, since the
// test asks inherits().
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    const char* hint;
    bool enabled;
};

// The tab sheets have no parent here because QTabWidget moves its pages into an inner stacked
// widget that carries none of the window's names. PasteBtn has no row: its start state depends on
// the clipboard, and PasteButtonTest checks it.
const ControlRow Controls[] = {
    {"PageControl1", "QTabWidget", "LarkpostFrm", "", true},
    {"TabSheet1", "QWidget", "", "", true},
    {"TabSheet2", "QWidget", "", "", true},
    {"Panel1", "QFrame", "TabSheet1", "", true},
    {"Panel2", "QFrame", "TabSheet1", "", true},
    {"Panel3", "QFrame", "Panel2", "", true},
    {"ToolBar1", "QToolBar", "Panel3", "", true},
    {"RichEdit1", "QTextEdit", "Panel2", "", true},
    {"Panel4", "QFrame", "TabSheet2", "", true},
    {"ToolBar2", "QToolBar", "Panel4", "", true},
    {"Panel5", "QFrame", "TabSheet2", "", true},
    {"RichEdit2", "QTextEdit", "Panel5", "", true},
    {"NewBtn", "QToolButton", "ToolBar1", "新規作成", true},
    {"OpenBtn", "QToolButton", "ToolBar1", "ﾌｧｲﾙ開く", true},
    {"SaveBtn", "QToolButton", "ToolBar1", "ﾌｧｲﾙ保存", true},
    {"ToolButton5", "QFrame", "ToolBar1", "", true},
    {"CutBtn", "QToolButton", "ToolBar1", "切り取り", false},
    {"CopyBtn", "QToolButton", "ToolBar1", "コピー", false},
    {"ToolButton1", "QFrame", "ToolBar1", "", true},
    {"TextSetBtn", "QToolButton", "ToolBar1", "編集シートオプション", true},
    {"ReflashBtn", "QToolButton", "ToolBar1", "表示の更新", true},
    {"HelpBtn", "QToolButton", "ToolBar1", "ﾍﾙﾌﾟ", true},
    {"AboutBtn", "QToolButton", "ToolBar1", "ﾊﾞｰｼﾞｮﾝ情報", true},
    // The hint names the key added for the command.
    {"AllCopyBtn", "QToolButton", "ToolBar2", "すべてコピー (Ctrl+Shift+A)", true},
    {"ToolButton2", "QFrame", "ToolBar2", "", true},
    {"MailBtn", "QToolButton", "ToolBar2", "メールソフト起動", true},
};

TEST_F(ControlsTest, EveryControlHasItsNameKindParentHintAndStartState)
{
    for (const ControlRow& row : Controls) {
        SCOPED_TRACE(row.name);
        // findChild searches all levels below the window, so a control is found wherever it sits.
        // The assertion after it ends the whole test at the first absent name, since the lines
        // below dereference the pointer.
        auto* control = window->findChild<QWidget*>(QLatin1String(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(row.kind)) << control->metaObject()->className();
        if (*row.parent) {
            EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(row.parent));
        }
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.hint));
        EXPECT_EQ(control->isEnabled(), row.enabled);
        // The separators are plain frames and skip this block. NoFocus matters to the commands: a
        // click on a button leaves the keyboard focus in the field or view being edited.
        if (auto* button = qobject_cast<QToolButton*>(control)) {
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(button->size(), QSize(27, 26));
            // A button may carry a text as long as its style shows the icon alone.
            EXPECT_TRUE(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        }
    }
    EXPECT_EQ(ui().PageControl1->tabText(0), QStringLiteral("編集シート"));
    EXPECT_EQ(ui().PageControl1->tabText(1), QStringLiteral("結果表示"));
    EXPECT_EQ(ui().PageControl1->currentWidget(), ui().TabSheet1);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("ToolButton1"))->width(), 13);
}

// Indexes run from 1 to 10 here as in the window's own arrays, and a row's controls are looked up
// by name first, then compared with the array entries, so a swapped or duplicated name shows up as
// a different pointer.
TEST_F(ControlsTest, FieldRowsStandInPanel1WithTheirNamesPlacesAndTags)
{
    for (int index = 1; index <= 10; ++index) {
        SCOPED_TRACE(index);
        // Rows are 40 pixels apart: field 3 gives 80, so its labels stand at y 88 and its box at y
        // 104.
        const int rowTop = 40 * (index - 1);
        // Each control is found by its name, and is the one the window holds.
        const QString name = QStringLiteral("cw%1").arg(index, 2, 10, QLatin1Char('0'));
        // The number is padded to two digits, so field 7 is "cw07" and its button "cw07Btn".
        // Labels are not padded: the title of field 7 is Label7 and its caption Label17.
        QComboBox* box = window->findChild<QComboBox*>(name);
        QLabel* title = window->findChild<QLabel*>(QStringLiteral("Label%1").arg(index));
        QLabel* caption = window->findChild<QLabel*>(QStringLiteral("Label%1").arg(index + 10));
        QToolButton* insert = window->findChild<QToolButton*>(name + QStringLiteral("Btn"));
        ASSERT_TRUE(box && title && caption && insert);
        EXPECT_EQ(box, ui().fields[index]);
        EXPECT_EQ(title, ui().titleLabels[index]);
        EXPECT_EQ(caption, ui().captionLabels[index]);
        EXPECT_EQ(insert, ui().insertButtons[index]);
        EXPECT_EQ(ui().fieldIndexOf(box), index);
        for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(title),
                                 static_cast<QWidget*>(caption), static_cast<QWidget*>(insert)})
            EXPECT_EQ(control->parentWidget(), ui().Panel1);

        EXPECT_EQ(box->geometry(), QRect(16, 24 + rowTop, 201, 20));
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
        // Fields 6 to 10 carry Tag 1 and fields 1 to 5 Tag 0, unlike the insert button's Tag
        // below, which is the field's own number.
        EXPECT_EQ(box->property("Tag").toInt(), index >= 6 ? 1 : 0);
        EXPECT_EQ(title->pos(), QPoint(16, 8 + rowTop));
        EXPECT_EQ(title->text(), larkpost::defaultTitle(index));
        EXPECT_EQ(caption->pos(), QPoint(168, 8 + rowTop));
        EXPECT_GE(caption->width(), 50);
        EXPECT_EQ(caption->text(), QStringLiteral("（$cw%1$）").arg(index, 2, 10, QLatin1Char('0')));
        // The box ends at 16 + 201 = 217, so the button stands one pixel to its right and ends at
        // 241, eight pixels inside the panel's width of 249.
        EXPECT_EQ(insert->geometry(), QRect(218, 24 + rowTop, 23, 22));
        EXPECT_EQ(insert->property("Tag").toInt(), index);
        EXPECT_EQ(insert->toolTip(), QStringLiteral("置換記号を挿入"));
        EXPECT_EQ(insert->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(insert->autoRaise());
    }
    EXPECT_EQ(ui().Panel1->width(), 249);
    EXPECT_EQ(ui().Panel3->height(), 33);
    EXPECT_EQ(ui().Panel4->height(), 33);
}

// The insert buttons beside the boxes take no focus, so one Tab leads from box to box. The loop
// asserts instead of expecting, because after one wrong stop the later keys would go to the wrong
// control.
TEST_F(ControlsTest, TabGoesThroughTheTenFieldsIntoTheTemplateView)
{
    ASSERT_EQ(QApplication::focusWidget(), field(1)) << "the focus starts in field 1";
    for (int index = 2; index <= 10; ++index) {
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field(index));
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().RichEdit1);
}

TEST_F(ControlsTest, PopUpMenuItemsWithCaptionsShortcutsAndImages)
{
    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence shortcut;
        int image;
    };
    // The order of this array is part of the check: an entry's place in it is the place its action
    // must have in the menu.
    const Item items[] = {{ui().Cut1, "切り取り(&T)", QKeySequence(QStringLiteral("Ctrl+X")), 3},
                          {ui().Copy1, "ｺﾋﾟｰ(&C)", QKeySequence(QStringLiteral("Ctrl+C")), 4},
                          {ui().Paste1, "貼り付け(&P)", QKeySequence(QStringLiteral("Ctrl+V")), 5}};
    EXPECT_EQ(ui().PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
    // The date items come after these three (see DatesTest).
    ASSERT_GE(ui().PopupMenu1->actions().size(), 3);
    for (const Item& item : items) {
        SCOPED_TRACE(item.caption);
        // The loop variable is a reference into the array, so the pointer difference is the
        // entry's index; with a copy the subtraction would be meaningless.
        EXPECT_EQ(ui().PopupMenu1->actions().at(&item - items), item.action);
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(item.action->shortcut(), item.shortcut);
        EXPECT_FALSE(item.action->isEnabled());
        EXPECT_EQ(item.action->property("ImageIndex").toInt(), item.image);
    }
}

TEST_F(ControlsTest, WindowTitleFontViewsDialogsAndEvaluator)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Larkpost"));
    EXPECT_EQ(window->objectName(), QStringLiteral("LarkpostFrm"));
    // QFontInfo reports the font really in use, not the one asked for, so this fails on a machine
    // where IPAPGothic is not installed and another font stands in.
    const QFontInfo font(field(1)->font());
    EXPECT_EQ(font.family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(font.pixelSize(), 12);

    for (QTextEdit* view : {ui().RichEdit1, ui().RichEdit2}) {
        EXPECT_FALSE(view->acceptRichText());
        EXPECT_EQ(view->lineWrapMode(), QTextEdit::NoWrap);
        EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_FALSE(ui().RichEdit1->isReadOnly());
    EXPECT_TRUE(ui().RichEdit2->isReadOnly());

    EXPECT_EQ(MainWindowTestAccess::openDialog(*window).filter, QStringLiteral("Textﾌｧｲﾙ|*.txt|全てのﾌｧｲﾙ|*.*"));
    // Opening adds no extension to a name, while the save dialog has "txt" as its default and asks
    // before overwriting.
    EXPECT_TRUE(MainWindowTestAccess::openDialog(*window).defaultExt.isEmpty());
    EXPECT_EQ(MainWindowTestAccess::saveDialog(*window).filter, QStringLiteral("Textﾌｧｲﾙ|*.txt"));
    EXPECT_EQ(MainWindowTestAccess::saveDialog(*window).defaultExt, QStringLiteral("txt"));
    EXPECT_TRUE(MainWindowTestAccess::saveDialog(*window).confirmOverwrite);

    // VName counts from 1 and the array from 0, hence names[i - 1]: variable 1 is "a" and variable
    // 8 is "x", not "h".
    TMathsParser& parser = MainWindowTestAccess::mathsParser(*window);
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "x"};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(parser.VName(i), names[i - 1]);
    EXPECT_EQ(parser.Language(), 1);
}

TEST_F(ControlsTest, FirstShowPlacesTheWindowTopLeftAndColoursTheCaptions)
{
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, 760, 468));
    EXPECT_EQ(openDialogFolder(*window, platform), QCoreApplication::applicationDirPath() + u'/');
    for (int index = 1; index <= 10; ++index) {
        // A TColor keeps red in the lowest byte, then green, then blue, the reverse of Qt's
        // 0xRRGGBB order. 0x804020 therefore means red 32, green 64, blue 128.
        const larkpost::TColor colour = larkpost::defaultHighlightColour(index);
        const QColor shown = ui().captionLabels[index]->palette().color(QPalette::WindowText);
        EXPECT_EQ(shown, QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)))
            << "field " << index;
    }
}

// Each toolbar starts at its indent; its buttons touch, 27 pixels apart, and
// the separators take their own widths.
TEST_F(ControlsTest, ToolbarButtonsStandAtTheirIndentsAndTouch)
{
    // Left edges within the panel. From 2, three buttons of 27 lead to 83; ToolButton5 takes 8, so
    // CutBtn is at 91; ToolButton1 takes 13, from 172 to 185. On the result page ToolButton2 takes
    // 16, from 33 to 49.
    const std::pair<const char*, int> places[] = {
        {"NewBtn", 2},       {"OpenBtn", 29},     {"SaveBtn", 56},     {"ToolButton5", 83},
        {"CutBtn", 91},      {"CopyBtn", 118},    {"PasteBtn", 145},   {"ToolButton1", 172},
        {"TextSetBtn", 185}, {"ReflashBtn", 212}, {"HelpBtn", 239},    {"AboutBtn", 266},
        {"AllCopyBtn", 6},   {"ToolButton2", 33}, {"MailBtn", 49},
    };
    ui().PageControl1->setCurrentIndex(1);   // lays out the result page's toolbar too
    ui().PageControl1->setCurrentIndex(0);
    for (const auto& [name, left] : places) {
        const QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        // The first parent is the toolbar and the second the panel around it, so the measured x
        // includes the toolbar's own offset in the panel.
        const QWidget* panel = control->parentWidget()->parentWidget();
        EXPECT_EQ(control->mapTo(panel, QPoint(0, 0)).x(), left) << name;
    }
    EXPECT_EQ(ui().NewBtn->size(), QSize(27, 26));
}

// This test builds its own windows instead of using the fixture, because the clipboard has to be
// set before the window is made.
TEST(PasteButtonTest, FollowsTheClipboardAtCreation)
{
    larkpost::ScriptedPlatform platform;
    LarkpostState state;
    for (const bool withText : {true, false}) {
        if (withText)
            QGuiApplication::clipboard()->setText(QStringLiteral("貼り付け"));
        else
            QGuiApplication::clipboard()->clear();
        // Made anew in each round and destroyed at its end; the platform and state outlive both
        // windows. The button reads the clipboard at this point, whereas the menu item starts
        // disabled even when there is text to paste.
        TLarkpostFrm window(platform, state);
        EXPECT_EQ(window.controls().PasteBtn->isEnabled(), withText);
        EXPECT_FALSE(window.controls().Paste1->isEnabled()) << "the menu item waits for the first enabling";
    }
}

} // namespace
