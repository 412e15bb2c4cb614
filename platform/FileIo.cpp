#include "FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace larkpost {
namespace {

void setError(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

} // namespace

std::optional<QByteArray> readFileBytes(const QString& path, QString* error)
{
    // QFile opens a folder without complaint on some systems; refuse it here.
    if (QFileInfo(path).isDir()) {
        setError(error, QStringLiteral("%1 is a folder").arg(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    QSaveFile file(path);
    // A file that may be written in a folder that may not (a settings file
    // beside a program installed read-only) is written in place: not
    // atomically, but otherwise it could never be saved at all.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    // Qt takes a short write (a full disk, a file size limit) for success when
    // part of the data went out; the size on disk tells.
    if (!file.flush() || file.size() != bytes.size()) {
        setError(error, QStringLiteral("Only %1 of %2 bytes could be written to %3")
                            .arg(file.size()).arg(bytes.size()).arg(path));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace larkpost
