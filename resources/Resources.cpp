#include "resources/Resources.h"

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
    // With their sizes given, the pictures are read when a size is first
    // drawn instead of once more at start-up to learn the sizes.
    struct Picture {
        const char* name;
        int size;
    };
    QIcon icon;
    for (const Picture& picture : {Picture{"mainicon16.png", 16}, Picture{"mainicon32.png", 32},
                                   Picture{"mainicon48.png", 48}, Picture{"mainicon.png", 256}})
        icon.addFile(QStringLiteral(":/larkpost/") + QLatin1String(picture.name), QSize(picture.size, picture.size));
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
