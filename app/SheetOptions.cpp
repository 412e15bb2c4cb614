#include "SheetOptions.h"

#include "Colours.h"
#include "ReplySheetControls.h"

#include <QComboBox>
#include <QLabel>

namespace larkpost {
namespace {

std::size_t slot(int index)
{
    return static_cast<std::size_t>(index - 1);
}

} // namespace

FieldOptions readFieldOptions(const QWidget& window)
{
    FieldOptions options;
    options.titles = readFieldTitles(window);
    options.commaFlags = readCommaFlags(window);
    for (int index = 1; index <= FieldCount; ++index)
        if (const QComboBox* field = findField(window, index))
            options.savedStrings[slot(index)] = savedStrings(*field);
    return options;
}

void applyFieldOptions(QWidget& window, const FieldOptions& options)
{
    setFieldTitles(window, options.titles);
    for (int index = 1; index <= FieldCount; ++index)
        if (QComboBox* field = findField(window, index))
            replaceSavedStrings(*field, options.savedStrings[slot(index)]);
    setCommaFlags(window, options.commaFlags);
}

void setFieldTitles(QWidget& window, const FieldTitles& titles)
{
    for (int index = 1; index <= FieldCount; ++index)
        if (QLabel* label = findTitleLabel(window, index)) {
            label->setText(titles[slot(index)]);
            label->adjustSize();   // the label has no layout to fit it to a new title
        }
}

void appendSavedStrings(QWidget& window, const SavedStrings& strings)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QComboBox* field = findField(window, index);
        if (!field)
            continue;
        for (const QString& text : strings[slot(index)])
            appendSavedString(*field, text);
    }
}

void setCommaFlags(QWidget& window, const CommaFlags& flags)
{
    for (int index = FirstCommaField; index <= FieldCount; ++index)
        if (QComboBox* field = findField(window, index))
            setCommaFlag(*field, flags[slot(index)]);
}

void colourCaptionLabels(QWidget& window, const HighlightColours& colours)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QLabel* caption = findCaptionLabel(window, index);
        if (!caption)
            continue;
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, toQColor(colours[slot(index)], palette));
        caption->setPalette(palette);
    }
}

} // namespace larkpost
