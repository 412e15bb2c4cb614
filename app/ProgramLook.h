#pragma once
// The program's pictures and font for the main window and the tools that
// show it, from the resource library.

#include <QFont>
#include <QIcon>

namespace larkpost {

// Makes ":/larkpost/..." available; harmless to call more than once.
void loadProgramResources();

QIcon applicationIcon();

// A Japanese proportional gothic face, 12 pixels high.
QFont windowFont();

} // namespace larkpost
