/*
 * Splits a path behind its last separator, so both parts joined give it back.
 */
#include "platform/FilePath.h"

namespace larkpost {
namespace {

qsizetype lastSeparator(QStringView path)
{
#ifdef Q_OS_WIN
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'\\' || c == u'/' || c == u':')
            return i;
    }
    return -1;
#else
    return path.lastIndexOf(u'/');
#endif
}

} // namespace

QString folderPart(QStringView path)
{
    // Without a separator, -1 + 1 takes zero characters, leaving the whole path to namePart().
    return path.first(lastSeparator(path) + 1).toString();
}

QString namePart(QStringView path)
{
    return path.sliced(lastSeparator(path) + 1).toString();
}

} // namespace larkpost
