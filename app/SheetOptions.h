#pragma once
// What the settings file and the field options dialog keep of the reply sheet
// on the main window: the titles above the fields, the saved strings in their
// drop-down lists, the comma flags of fields 6 to 10, and the colours of the
// caption labels. A field or label that the window lacks is skipped.

#include "Settings.h"

class QWidget;

namespace larkpost {

// Titles, saved strings and all ten comma flags as the window holds them.
FieldOptions readFieldOptions(const QWidget& window);

// The dialog's values: each list is replaced while the text in its field
// stays; the comma flags of fields 6 to 10 are set.
void applyFieldOptions(QWidget& window, const FieldOptions& options);

void setFieldTitles(QWidget& window, const FieldTitles& titles);
// Saved strings from the settings file join what each list already holds.
void appendSavedStrings(QWidget& window, const SavedStrings& strings);
// Fields 6 to 10 only: the others have no comma flag of their own.
void setCommaFlags(QWidget& window, const CommaFlags& flags);
// Each caption label ("（$cw01$）" ...) in its field's highlight colour.
void colourCaptionLabels(QWidget& window, const HighlightColours& colours);

} // namespace larkpost
