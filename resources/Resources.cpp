#include "Resources.h"

#include <QStringList>

// Q_INIT_RESOURCE declares a function of the global namespace, so it is used
// outside larkpost.
static void registerCompiledResources()
{
    Q_INIT_RESOURCE(larkpost);
}

namespace larkpost {

void initResources()
{
    static const bool registered = (registerCompiledResources(), true);
    (void)registered;
}

QIcon programIcon()
{
    initResources();
    QIcon icon;
    for (const char* name : {"mainicon16.png", "mainicon32.png", "mainicon48.png", "mainicon.png"})
        icon.addFile(QStringLiteral(":/larkpost/") + QLatin1String(name));
    return icon;
}

QFont programFont()
{
    QFont font;
    // The first face is the one the program was designed with; the others are
    // its look-alikes on systems without it.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
    font.setPixelSize(12);
    return font;
}

} // namespace larkpost
