/*
 * Copies the ten rows' values out of the window's controls and writes saved strings and comma
 * flags back. Rows run from 1 to FieldCount, so index 0 is never used here. A comma flag lives in
 * a dynamic property of its combo box, not in a variable.
 */
#include "ReplySheetControls.h"

#include <QComboBox>
#include <QLabel>

namespace larkpost {
namespace {

const char* const TagProperty = "Tag";

} // namespace

FieldTexts readFieldTexts(const LarkpostControls& sheet)
{
    FieldTexts texts;
    for (int index = 1; index <= FieldCount; ++index)
        texts[index] = sheet.fields[index]->currentText();
    return texts;
}

FieldTitles readFieldTitles(const LarkpostControls& sheet)
{
    FieldTitles titles;
    for (int index = 1; index <= FieldCount; ++index)
        titles[index] = sheet.titleLabels[index]->text();
    return titles;
}

CommaFlags readCommaFlags(const LarkpostControls& sheet)
{
    CommaFlags flags;
    for (int index = 1; index <= FieldCount; ++index)
        flags[index] = commaFlag(*sheet.fields[index]);
    return flags;
}

QStringList savedStrings(const QComboBox& field)
{
    QStringList texts;
    for (int i = 0; i < field.count(); ++i)
        texts << field.itemText(i);
    return texts;
}

namespace {

// Runs `change` on the field's list and puts the typed text back.
template <typename Change>
void changeListKeepingText(QComboBox& field, Change change)
{
    // Taken before the change, since clearing or filling the list can alter the edit text.
    const QString typed = field.currentText();
    change();
    // Deselecting can blank the edit text, so the typed text goes back after it.
    field.setCurrentIndex(-1);
    field.setEditText(typed);
}

} // namespace

void appendSavedString(QComboBox& field, const QString& text)
{
    changeListKeepingText(field, [&] { field.addItem(text); });
}

void replaceSavedStrings(QComboBox& field, const QStringList& texts)
{
    changeListKeepingText(field, [&] {
        field.clear();
        field.addItems(texts);
    });
}

int commaFlag(const QComboBox& field)
{
    // A property never set converts to 0.
    return field.property(TagProperty).toInt();
}

void setCommaFlag(QComboBox& field, int flag)
{
    field.setProperty(TagProperty, flag);
}

} // namespace larkpost
