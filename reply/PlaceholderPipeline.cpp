#include "reply/PlaceholderPipeline.h"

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

// Where the end of the text, from `from` on, could still become the
// placeholder: only an end that is the placeholder's beginning ("$", "$cw0")
// has to wait for the next piece.
qsizetype PlaceholderStage::heldFrom(QStringView text, qsizetype from) const
{
    for (qsizetype at = std::max(from, text.size() - (placeholder_.size() - 1)); at < text.size(); ++at) {
        if (startsWithAt(placeholder_, 0, text.sliced(at)))
            return at;
    }
    return text.size();
}

QStringView PlaceholderStage::feed(QStringView piece, QString& out)
{
    const bool joined = !pending_.isEmpty();
    if (joined)
        pending_.append(piece);
    const QStringView text = joined ? QStringView(pending_) : piece;

    qsizetype hit = find(text, 0);
    if (hit < 0 && !joined) {
        // Nothing to replace: the piece goes on as it is, without a copy.
        const qsizetype keep = heldFrom(text, 0);
        pending_.append(text.sliced(keep));
        return text.first(keep);
    }
    qsizetype from = 0;
    for (; hit >= 0; hit = find(text, from)) {
        out.append(text.sliced(from, hit - from));
        out.append(value_);
        from = hit + placeholder_.size();
        replaced_ = true;
    }
    const qsizetype keep = heldFrom(text, from);
    out.append(text.sliced(from, keep - from));
    if (joined)
        pending_.remove(0, keep);
    else
        pending_.append(text.sliced(keep));
    return out;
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
    // A stage hands on a view of its input or of its own buffer; the buffers
    // of the stages after it are others, so the view stays valid.
    QStringView current = piece;
    for (std::size_t i = first; i < stages_.size(); ++i) {
        QString& out = buffers_[i];
        out.resize(0);   // keeps its capacity
        current = stages_[i].feed(current, out);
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
