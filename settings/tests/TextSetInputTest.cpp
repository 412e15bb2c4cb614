// The title byte limit and the saved strings as lines.

#include "settings/TextSetInput.h"

#include <gtest/gtest.h>

using namespace larkpost;

namespace {

// One edit: the title held before, the user's change would make it after, and limitInsertion must
// answer expected.
struct LimitCase {
    const char* what;
    QString before;
    QString after;    // the text the edit would give
    QString expected; // the text that stays
};

// limitInsertion sees only the two texts, so the inserted part is what differs between them, and
// only that part is shortened. With the limit at 24 bytes, the paste between "a" and "b" has 22
// bytes left, room for eleven of its fourteen kanji. A title already over the limit has no room:
// thirteen plus "a" goes back to its 26 bytes.
TEST(TitleByteLimit, CutsOnlyWhatIsInserted)
{
    const QString eleven = QStringLiteral("落札価格落札価格落札価"); // 22 bytes
    const QString thirteen = QStringLiteral("落札価格落札価格落札価格落"); // 26 bytes, set by the program
    const LimitCase cases[] = {
        {"ascii fills the last two bytes", eleven, eleven + QStringLiteral("ab"), eleven + QStringLiteral("ab")},
        {"a double-byte character fits exactly", eleven, eleven + QStringLiteral("格"), eleven + QStringLiteral("格")},
        {"no room for a third byte", eleven + QStringLiteral("格"), eleven + QStringLiteral("格a"), eleven + QStringLiteral("格")},
        {"one byte left is no room for kanji", eleven + QStringLiteral("a"), eleven + QStringLiteral("a格"), eleven + QStringLiteral("a")},
        {"half-width katakana take one byte", eleven, eleven + QStringLiteral("ｷｬ"), eleven + QStringLiteral("ｷｬ")},
        {"a paste is cut to fit", QStringLiteral("ab"), QStringLiteral("a落札価格落札価格落札価格落札b"),
         QStringLiteral("a落札価格落札価格落札価b")},
        {"removing from a long title is allowed", thirteen, thirteen.left(12), thirteen.left(12)},
        {"inserting into a long title keeps nothing", thirteen, thirteen + QStringLiteral("a"), thirteen},
        {"replacing a selection by a longer text", QStringLiteral("落札価格落札価格落札価格"),
         QStringLiteral("落札価格落札価格落札ああああ"), QStringLiteral("落札価格落札価格落札ああ")},
    };
    for (const LimitCase& c : cases)
        EXPECT_EQ(limitInsertion(c.before, c.after, TitleByteLimit), c.expected) << c.what;
}

TEST(TitleByteLimit, ReportsWhereTheKeptInsertionEnds)
{
    // Starts at a value that no position can have, so an end that is not written fails the check.
    qsizetype end = -1;
    limitInsertion(QStringLiteral("ab"), QStringLiteral("a落札価格落札価格落札価格落札b"), TitleByteLimit, &end);
    EXPECT_EQ(end, 12); // "a" and eleven kept characters
}

// A line break ends a line rather than separating two, so "a" and "a\n" both give one line, and it
// takes "a\n\n" to give a second, empty one.
TEST(SavedStringLines, LineBreakAtTheEndStartsNoFurtherLine)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("\n"), {QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text.toStdString();
}

// An empty last string needs a break of its own: {"a", ""} has to become "a\n\n", because "a\n"
// reads back as {"a"}. Likewise {""} has to become "\n", because an empty text reads back as no
// lines.
TEST(SavedStringLines, EveryListSurvivesTheTextBox)
{
    const QStringList lists[] = {
        {},
        {QString()},
        {QStringLiteral("ゆうパック"), QStringLiteral("定形外")},
        {QStringLiteral("a"), QString(), QStringLiteral("a")},
        {QStringLiteral("a"), QString()},
        {QString(), QString()},
    };
    for (const QStringList& lines : lists)
        EXPECT_EQ(linesOf(textOfLines(lines)), lines) << lines.join(QLatin1Char('|')).toStdString();
}

} // namespace
