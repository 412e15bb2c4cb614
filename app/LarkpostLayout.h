#pragma once
// Builds every control of the main window with its name, place, caption, hint
// and start state. What the controls do is wired up by the window.

#include "reply/ReplySheet.h"

#include <array>

class QAction;
class QObject;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QWidget;

struct LarkpostControls {
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // the edit page
    QWidget* TabSheet2 = nullptr;   // the result page
    QFrame* Panel1 = nullptr;       // the ten field rows
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QTextEdit* RichEdit1 = nullptr; // the template
    QTextEdit* RichEdit2 = nullptr; // the reply

    // The controls of each field row, by field index 1..10.
    larkpost::SheetArray<QComboBox*> fields;
    larkpost::SheetArray<QLabel*> titleLabels;
    larkpost::SheetArray<QLabel*> captionLabels;
    larkpost::SheetArray<QToolButton*> insertButtons;

    QToolButton* NewBtn = nullptr;
    QToolButton* OpenBtn = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* CutBtn = nullptr;
    QToolButton* CopyBtn = nullptr;
    QToolButton* PasteBtn = nullptr;
    QToolButton* TextSetBtn = nullptr;
    QToolButton* ReflashBtn = nullptr;
    QToolButton* HelpBtn = nullptr;
    QToolButton* AboutBtn = nullptr;
    QToolButton* AllCopyBtn = nullptr;
    QToolButton* MailBtn = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    // After the items above: the "日付" submenu; each item's data is the
    // date placeholder it inserts.
    QMenu* DateMenu1 = nullptr;
    std::array<QAction*, 4> dateItems{};
    QAction* Condition1 = nullptr;   // "条件...": a conditional block

    QComboBox* field(int index) const { return fields[index]; }
    // The field index (1..10) of a field control, or 0 for any other object.
    int fieldIndexOf(const QObject* control) const;
};

// Creates the controls as children of `window` and returns them.
LarkpostControls buildLarkpostControls(QWidget& window);
