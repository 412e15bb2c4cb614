/*
 * Mounts a small tmpfs on a temporary folder, lets a test make it read-only or full, and unmounts
 * it again, with a non-null folder_ marking the object that owns the mount.
 */
#include "tests/robustness/ScratchFolder.h"

#include <QFile>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

namespace larkpost::robustness {

Result<SmallFileSystem> SmallFileSystem::mount(int kilobytes)
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        return Failure{folder->errorString()};
    }
    const QByteArray target = folder->path().toLocal8Bit();
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    }
    return SmallFileSystem(std::move(folder));
}

SmallFileSystem::SmallFileSystem(SmallFileSystem&& other) noexcept
    : folder_(std::move(other.folder_))
{
}

SmallFileSystem::~SmallFileSystem()
{
    // A moved-from object has no folder and must not unmount. This body runs before folder_ is
    // destroyed, so the mount is detached before QTemporaryDir removes the directory.
    if (folder_)
        ::umount2(folder_->path().toLocal8Bit().constData(), MNT_DETACH);
}

bool SmallFileSystem::makeReadOnly()
{
    // A remount sets the flags anew, so those of the first mount are repeated.
    return ::mount(nullptr, folder_->path().toLocal8Bit().constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

void SmallFileSystem::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    // Unbuffered, so a full disk shows in the result of write() itself and ends the loops.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    filler.close();
    ASSERT_EQ(QStorageInfo(folder_->path()).bytesAvailable(), 0);
}

} // namespace larkpost::robustness
