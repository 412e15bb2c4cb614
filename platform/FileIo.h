#pragma once
// Whole-file reads and atomic whole-file writes, shared by template files and
// the settings file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "common/Result.h"

namespace larkpost {

// The file's bytes; fails for a missing file, a folder, a file that cannot be
// read.
Result<QByteArray> readFileBytes(const QString& path);

// Replaces the file's content atomically (QSaveFile; in place only where the
// folder takes no new file but the file may be written): on failure the old file
// stays whole.
Result<void> writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace larkpost
