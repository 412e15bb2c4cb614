#pragma once
// Folder part and name part of a file path. The folder part runs up to and
// including the last separator; the name part is what follows. On Windows "\",
// "/" and ":" separate; elsewhere only "/" does, since "\" and ":" are ordinary
// characters of a file name there (a Windows path read from an old settings
// file then has no folder part and names no folder here either way).

#include <QString>
#include <QStringView>

namespace larkpost {

QString folderPart(QStringView path);
QString namePart(QStringView path);

} // namespace larkpost
