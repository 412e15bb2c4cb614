#pragma once
// The placeholder replacements of several fields, run one after the other as
// if each went over the whole text in turn (left to right, never searching its
// own inserted text again, while a later field does see what an earlier one
// inserted) but streamed: the text goes through all fields in small pieces, so
// a large reply is read and written once instead of once per field.

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace larkpost {

// Whether `wanted` stands in `text` at `at`, character for character.
bool startsWithAt(QStringView text, qsizetype at, QStringView wanted);

// One field's replacement over a stream of pieces. The last few characters of
// what it has seen are held back until it knows they do not start a
// placeholder that the next piece completes.
class PlaceholderStage {
public:
    PlaceholderStage(const QString& placeholderText, const QString& value);

    void feed(QStringView piece, QString& out);
    void finish(QString& out);   // hands over what was held back; ready for a new text
    bool replacedAny() const { return replaced_; }

private:
    qsizetype find(QStringView text, qsizetype from) const;

    QString placeholder_;
    QString value_;
    QString pending_;
    bool replaced_ = false;
};

// Hands the replaced text to a sink in pieces of modest size.
class PlaceholderPipeline {
public:
    using Sink = std::function<void(QStringView)>;

    explicit PlaceholderPipeline(Sink sink) : sink_(std::move(sink)) {}

    void addStage(const QString& placeholderText, const QString& value);
    bool isEmpty() const { return stages_.empty(); }

    void feed(QStringView piece);
    // Hands over what the stages held back; the pipeline is then ready for a
    // new text.
    void finish();
    // Whether any stage replaced anything since the pipeline was built.
    bool replacedAny() const;

private:
    void runFrom(std::size_t first, QStringView piece);

    Sink sink_;
    std::vector<PlaceholderStage> stages_;
    std::vector<QString> buffers_;   // one per stage, reused
};

} // namespace larkpost
