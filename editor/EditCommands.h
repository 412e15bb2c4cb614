#pragma once
// The clipboard commands of the template editor: Cut, Copy and Paste (each one
// command behind its toolbar button and its pop-up menu item), their enabled
// states, the pop-up menu of the template view, and copying the whole reply.
// All clipboard traffic is plain text.

#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QObject;
class QTextEdit;
class QWidget;

namespace larkpost {

// The toolbar buttons and pop-up menu items of the three commands; their
// enabled state follows the selection and the clipboard. A null entry is skipped.
struct EditCommands {
    QAbstractButton* cutButton = nullptr;
    QAbstractButton* copyButton = nullptr;
    QAbstractButton* pasteButton = nullptr;
    QAction* cutItem = nullptr;
    QAction* copyItem = nullptr;
    QAction* pasteItem = nullptr;
};

bool clipboardHoldsText();

// Paste follows the clipboard. Only when the update comes from a text view
// (sender) do Cut and Copy follow the template view's selection; an update from
// the pop-up menu leaves them as they are.
void UpdateEditCommands(const EditCommands& commands, const QObject* sender, const QTextEdit& templateView);

// The commands act on the window's active control when it is a text view and
// do nothing otherwise. Cut and Copy with nothing selected leave the clipboard
// alone.
void cutSelection(QWidget* activeControl);
void copySelection(QWidget* activeControl);

// The clipboard's text replaces the selection, without formatting; the caret
// ends behind it. True when something was pasted: the caller then runs the
// highlighting pass.
// `recolour` (if given) runs right after the paste, in the same edit: the view
// lays the text out once instead of once for the paste and once for the
// colours, and one undo takes back both.
bool pasteClipboard(QWidget* activeControl, const std::function<void()>& recolour = {});

// Every line of the reply followed by a line break, on the clipboard. An empty
// last line is not counted; an empty reply gives an empty text.
void copyAll(const QTextEdit& resultView);

// Makes the menu the view's right-click menu.
void attachPopupMenu(QTextEdit& view, QMenu& menu);

} // namespace larkpost
