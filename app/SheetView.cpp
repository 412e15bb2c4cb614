#include "app/SheetView.h"

#include "editor/Colours.h"

#include <QComboBox>
#include <QLabel>

namespace larkpost {
namespace {

const char* const TagProperty = "Tag";

// QComboBox would put the first item of a new list into an empty field: the
// list is replaced and the text put back.
void replaceList(QComboBox& field, const QStringList& items, const QString& text)
{
    field.clear();
    field.addItems(items);
    field.setCurrentIndex(-1);
    field.setEditText(text);
}

} // namespace

SheetView::SheetView(const LarkpostControls& controls, QObject* parent)
    : QObject(parent)
    , controls_(controls)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QComboBox* field = controls_.fields[index];
        // Typing and picking a saved string both change the edit text.
        connect(field, &QComboBox::editTextChanged, this,
                [this, index](const QString& text) { sheet_.setText(index, text); });
        field->setProperty(TagProperty, sheet_.commaFlags()[index]);
    }
}

void SheetView::leave(int index)
{
    for (const FieldChange& change : sheet_.leave(index))
        showText(change.index);
}

void SheetView::showTexts()
{
    for (int index = 1; index <= FieldCount; ++index)
        showText(index);
}

void SheetView::showText(int index)
{
    // The control reports the text back, which the sheet already holds.
    controls_.fields[index]->setEditText(sheet_.text(index));
}

void SheetView::setOptions(const FieldOptions& options)
{
    // The sheet's texts stay while the lists change under them.
    const FieldTexts texts = sheet_.texts();
    sheet_.setOptions(options);
    for (int index = 1; index <= FieldCount; ++index) {
        QLabel* title = controls_.titleLabels[index];
        title->setText(sheet_.titles()[index]);
        title->adjustSize();   // the label has no layout to fit it to a new title
        replaceList(*controls_.fields[index], sheet_.options().savedStrings[index], texts[index]);
        controls_.fields[index]->setProperty(TagProperty, sheet_.commaFlags()[index]);
    }
}

void SheetView::colourCaptions(const HighlightColours& colours)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QLabel* caption = controls_.captionLabels[index];
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, toQColor(colours[index], palette));
        caption->setPalette(palette);
    }
}

} // namespace larkpost
