/*
 * Forwards the window's resources, icon and font straight from the resource library.
 */
#include "ProgramLook.h"

#include "Resources.h"

namespace larkpost {

void loadProgramResources()
{
    initResources();
}

QIcon applicationIcon()
{
    return programIcon();
}

QFont windowFont()
{
    return programFont();
}

} // namespace larkpost
