#include "LarkpostState.h"

LarkpostState::LarkpostState()
{
    for (int index = 1; index <= larkpost::FieldCount; ++index)
        highlightColours[static_cast<std::size_t>(index - 1)] = larkpost::defaultHighlightColour(index);
}

larkpost::TColor LarkpostState::highlightColour(int fieldIndex) const
{
    Q_ASSERT(fieldIndex >= 1 && fieldIndex <= larkpost::FieldCount);
    return highlightColours[static_cast<std::size_t>(fieldIndex - 1)];
}
