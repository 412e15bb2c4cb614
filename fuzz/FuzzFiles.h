#pragma once
// A scratch file for the targets that go through the file system: the profile
// file is loaded from a path and saved to one. It lies in memory (/dev/shm)
// where the machine has it, so that a run is not slowed down by a disk.

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace larkpost::fuzz {

inline QString scratchFile(const QString& name)
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/larkpost-fuzz-XXXXXX")
                                                      : QDir::tempPath() + "/larkpost-fuzz-XXXXXX");
    if (!dir.isValid())
        std::abort();
    return dir.filePath(name);
}

inline void writeScratchFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

} // namespace larkpost::fuzz
