#pragma once
// The program's pictures and the look shared by its windows.

#include <QFont>
#include <QIcon>

namespace larkpost {

// Registers the compiled pictures (":/larkpost/..."). Call it once before the
// first picture is used; calling it again does no harm.
void initResources();

// The program icon (the gavel over two red letters) in all its sizes.
QIcon programIcon();

// The font of every window: a Japanese proportional gothic face, 12 pixels.
QFont programFont();

} // namespace larkpost
