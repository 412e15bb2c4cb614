#include "reply/HeldText.h"

#include <QTemporaryFile>

#include <utility>

namespace larkpost {
namespace {

constexpr qsizetype kReadBack = 256 * 1024;   // characters

} // namespace

HeldText::HeldText(qsizetype inMemoryLimit) : inMemoryLimit_(inMemoryLimit) {}

HeldText::~HeldText() = default;

void HeldText::append(QStringView text)
{
    if (file_) {
        const qint64 before = file_->pos();
        const auto bytes = static_cast<qint64>(text.size() * 2);
        if (file_->write(reinterpret_cast<const char*>(text.utf16()), bytes) == bytes)
            return;
        // The file takes no more: what it holds comes back, and the text
        // stays in memory from now on.
        file_->resize(before);
        memory_ = take();
        noFile_ = true;
    }
    memory_.append(text);
    if (memory_.size() > inMemoryLimit_ && !noFile_)
        moveToFile();
}

void HeldText::moveToFile()
{
    auto file = std::make_unique<QTemporaryFile>();
    const auto bytes = static_cast<qint64>(memory_.size() * 2);
    if (!file->open() || file->write(reinterpret_cast<const char*>(memory_.utf16()), bytes) != bytes) {
        noFile_ = true;   // no room for a file: the text stays in memory
        return;
    }
    file_ = std::move(file);
    memory_ = QString();
}

void HeldText::drainTo(const std::function<void(QStringView)>& sink)
{
    if (file_ && file_->isOpen() && file_->seek(0)) {
        QString piece;
        for (;;) {
            const QByteArray bytes = file_->read(kReadBack * 2);
            if (bytes.isEmpty())
                break;
            piece = QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
            sink(piece);
        }
    }
    if (!memory_.isEmpty())
        sink(memory_);
    clear();
}

void HeldText::clear()
{
    file_.reset();
    // Small room is kept for the next text; a large one goes.
    if (memory_.capacity() > kReadBack)
        memory_ = QString();
    else
        memory_.resize(0);
}

QString HeldText::take()
{
    if (!file_)
        return std::exchange(memory_, QString());
    QString text;
    drainTo([&text](QStringView piece) { text.append(piece); });
    return text;
}

} // namespace larkpost
