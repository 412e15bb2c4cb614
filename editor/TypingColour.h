#pragma once
// Text typed at a caret without a selection takes the default text colour,
// whatever key came before it.
//
// The selection-change rule sets the typing colour whenever the caret moves.
// A caret key that cannot move the caret (End at the end of the text, Right or
// Down there) raises no selection change, yet the view takes the colour of the
// text before the caret again: behind a placeholder, its colour. So the rule
// is applied once more just before typed text reaches the view.

#include "reply/ReplySheet.h"

#include <QObject>

class QTextEdit;

namespace larkpost {

class DefaultTypingColour : public QObject {
    Q_OBJECT
public:
    // Watches the view's key presses and input method text; lives as long as
    // the view. `defaultText` is read at each key, so it may change later.
    DefaultTypingColour(QTextEdit& view, const TColor& defaultText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit& view_;
    const TColor& defaultText_;
};

} // namespace larkpost
