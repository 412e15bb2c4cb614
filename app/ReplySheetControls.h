#pragma once
// The reply sheet as it lives on the main window: each field is found by its
// name ("cw01".."cw10"), its title label by "Label" + index, its caption label
// by "Label" + (index + 10). A lookup that finds nothing gives nullptr, and
// callers skip that field.

#include "ReplySheet.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

namespace larkpost {

QComboBox* findField(const QWidget& window, int index);
QLabel* findTitleLabel(const QWidget& window, int index);
QLabel* findCaptionLabel(const QWidget& window, int index);

// The field index (1..10) of a field control, or 0 for any other widget.
int fieldIndexOf(const QWidget* widget);

// The value texts and the titles of all ten fields; a missing control reads
// as an empty text.
FieldTexts readFieldTexts(const QWidget& window);
FieldTitles readFieldTitles(const QWidget& window);

// A field's saved strings: the items of its drop-down list. Changing them
// leaves the text in the field as it is (QComboBox would otherwise put the
// first item into an empty field).
QStringList savedStrings(const QComboBox& field);
void appendSavedString(QComboBox& field, const QString& text);
void replaceSavedStrings(QComboBox& field, const QStringList& texts);

// A field's comma flag, kept on the field control as its "Tag".
int commaFlag(const QComboBox& field);
void setCommaFlag(QComboBox& field, int flag);
CommaFlags readCommaFlags(const QWidget& window);

} // namespace larkpost
