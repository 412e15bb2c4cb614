/*
 * Follows which watched inputs have an open composition and keeps Enter from them meanwhile.
 * InputMethod and FocusOut events update composing_, and the key cases only look it up.
 */
#include "orders/window/CompositionWatch.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace larkpost::orders {
namespace {

bool isEnter(const QEvent& event)
{
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void CompositionWatch::watch(QWidget& input)
{
    input.installEventFilter(this);
    // A deleted input must not keep composing() true. The pointer serves only as a key here, since
    // the widget part is already destroyed.
    connect(&input, &QObject::destroyed, this, [this](QObject* gone) { composing_.remove(gone); });
}

bool CompositionWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        // An empty preedit string means that nothing is being composed any more, whether the text
        // was committed or dropped.
        if (static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty())
            composing_.remove(watched);
        else
            composing_.insert(watched);
        break;
    case QEvent::FocusOut:
        // Leaving the input ends its composition here, even without a closing InputMethod event.
        composing_.remove(watched);
        break;
    case QEvent::ShortcutOverride:
        // Accepted here, the key comes as a key press, to be swallowed below,
        // and no window shortcut sees it.
        if (composing_.contains(watched) && isEnter(*event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (composing_.contains(watched) && isEnter(*event))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace larkpost::orders
