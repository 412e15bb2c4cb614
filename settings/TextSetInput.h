#pragma once
// Input rules of the field options dialog: the byte limit of the title boxes
// and the saved strings as lines of a text box.

#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace larkpost {

// Titles are limited to this many bytes of code page 932 while typing.
constexpr qsizetype TitleByteLimit = 24;

// The text after an edit that changed `before` into `after`, with the inserted
// characters cut so that the text takes at most maxBytes bytes in code page
// 932. Removing text is always allowed, so a longer text (set by the program)
// can still be shortened; an insertion into it keeps nothing. *insertEnd
// receives the position just behind what was kept of the insertion.
QString limitInsertion(const QString& before, const QString& after, qsizetype maxBytes,
                       qsizetype* insertEnd = nullptr);

// Applies limitInsertion to every edit the user makes in a line edit (typing,
// pasting, input method text), but not to text the program sets.
class ByteLengthLimit : public QObject {
    Q_OBJECT
public:
    ByteLengthLimit(QLineEdit* edit, qsizetype maxBytes);

private:
    void limit(const QString& edited);

    QLineEdit* edit_;
    qsizetype maxBytes_;
    QString accepted_; // the text before the edit now being made
};

// The saved strings in a text box: the pieces between line breaks, where a
// line break at the very end does not start a further, empty line.
QStringList linesOf(const QString& text);

// The text box text for the given lines; linesOf() gives them back unchanged,
// empty lines included (a last empty line takes a line break of its own).
QString textOfLines(const QStringList& lines);

} // namespace larkpost
