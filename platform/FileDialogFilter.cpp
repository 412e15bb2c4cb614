/*
 * Turns the program's bar-separated filter into Qt's form by walking it in pairs, description
 * first, and rewriting each pair's pattern list.
 */
#include "platform/FileDialogFilter.h"

#include <QStringList>

namespace larkpost {
namespace {

QString toQtPatterns(const QString& patterns)
{
    QStringList out;
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // On the program's home platform "*.*" matches names without a dot too.
        out << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

QString toQtNameFilter(const QString& barSeparatedFilter)
{
    const QStringList parts = barSeparatedFilter.split(QLatin1Char('|'));
    QStringList entries;
    // The bound i + 1 keeps parts.at(i + 1) in range: three parts yield one entry, and an empty
    // filter, split into one empty part, yields none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = toQtPatterns(parts.at(i + 1));
        // Patterns that are blank or only semicolons drop the whole pair.
        if (patterns.isEmpty())
            continue;
        entries << parts.at(i).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace larkpost
