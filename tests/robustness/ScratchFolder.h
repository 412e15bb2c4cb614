#pragma once
// Places to put test files: a plain temporary folder, and small file systems of
// their own (a read-only one, a full one) mounted for one test. Mounting needs
// the rights to do so; where the machine does not give them, the test that asks
// for one is skipped.

#include "common/Result.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace larkpost::robustness {

using testfiles::readBytes;
using testfiles::writeBytes;

// A tmpfs of `kilobytes` mounted on a fresh temporary folder, unmounted when
// the object goes. Writing into it works until it is full or made read-only.
class SmallFileSystem {
public:
    // Fails when the machine does not allow the mount.
    static Result<SmallFileSystem> mount(int kilobytes);

    SmallFileSystem(SmallFileSystem&& other) noexcept;
    SmallFileSystem& operator=(SmallFileSystem&&) = delete;
    ~SmallFileSystem();

    QString filePath(const QString& name) const { return folder_->filePath(name); }
    bool makeReadOnly();
    // Fills the free space with a file of its own, so that the next write fails.
    void fill();

private:
    explicit SmallFileSystem(std::unique_ptr<QTemporaryDir> folder) : folder_(std::move(folder)) {}
    std::unique_ptr<QTemporaryDir> folder_;
};

} // namespace larkpost::robustness

// Skips the running test when the machine does not allow a small file system.
#define LARKPOST_MOUNT_OR_SKIP(name, kilobytes)                                              \
    auto name##Mounted = ::larkpost::robustness::SmallFileSystem::mount(kilobytes);          \
    if (!name##Mounted)                                                                      \
        GTEST_SKIP() << "no small file system here: " << name##Mounted.error().toStdString(); \
    auto& name = *name##Mounted
