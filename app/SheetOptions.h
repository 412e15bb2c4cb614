#pragma once
// What the settings file and the field options dialog keep of the reply sheet
// on the main window: the titles above the fields, the saved strings in their
// drop-down lists, the comma flags of fields 6 to 10, and the colours of the
// caption labels.

#include "LarkpostLayout.h"
#include "Settings.h"

namespace larkpost {

// Titles, saved strings and all ten comma flags as the window holds them.
FieldOptions readFieldOptions(const LarkpostControls& sheet);

// The dialog's values: each list is replaced while the text in its field
// stays; the comma flags of fields 6 to 10 are set.
void applyFieldOptions(const LarkpostControls& sheet, const FieldOptions& options);

void setFieldTitles(const LarkpostControls& sheet, const FieldTitles& titles);
// Saved strings from the settings file join what each list already holds.
void appendSavedStrings(const LarkpostControls& sheet, const SavedStrings& strings);
// Fields 6 to 10 only: the others have no comma flag of their own.
void setCommaFlags(const LarkpostControls& sheet, const CommaFlags& flags);
// Each caption label ("（$cw01$）" ...) in its field's highlight colour.
void colourCaptionLabels(const LarkpostControls& sheet, const HighlightColours& colours);

} // namespace larkpost
