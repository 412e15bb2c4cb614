#pragma once
// The placeholder replacements of several fields, run one after the other as
// if each went over the whole text in turn (left to right, never searching its
// own inserted text again, while a later field does see what an earlier one
// inserted) but streamed: the text goes through all fields in small pieces, so
// a large reply is read and written once instead of once per field.

#include <QString>
#include <QStringView>
#include <algorithm>
#include <functional>
#include <vector>

namespace larkpost {

// Whether `wanted` stands in `text` at `at`, character for character. A plain
// comparison of a few characters, inline: the general string comparison costs a
// call and its set-up per candidate, and candidates are many.
inline bool startsWithAt(QStringView text, qsizetype at, QStringView wanted)
{
    return text.size() - at >= wanted.size() && std::equal(wanted.begin(), wanted.end(), text.begin() + at);
}

// The first `wanted` in `text` at or after `from`, or -1. The next few
// characters are looked at inline before Qt's vectorised search takes over:
// in a template of short spans ("[$cw06$]" after "[$cw06$]") the character
// sought is seldom far, and a library call per hit would cost more than the
// search itself.
inline qsizetype indexOfCharacter(QStringView text, char16_t wanted, qsizetype from)
{
    constexpr qsizetype kInline = 16;
    const qsizetype inlineEnd = std::min(text.size(), from + kInline);
    for (qsizetype at = from; at < inlineEnd; ++at) {
        if (text[at].unicode() == wanted)
            return at;
    }
    return inlineEnd < text.size() ? text.indexOf(QChar(wanted), inlineEnd) : -1;
}

// One field's replacement over a stream of pieces. The end of what it has seen
// is held back while it could still grow into the placeholder with the next
// piece.
class PlaceholderStage {
public:
    PlaceholderStage(const QString& placeholderText, const QString& value);

    // The text handed on: `piece` itself (cut before what is held back) when
    // it holds no placeholder, otherwise the replaced text written to `out`.
    QStringView feed(QStringView piece, QString& out);
    void finish(QString& out);   // hands over what was held back; ready for a new text
    bool replacedAny() const { return replaced_; }

private:
    qsizetype find(QStringView text, qsizetype from) const;
    qsizetype heldFrom(QStringView text, qsizetype from) const;

    QString placeholder_;
    qsizetype anchor_ = 0;   // the character searched for, see find()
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
