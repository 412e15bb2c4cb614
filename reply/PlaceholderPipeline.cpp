#include "PlaceholderPipeline.h"

#include <algorithm>

namespace larkpost {
namespace {

// Large pieces are cut to this many characters, so that what passes from one
// stage to the next stays in the processor's cache.
constexpr qsizetype kChunk = 16 * 1024;

} // namespace

PlaceholderStage::PlaceholderStage(const QString& placeholderText, const QString& value)
    : placeholder_(placeholderText), value_(value)
{
    Q_ASSERT(!placeholder_.isEmpty());
    // The last character that differs from the first: "$" opens and closes
    // every field's placeholder, while the number sets one apart, so a text
    // full of other fields' placeholders offers few places to compare.
    anchor_ = placeholder_.size() - 1;
    while (anchor_ > 0 && placeholder_[anchor_] == placeholder_.front())
        --anchor_;
}

// Looks for the anchor character and compares the whole placeholder around it.
// Candidates come in increasing order of their start, so the first match is the
// leftmost. A skip-table search (QStringMatcher) keys its table on the low byte
// of each character and so skips poorly over Japanese text.
qsizetype PlaceholderStage::find(QStringView text, qsizetype from) const
{
    const qsizetype last = text.size() - placeholder_.size();
    const char16_t anchor = placeholder_[anchor_].unicode();
    for (qsizetype at = indexOfCharacter(text, anchor, from + anchor_); at >= 0 && at - anchor_ <= last;
         at = indexOfCharacter(text, anchor, at + 1)) {
        if (startsWithAt(text, at - anchor_, placeholder_))
            return at - anchor_;
    }
    return -1;
}

void PlaceholderStage::feed(QStringView piece, QString& out)
{
    const bool joined = !pending_.isEmpty();
    if (joined)
        pending_.append(piece);
    const QStringView text = joined ? QStringView(pending_) : piece;

    qsizetype from = 0;
    for (qsizetype hit = find(text, 0); hit >= 0; hit = find(text, from)) {
        out.append(text.sliced(from, hit - from));
        out.append(value_);
        from = hit + placeholder_.size();
        replaced_ = true;
    }
    // Fewer characters than a placeholder may still become one.
    const qsizetype keep = std::max(from, text.size() - (placeholder_.size() - 1));
    out.append(text.sliced(from, keep - from));
    if (joined)
        pending_.remove(0, keep);
    else
        pending_.append(text.sliced(keep));
}

void PlaceholderStage::finish(QString& out)
{
    out.append(pending_);
    pending_.resize(0);
}

void PlaceholderPipeline::addStage(const QString& placeholderText, const QString& value)
{
    stages_.emplace_back(placeholderText, value);
    buffers_.resize(stages_.size());
}

void PlaceholderPipeline::runFrom(std::size_t first, QStringView piece)
{
    QStringView current = piece;
    for (std::size_t i = first; i < stages_.size(); ++i) {
        QString& out = buffers_[i];
        out.resize(0);   // keeps its capacity
        stages_[i].feed(current, out);
        current = out;
    }
    if (!current.isEmpty())
        sink_(current);
}

void PlaceholderPipeline::feed(QStringView piece)
{
    while (piece.size() > kChunk) {
        runFrom(0, piece.first(kChunk));
        piece = piece.sliced(kChunk);
    }
    runFrom(0, piece);
}

void PlaceholderPipeline::finish()
{
    // What a stage held back still has to pass the stages after it.
    QString rest;
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        rest.resize(0);
        stages_[i].finish(rest);
        runFrom(i + 1, rest);
    }
}

bool PlaceholderPipeline::replacedAny() const
{
    return std::any_of(stages_.begin(), stages_.end(),
                       [](const PlaceholderStage& stage) { return stage.replacedAny(); });
}

} // namespace larkpost
