#pragma once
// Putting a field's placeholder into the template: by the insert buttons
// cw01Btn..cw10Btn, and by F1..F10 and Tab while the template view is the
// window's active control.

#include "reply/ReplySheet.h"

#include <QString>

class QTextEdit;
class QWidget;

namespace larkpost {

struct TemplateColours;

// The click of field `index`'s insert button: the field's placeholder, in the
// field's highlight colour, replaces the view's selection, the caret ends
// behind it and the view has the focus. An index outside 1..10 does nothing.
void insertPlaceholder(QTextEdit& view, int index, const TemplateColours& colours);

// A date placeholder ("$date+3$") from the pop-up menu's "日付" items, put
// in place of the selection like a field's placeholder, in the colour of
// ordinary text; the caret ends behind it and the view has the focus.
void insertDatePlaceholder(QTextEdit& view, const QString& placeholder, TColor defaultTextColour);

// True while the view is the window's active control: the widget that has the
// keyboard focus, or had it last while the window was inactive.
bool isActiveControl(const QWidget& window, const QWidget& view);

// The key preview's part: the field whose insert button F1..F9 (with any
// modifiers) click while the view is the active control, or 0 for any other key.
int insertKeyField(const QWidget& window, const QWidget& view, int key);

// A tab character replaces the selection, in the colour the user is typing in.
void typeTab(QTextEdit& view);

} // namespace larkpost
