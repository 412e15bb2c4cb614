#include "settings/TextSetInput.h"

#include "platform/Cp932.h"

#include <QLineEdit>

namespace larkpost {

namespace {

bool fits(const QString& text, qsizetype maxBytes)
{
    return cp932::leftBytes(text, maxBytes).size() == text.size();
}

} // namespace

QString limitInsertion(const QString& before, const QString& after, qsizetype maxBytes,
                       qsizetype* insertEnd)
{
    // The edit replaced the middle of `before` by the middle of `after`.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Never split a surrogate pair at the edges of the inserted stretch.
    if (prefix > 0 && after[prefix - 1].isHighSurrogate())
        --prefix;
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate())
        --suffix;

    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);

    // Keep the longest start of the insertion that still fits.
    qsizetype keep = inserted.size();
    if (!fits(after, maxBytes)) {
        while (keep > 0) {
            --keep;
            if (keep > 0 && inserted[keep - 1].isHighSurrogate())
                continue;
            if (fits(head + inserted.left(keep) + tail, maxBytes))
                break;
        }
    }
    if (insertEnd)
        *insertEnd = prefix + keep;
    return head + inserted.left(keep) + tail;
}

ByteLengthLimit::ByteLengthLimit(QLineEdit* edit, qsizetype maxBytes)
    : QObject(edit), edit_(edit), maxBytes_(maxBytes), accepted_(edit->text())
{
    // A line edit reports a user's edit (textEdited) before the change of text
    // (textChanged), so accepted_ still holds the text before the edit when
    // limit() runs.
    connect(edit, &QLineEdit::textEdited, this, &ByteLengthLimit::limit);
    connect(edit, &QLineEdit::textChanged, this, [this] { accepted_ = edit_->text(); });
}

void ByteLengthLimit::limit(const QString& edited)
{
    qsizetype cursor = 0;
    const QString kept = limitInsertion(accepted_, edited, maxBytes_, &cursor);
    if (kept == edited)
        return;
    edit_->setText(kept);
    edit_->setCursorPosition(static_cast<int>(cursor));
}

QStringList linesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString textOfLines(const QStringList& lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

} // namespace larkpost
