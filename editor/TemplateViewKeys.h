#pragma once
// The key routes of the template view. A key pressed in the view goes through,
// in this order:
//  1. the shortcuts of the view's pop-up menu (Ctrl+X, Ctrl+C, Ctrl+V): an
//     enabled item runs, a disabled one does nothing, and the key is used up
//     either way, so the view's own clipboard keys never act;
//  2. the window's own keys: Tab, Shift+Tab and Ctrl+Tab type a tab character
//     (no focus move, no page switch), F10 asks for field 10's insert button
//     (insertButtonKey); used up, with any modifiers;
//  3. the key preview: keyDown() is emitted (the window inserts on F1..F9) and
//     the key goes on to the view. Shift+Enter reaches the view as Enter, so
//     that it breaks the line like every other Enter.
// Stages 1 and 2 also claim the key's shortcut-override event, so no shortcut
// of the window or of a tab widget sees it first.

#include <QObject>

class QKeyEvent;
class QMenu;
class QAction;
class QTextEdit;
class QWidget;

namespace larkpost {

class TemplateViewKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself as an event filter on the view and lives as long as it.
    TemplateViewKeys(QWidget& window, QTextEdit& view, QMenu& popupMenu);

signals:
    // A key press that stages 1 and 2 left alone, before the view handles it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // A window key that clicks the insert button of field `index`.
    void insertButtonKey(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* menuShortcut(const QKeyEvent& key) const;
    bool isWindowKey(const QKeyEvent& key) const;
    void handleWindowKey(const QKeyEvent& key);

    QWidget& window_;
    QTextEdit& view_;
    QMenu& popupMenu_;
};

} // namespace larkpost
