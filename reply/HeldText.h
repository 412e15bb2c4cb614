#pragma once
// The text behind a "[" whose "]" has not come yet, while a template is
// rendered in pieces. Beyond a few megabytes it moves to a temporary file, so
// that a stray "[" early in a large template does not hold the rest of the
// template in memory.

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

class QTemporaryFile;

namespace larkpost {

class HeldText {
public:
    explicit HeldText(qsizetype inMemoryLimit = 2 * 1024 * 1024);
    ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // A file is made only for text that is there, and dropped when drained.
    bool isEmpty() const { return !file_ && memory_.isEmpty(); }
    void append(QStringView text);
    // The whole text (read back when it went to the file); empty afterwards.
    QString take();
    // The text handed over in pieces; empty afterwards.
    void drainTo(const std::function<void(QStringView)>& sink);
    // The text dropped unread.
    void clear();

private:
    void moveToFile();

    qsizetype inMemoryLimit_;
    QString memory_;
    std::unique_ptr<QTemporaryFile> file_;   // the text so far when it outgrew memory
    bool noFile_ = false;                    // a file could not be written: memory only
};

} // namespace larkpost
