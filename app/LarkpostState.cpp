/*
 * Looks up a field's highlight colour by index.
 */
#include "LarkpostState.h"

larkpost::TColor LarkpostState::highlightColour(int fieldIndex) const
{
    // Indexes start at 1; fieldIndexOf returns 0 for non-fields.
    Q_ASSERT(fieldIndex >= 1 && fieldIndex <= larkpost::FieldCount);
    return highlightColours[fieldIndex];
}
