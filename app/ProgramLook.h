#pragma once
// The program's pictures and font, from the resource library when the build
// has it.

#include <QFont>
#include <QIcon>

namespace larkpost {

// Makes ":/larkpost/..." available; harmless to call more than once.
void loadProgramResources();

QIcon applicationIcon();

// A Japanese proportional gothic face, 12 pixels high.
QFont windowFont();

} // namespace larkpost
