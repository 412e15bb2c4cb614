#include "ProgramLook.h"

#ifdef LARKPOST_HAVE_RESOURCES
#include "Resources.h"
#endif

namespace larkpost {

void loadProgramResources()
{
#ifdef LARKPOST_HAVE_RESOURCES
    initResources();
#endif
}

QIcon applicationIcon()
{
#ifdef LARKPOST_HAVE_RESOURCES
    return programIcon();
#else
    return QIcon(QStringLiteral(":/larkpost/mainicon.png"));
#endif
}

QFont windowFont()
{
#ifdef LARKPOST_HAVE_RESOURCES
    return programFont();
#else
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(12);
    return font;
#endif
}

} // namespace larkpost
