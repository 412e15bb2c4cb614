#pragma once
// Whole-file reads and atomic whole-file writes, shared by template files and
// the settings file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace larkpost {

// The file's bytes, or nothing with the reason in *error (a missing file, a
// folder, a file that cannot be read).
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr);

// Replaces the file's content atomically (QSaveFile; in place only where the
// folder takes no new file but the file may be written): on failure the old file
// stays whole and *error holds the reason.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace larkpost
