/*
 * Moves titles, saved strings, comma flags and caption colours between the window's controls and
 * the option types, using the per-field functions of ReplySheetControls. Reading covers the flags
 * of all ten fields, while writing starts at FirstCommaField, so a flag given for an earlier field
 * is ignored. Applying options replaces the saved strings; appendSavedStrings adds to them
 * instead.
 */
#include "SheetOptions.h"

#include "Colours.h"
#include "ReplySheetControls.h"

#include <QComboBox>
#include <QLabel>

namespace larkpost {

FieldOptions readFieldOptions(const LarkpostControls& sheet)
{
    FieldOptions options;
    options.titles = readFieldTitles(sheet);
    options.commaFlags = readCommaFlags(sheet);
    for (int index = 1; index <= FieldCount; ++index)
        options.savedStrings[index] = savedStrings(*sheet.fields[index]);
    return options;
}

void applyFieldOptions(const LarkpostControls& sheet, const FieldOptions& options)
{
    setFieldTitles(sheet, options.titles);
    for (int index = 1; index <= FieldCount; ++index)
        replaceSavedStrings(*sheet.fields[index], options.savedStrings[index]);
    setCommaFlags(sheet, options.commaFlags);
}

void setFieldTitles(const LarkpostControls& sheet, const FieldTitles& titles)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QLabel* label = sheet.titleLabels[index];
        label->setText(titles[index]);
        label->adjustSize();   // the label has no layout to fit it to a new title
    }
}

void appendSavedStrings(const LarkpostControls& sheet, const SavedStrings& strings)
{
    // Duplicates are kept: appending "a" to a list that already holds "a" leaves it there twice.
    for (int index = 1; index <= FieldCount; ++index)
        for (const QString& text : strings[index])
            appendSavedString(*sheet.fields[index], text);
}

void setCommaFlags(const LarkpostControls& sheet, const CommaFlags& flags)
{
    for (int index = FirstCommaField; index <= FieldCount; ++index)
        setCommaFlag(*sheet.fields[index], flags[index]);
}

void colourCaptionLabels(const LarkpostControls& sheet, const HighlightColours& colours)
{
    for (int index = 1; index <= FieldCount; ++index) {
        QLabel* caption = sheet.captionLabels[index];
        // Changing a copy of the label's own palette keeps its other colours.
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, toQColor(colours[index], palette));
        caption->setPalette(palette);
    }
}

} // namespace larkpost
