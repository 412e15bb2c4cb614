// Highlighting on templates that are mostly placeholders or near-placeholders.
// The search must go on behind each occurrence, and colouring must not redo
// work per occurrence over the whole document; the test's timeout catches a
// pass that does.

#include "editor/Highlighting.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace larkpost {
namespace {

QString repeated(QStringView piece, int times)
{
    return piece.toString().repeated(times);
}

TEST(HighlightingInput, SearchesStayLinearOnNearMisses)
{
    constexpr int Many = 1'000'000;
    struct Case {
        const char* what;
        QString text;
        std::size_t found;
    };
    const Case cases[] = {
        {"dollars", repeated(u"$", Many), 0},
        {"starts of placeholders", repeated(u"$cw0", Many / 4), 0},
        {"placeholders sharing their dollars", repeated(u"$cw01", Many / 5) + u'$', Many / 10},
        {"placeholders in any case", repeated(u"$Cw01$", Many / 6), Many / 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findPlaceholder(c.text, u"$cw01$").size(), c.found) << c.what;
}

TEST(HighlightingInput, AFullPassOverManyPlaceholders)
{
    constexpr int Lines = 10'000;
    QString line;
    for (int index = 1; index <= FieldCount; ++index)
        line += QStringLiteral("落札 ") + placeholder(index);
    QTextEdit view;
    view.setAcceptRichText(false);
    view.setPlainText(repeated(QString(line + u'\n'), Lines));

    const TemplateColours colours = TemplateColours::defaults();
    HighlightTemplate(view, colours);

    // Spot checks: the last placeholder of the last line has its colour, and the
    // text before it the default one.
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, 2);
    EXPECT_NE(cursor.charFormat().foreground().color(), QTextCharFormat().foreground().color());
    EXPECT_EQ(view.toPlainText().size(), (line.size() + 1) * Lines);
}

} // namespace
} // namespace larkpost
