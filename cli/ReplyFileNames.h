#pragma once
// The names of the reply files of a batch: the order's identifier made safe
// as a file name, so that a file never leaves its folder, and made unique
// within the batch.

#include <QSet>
#include <QString>

namespace larkpost::cli {

// The identifier with every character a file name cannot or should not hold
// (a separator, a control character, :*?"<>|) as "_", no leading dot, at
// most 200 bytes of UTF-8, never empty; then ".txt".
QString safeReplyFileName(const QString& identifier);

class ReplyFileNames {
public:
    // The safe name, with "-2", "-3", ... before ".txt" when an earlier order
    // of the batch took it.
    QString nameFor(const QString& identifier);

private:
    QSet<QString> used_;
};

} // namespace larkpost::cli
