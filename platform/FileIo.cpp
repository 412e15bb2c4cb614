#include "platform/FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace larkpost {

Result<QByteArray> readFileBytes(const QString& path)
{
    // QFile opens a folder without complaint on some systems; refuse it here.
    if (QFileInfo(path).isDir())
        return Failure{QStringLiteral("%1 is a folder").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{file.errorString()};
    return bytes;
}

Result<void> writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    // A file that may be written in a folder that may not (a settings file
    // beside a program installed read-only) is written in place: not
    // atomically, but otherwise it could never be saved at all.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{file.errorString()};
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure{reason};
    }
    // Qt takes a short write (a full disk, a file size limit) for success when
    // part of the data went out; the size on disk tells.
    if (!file.flush() || file.size() != bytes.size()) {
        const QString reason = QStringLiteral("Only %1 of %2 bytes could be written to %3")
                                   .arg(file.size()).arg(bytes.size()).arg(path);
        file.cancelWriting();
        return Failure{reason};
    }
    if (!file.commit())
        return Failure{file.errorString()};
    return {};
}

} // namespace larkpost
