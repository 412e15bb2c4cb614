#pragma once
// A conditional block written for the user: what the "条件..." dialog asks
// for, turned into the tokens' syntax and put in at the caret.

#include "reply/BlockTokens.h"
#include "reply/ReplySheet.h"

#include <QString>

class QTextEdit;

namespace larkpost {

struct ConditionChoice {
    BlockCondition condition;
    QString whenHolds;   // the text kept when the condition holds
    QString otherwise;   // the text kept when it does not; no "$else$" when empty
};

// Whether the value can stand in a token: no "$" and no line break.
bool isValidConditionValue(const QString& value);

// The block: on lines of its own (each token alone on its line, and a line
// break behind the last) or within the line.
QString conditionalBlockText(const ConditionChoice& choice, bool ownLines);

// Puts the block in place of the view's selection, on lines of its own when
// the selection starts a line, in the colour of ordinary text. The caret
// ends behind it and the view has the focus.
void insertConditionalBlock(QTextEdit& view, const ConditionChoice& choice, TColor defaultTextColour);

} // namespace larkpost
