#include "ReplySheetControls.h"

#include <QComboBox>
#include <QLabel>

namespace larkpost {
namespace {

const char* const TagProperty = "Tag";

template <typename Control>
Control* findNamed(const QWidget& window, const QString& name)
{
    return window.findChild<Control*>(name);
}

QString labelName(int number)
{
    return QStringLiteral("Label%1").arg(number);
}

} // namespace

QComboBox* findField(const QWidget& window, int index)
{
    return findNamed<QComboBox>(window, fieldName(index));
}

QLabel* findTitleLabel(const QWidget& window, int index)
{
    return findNamed<QLabel>(window, labelName(index));
}

QLabel* findCaptionLabel(const QWidget& window, int index)
{
    return findNamed<QLabel>(window, labelName(index + FieldCount));
}

int fieldIndexOf(const QWidget* widget)
{
    if (!qobject_cast<const QComboBox*>(widget))
        return 0;
    for (int index = 1; index <= FieldCount; ++index)
        if (widget->objectName() == fieldName(index))
            return index;
    return 0;
}

FieldTexts readFieldTexts(const QWidget& window)
{
    FieldTexts texts;
    for (int index = 1; index <= FieldCount; ++index)
        if (const QComboBox* field = findField(window, index))
            texts[static_cast<std::size_t>(index - 1)] = field->currentText();
    return texts;
}

FieldTitles readFieldTitles(const QWidget& window)
{
    FieldTitles titles;
    for (int index = 1; index <= FieldCount; ++index)
        if (const QLabel* label = findTitleLabel(window, index))
            titles[static_cast<std::size_t>(index - 1)] = label->text();
    return titles;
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
    const QString typed = field.currentText();
    change();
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
    return field.property(TagProperty).toInt();
}

void setCommaFlag(QComboBox& field, int flag)
{
    field.setProperty(TagProperty, flag);
}

CommaFlags readCommaFlags(const QWidget& window)
{
    CommaFlags flags{};
    for (int index = 1; index <= FieldCount; ++index)
        if (const QComboBox* field = findField(window, index))
            flags[static_cast<std::size_t>(index - 1)] = commaFlag(*field);
    return flags;
}

} // namespace larkpost
