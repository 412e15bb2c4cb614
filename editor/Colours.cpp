#include "editor/Colours.h"

#include <QPalette>
#include <array>

namespace larkpost {
namespace {

constexpr TColor SystemColourFlag = 0x80000000u;

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The nearest palette entry for each system colour, in the order of their indices.
constexpr std::array<SystemColour, 25> kSystemColours{{
    {QPalette::Active, QPalette::Button},              // clScrollBar
    {QPalette::Active, QPalette::Window},              // clBackground (the desktop)
    {QPalette::Active, QPalette::Highlight},           // clActiveCaption
    {QPalette::Inactive, QPalette::Highlight},         // clInactiveCaption
    {QPalette::Active, QPalette::Window},              // clMenu
    {QPalette::Active, QPalette::Base},                // clWindow
    {QPalette::Active, QPalette::Shadow},              // clWindowFrame
    {QPalette::Active, QPalette::WindowText},          // clMenuText
    {QPalette::Active, QPalette::Text},                // clWindowText
    {QPalette::Active, QPalette::HighlightedText},     // clCaptionText
    {QPalette::Active, QPalette::Window},              // clActiveBorder
    {QPalette::Inactive, QPalette::Window},            // clInactiveBorder
    {QPalette::Active, QPalette::Dark},                // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},           // clHighlight
    {QPalette::Active, QPalette::HighlightedText},     // clHighlightText
    {QPalette::Active, QPalette::Button},              // clBtnFace
    {QPalette::Active, QPalette::Dark},                // clBtnShadow
    {QPalette::Disabled, QPalette::Text},              // clGrayText
    {QPalette::Active, QPalette::ButtonText},          // clBtnText
    {QPalette::Inactive, QPalette::HighlightedText},   // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},               // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},              // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},            // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},         // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},         // clInfoBk
}};

constexpr std::size_t WindowTextIndex = 8;

} // namespace

QColor toQColor(TColor colour, const QPalette& palette)
{
    if (colour & SystemColourFlag) {
        // Only the low byte selects the system colour; an index beyond the table
        // falls back to the text colour so that the text stays readable.
        const std::size_t index = colour & 0xFFu;
        const SystemColour& entry = kSystemColours[index < kSystemColours.size() ? index : WindowTextIndex];
        return palette.color(entry.group, entry.role);
    }
    return QColor(static_cast<int>(colour & 0xFFu),
                  static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

} // namespace larkpost
