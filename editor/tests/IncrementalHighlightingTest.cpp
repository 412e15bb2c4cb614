// A highlighting pass after edits looks only at what the edits can affect; the
// colours must be those of a pass over the whole text, whatever the edits were.
#include "editor/tests/EditorHost.h"

#include "editor/HighlightTracker.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <random>

namespace larkpost {
namespace {

// Pieces that make placeholders, near-placeholders and chains sharing "$".
const QString kPieces[] = {
    QStringLiteral("$cw01$"), QStringLiteral("$CW10$"), QStringLiteral("$cw0"), QStringLiteral("2$"),
    QStringLiteral("$"),      QStringLiteral("cw05$"),  QStringLiteral("$cw03$cw03$cw03$"),
    QStringLiteral("落札"),   QStringLiteral("a "),     QStringLiteral("\n"),
    // Conditional blocks' tokens, whose pairs an edit anywhere can make or break
    QStringLiteral("$if cw01$"), QStringLiteral("$else$"), QStringLiteral("$endif$"), QStringLiteral("$elif cw02$"),
};

QString randomText(std::mt19937& random, int pieces)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random() % std::size(kPieces)];
    return text;
}

// One random change through a cursor, as typing, pasting, deleting or undoing
// would make it.
void randomEdit(QTextDocument& document, std::mt19937& random)
{
    const int length = document.characterCount() - 1;
    QTextCursor cursor(&document);
    const int at = length > 0 ? static_cast<int>(random() % static_cast<unsigned>(length + 1)) : 0;
    cursor.setPosition(at);
    switch (random() % 5) {
    case 0:
    case 1:
        cursor.insertText(randomText(random, 1 + static_cast<int>(random() % 3)));
        break;
    case 2:   // delete a stretch, or replace it
    case 3:
        cursor.setPosition(std::min(length, at + 1 + static_cast<int>(random() % 8)), QTextCursor::KeepAnchor);
        if (random() % 2)
            cursor.removeSelectedText();
        else
            cursor.insertText(randomText(random, 1));
        break;
    default:
        document.undo();   // also takes back the colours of a pass
    }
}

QString wholePassColours(const QString& text, const TemplateColours& colours)
{
    QTextEdit fresh;
    fresh.setPlainText(text);
    HighlightTemplate(fresh, colours);
    return colourMap(fresh, colours);
}

TEST(IncrementalHighlighting, GivesTheColoursOfAWholePassAfterRandomEdits)
{
    std::mt19937 random(20261216);
    for (int templateNumber = 0; templateNumber < 4; ++templateNumber) {
        EditorHost window;
        QTextEdit& view = *window.RichEdit1;
        view.setPlainText(randomText(random, 200));
        window.editor->HighlightTemplate();
        for (int round = 0; round < 100; ++round) {
            // Edits come between passes in ones and in runs.
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < edits; ++i)
                randomEdit(*view.document(), random);
            window.editor->HighlightTemplate();
            const QString text = view.toPlainText();
            const QString shown = colourMap(view, window.colours());
            const QString whole = wholePassColours(text, window.colours());
            qsizetype differs = 0;
            while (differs < shown.size() && differs < whole.size() && shown[differs] == whole[differs])
                ++differs;
            ASSERT_TRUE(shown == whole) << "template " << templateNumber << ", round " << round << ", at "
                                        << differs << ": " << text.mid(differs - 20, 40).toStdString() << "\n"
                                        << shown.mid(differs - 20, 40).toStdString() << "\n"
                                        << whole.mid(differs - 20, 40).toStdString();
        }
    }
}

TEST(IncrementalHighlighting, LooksOnlyNearAnEditButFollowsAChainToItsStart)
{
    QTextDocument document;
    const QString filler = QStringLiteral("x").repeated(1000);
    // A chain of four links from 1000 to 1021; the search takes the first and third.
    document.setPlainText(filler + QStringLiteral("$cw01$cw01$cw01$cw01$") + filler);
    const struct {
        TextRange changed;
        TextRange expected;
    } cases[] = {
        {{100, 101}, {95, 106}},        // five characters on either side of the change
        {{1020, 1021}, {1000, 1026}},   // back to the chain's first link
        {{995, 996}, {990, 1021}},      // on to the chain's last link
        {{0, 2021}, {0, 2021}},
    };
    for (const auto& c : cases) {
        const TextRange widened = widenToRestartPoints(document, c.changed);
        EXPECT_EQ(widened.start, c.expected.start) << c.changed.start;
        EXPECT_EQ(widened.end, c.expected.end) << c.changed.start;
    }
}

TEST(IncrementalHighlighting, BlockTokensTakeTheirColourOnlyWhileTheyPair)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    const QString filler = QStringLiteral("x").repeated(200);
    view.setPlainText(QStringLiteral("$if cw01$a$else$") + filler + QStringLiteral("$IF cw01$$if cw11$"));
    window.editor->HighlightTemplate();
    const QString unpaired = QStringLiteral(".").repeated(9 + 1 + 6) + QStringLiteral(".").repeated(200 + 9 + 9);
    EXPECT_EQ(colourMap(view, window.colours()), unpaired);

    // An "$endif$" typed far behind pairs the "$if$" and its "$else$" at the start.
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("$endif$"));
    window.editor->HighlightTemplate();
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("B").repeated(9) + QStringLiteral(".") +
                                                     QStringLiteral("B").repeated(6) +
                                                     QStringLiteral(".").repeated(200 + 9 + 9) +
                                                     QStringLiteral("B").repeated(7));
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 7);
    cursor.removeSelectedText();
    window.editor->HighlightTemplate();
    EXPECT_EQ(colourMap(view, window.colours()), unpaired);
}

TEST(IncrementalHighlighting, NewColoursRecolourTheWholeText)
{
    EditorHost window;
    QTextEdit& view = *window.RichEdit1;
    view.setPlainText(QStringLiteral("$cw01$ text $cw02$"));
    window.editor->HighlightTemplate();
    TemplateColours changed = window.colours();
    changed.fields[1] = 0x0000FF;
    changed.defaultText = 0x00FF00;
    window.editor->setColours(changed);
    window.editor->HighlightTemplate();
    EXPECT_EQ(colourMap(view, window.colours()), QStringLiteral("111111......222222"));
}

} // namespace
} // namespace larkpost
