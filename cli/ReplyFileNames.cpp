#include "cli/ReplyFileNames.h"

namespace larkpost::cli {
namespace {

constexpr qsizetype MaxNameBytes = 200;   // with room for "-N.txt" within 255

bool unfit(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

} // namespace

QString safeReplyFileName(const QString& identifier)
{
    QString name;
    name.reserve(identifier.size());
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        // A character outside the 16-bit range is kept whole or not at all.
        const qsizetype length = identifier[i].isHighSurrogate() && i + 1 < identifier.size() ? 2 : 1;
        const QString piece = unfit(identifier[i]) ? QStringLiteral("_") : identifier.mid(i, length);
        bytes += piece.toUtf8().size();
        if (bytes > MaxNameBytes)
            break;
        name += piece;
        i += length - 1;
    }
    name = name.trimmed();
    // "." and ".." are folders, and a leading dot hides the file.
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".txt");
}

QString ReplyFileNames::nameFor(const QString& identifier)
{
    const QString safe = safeReplyFileName(identifier);
    QString name = safe;
    for (int count = 2; used_.contains(name); ++count)
        name = safe.chopped(4) + QStringLiteral("-%1.txt").arg(count);
    used_.insert(name);
    return name;
}

} // namespace larkpost::cli
