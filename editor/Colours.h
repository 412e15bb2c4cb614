#pragma once
// Colour numbers of the settings file and the reply sheet, turned into Qt colours.

#include "reply/ReplySheet.h"

#include <QColor>

class QPalette;

namespace larkpost {

// The low byte is red, then green, then blue. A number with the top bit set
// names a system colour by index (clScrollBar = 0 ... clInfoBk = 24); those take
// their current value from the palette, and clWindowText is the palette's text
// colour, the colour a view gives its text when nothing else is said.
QColor toQColor(TColor colour, const QPalette& palette);

} // namespace larkpost
