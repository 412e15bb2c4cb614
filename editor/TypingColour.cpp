/*
 * Sets the default typing colour just before a key press or input method event brings text into
 * the view, and never consumes the event.
 */
#include "editor/TypingColour.h"

#include "editor/Highlighting.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextEdit>

namespace larkpost {
namespace {

bool typesText(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        // Caret keys carry no text and are skipped.
        return !static_cast<const QKeyEvent&>(event).text().isEmpty();
    case QEvent::InputMethod: {
        const auto& input = static_cast<const QInputMethodEvent&>(event);
        // Preedit text counts too, so a composition has the right colour before it is committed.
        return !input.commitString().isEmpty() || !input.preeditString().isEmpty();
    }
    default:
        return false;
    }
}

} // namespace

DefaultTypingColour::DefaultTypingColour(QTextEdit& view, const TColor& defaultText)
    : QObject(&view), view_(view), defaultText_(defaultText)
{
    view.installEventFilter(this);
}

bool DefaultTypingColour::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_ && typesText(*event))
        applyTypingColour(view_, defaultText_);
    return false;
}

} // namespace larkpost
