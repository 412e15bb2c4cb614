/*
 * Filters the template view's key events before the view sees them. A key claimed at the
 * ShortcutOverride event comes back as a KeyPress, where the same two tests, menuShortcut and then
 * isWindowKey, pick the action. The tests must agree in both events, or a key would be claimed and
 * then not handled. What they leave is announced by keyDown and passed on to the view.
 */
#include "editor/TemplateViewKeys.h"

#include "editor/PlaceholderInsertion.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTextEdit>

namespace larkpost {

TemplateViewKeys::TemplateViewKeys(QWidget& window, QTextEdit& view, QMenu& popupMenu)
    : QObject(&view), window_(window), view_(view), popupMenu_(popupMenu)
{
    view.installEventFilter(this);
}

QAction* TemplateViewKeys::menuShortcut(const QKeyEvent& key) const
{
    // The keypad flag is dropped because menu shortcuts are compared exactly; Shift stays, so
    // Ctrl+Shift+C does not match Ctrl+C.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    const auto actions = popupMenu_.actions();
    for (QAction* action : actions) {
        // A key event with code 0 and no modifiers gives an empty sequence, which would equal the
        // shortcut of an item that has none.
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

bool TemplateViewKeys::isWindowKey(const QKeyEvent& key) const
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F10:
        return isActiveControl(window_, view_);
    default:
        return false;
    }
}

void TemplateViewKeys::handleWindowKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_F10)
        emit insertButtonKey(10);
    else
        typeTab(view_);
}

bool TemplateViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &view_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (menuShortcut(key) || isWindowKey(key)) {
            event->accept();   // deliver it as a key press, to the filter below
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (QAction* action = menuShortcut(key)) {
            action->trigger();   // does nothing while the item is disabled
            return true;
        }
        if (isWindowKey(key)) {
            handleWindowKey(key);
            return true;
        }
        if (key.matches(QKeySequence::InsertLineSeparator)) {
            // Shift+Enter would put a line separator (U+2028) into the text,
            // which no template file can hold as such: every Enter breaks the
            // line the same way.
            QKeyEvent plainEnter(QEvent::KeyPress, key.key(), key.modifiers() & Qt::KeypadModifier,
                                 key.text(), key.isAutoRepeat());
            // This event passes through the filter again. Without Shift it no longer matches
            // InsertLineSeparator, so it emits keyDown once and reaches the view; the original
            // event is used up.
            QCoreApplication::sendEvent(&view_, &plainEnter);
            return true;
        }
        emit keyDown(key.key(), key.modifiers());
        return false;
    }
    default:
        return false;
    }
}

} // namespace larkpost
