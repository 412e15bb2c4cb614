#pragma once
// The reply sheet as it lives on the main window: the controls of the ten
// field rows, held by LarkpostControls. Each control also keeps its name
// ("cw01", "Label1", "Label11", "cw01Btn" ...) for whoever looks it up by name.

#include "LarkpostLayout.h"
#include "ReplySheet.h"

#include <QStringList>

class QComboBox;

namespace larkpost {

// The value texts, the titles and the comma flags of all ten fields.
FieldTexts readFieldTexts(const LarkpostControls& sheet);
FieldTitles readFieldTitles(const LarkpostControls& sheet);
CommaFlags readCommaFlags(const LarkpostControls& sheet);

// A field's saved strings: the items of its drop-down list. Changing them
// leaves the text in the field as it is (QComboBox would otherwise put the
// first item into an empty field).
QStringList savedStrings(const QComboBox& field);
void appendSavedString(QComboBox& field, const QString& text);
void replaceSavedStrings(QComboBox& field, const QStringList& texts);

// A field's comma flag, kept on the field control as its "Tag".
int commaFlag(const QComboBox& field);
void setCommaFlag(QComboBox& field, int flag);

} // namespace larkpost
