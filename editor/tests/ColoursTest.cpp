/*
 * Checks toQColor for plain colour numbers and for system colours, which are looked up in a
 * palette.
 */
#include "editor/Colours.h"

#include <QPalette>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

// Each role gets its own colour, so a lookup of the wrong role cannot pass by chance.
QPalette distinctPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    palette.setColor(QPalette::ToolTipBase, QColor(7, 8, 9));
    palette.setColor(QPalette::Button, QColor(10, 11, 12));
    return palette;
}

TEST(Colours, ColourNumbersAreRedGreenBlueFromTheLowByte)
{
    const QPalette palette = distinctPalette();
    // The low byte FF is red, the next byte 04 green and the third 00 blue.
    EXPECT_EQ(toQColor(0x000004FF, palette), QColor(0xFF, 0x04, 0x00));
    EXPECT_EQ(toQColor(0x00FF0004, palette), QColor(0x04, 0x00, 0xFF));
    EXPECT_EQ(toQColor(0x00000001, palette), QColor(1, 0, 0));
}

TEST(Colours, SystemColoursTakeThePalettesCurrentValue)
{
    const QPalette palette = distinctPalette();
    EXPECT_EQ(toQColor(0x80000008, palette), QColor(1, 2, 3));    // clWindowText: the text colour
    EXPECT_EQ(toQColor(0x8000000D, palette), QColor(4, 5, 6));    // clHighlight
    EXPECT_EQ(toQColor(0x80000018, palette), QColor(7, 8, 9));    // clInfoBk
    EXPECT_EQ(toQColor(0x8000000F, palette), QColor(10, 11, 12)); // clBtnFace
    // An unknown index falls back to the palette's text colour.
    EXPECT_EQ(toQColor(0x80000063, palette), QColor(1, 2, 3));    // no such system colour
}

} // namespace
} // namespace larkpost
