#pragma once
// Putting a field's placeholder into the template: by the insert buttons
// cw01Btn..cw10Btn, and by F1..F10 and Tab while the template view is the
// window's active control.

#include "ReplySheet.h"

#include <QString>

class QTextEdit;
class QWidget;

namespace larkpost {

struct TemplateColours;

// The click of an insert button. Its name gives the field ("cw07Btn": "cw07",
// looked up on the window; nothing happens when there is no such field), its tag
// the field whose highlight colour the placeholder gets. The placeholder
// replaces the view's selection, the caret ends behind it and the view has the
// focus.
void insertPlaceholder(QWidget& window, QTextEdit& view, const QString& buttonName, int tag,
                       const TemplateColours& colours);

// A date placeholder ("$date+3$") from the pop-up menu's "日付" items, put
// in place of the selection like a field's placeholder, in the colour of
// ordinary text; the caret ends behind it and the view has the focus.
void insertDatePlaceholder(QTextEdit& view, const QString& placeholder, TColor defaultTextColour);

// True while the view is the window's active control: the widget that has the
// keyboard focus, or had it last while the window was inactive.
bool isActiveControl(const QWidget& window, const QWidget& view);

// Performs a click of the insert button of the field (cw01Btn..cw10Btn), which
// runs the window's click handler with that button. False when there is none.
bool clickInsertButton(QWidget& window, int index);

// The key preview's part: F1..F9, with any modifiers, click cw01Btn..cw09Btn
// while the view is the active control. Other keys are left alone.
void clickInsertButtonForKey(QWidget& window, const QWidget& view, int key);

// A tab character replaces the selection, in the colour the user is typing in.
void typeTab(QTextEdit& view);

} // namespace larkpost
