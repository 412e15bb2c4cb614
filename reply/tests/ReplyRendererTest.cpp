/*
 * Renders whole templates with field values and compares reply, focus and selection, then tests
 * the smaller helpers on their own. The expected texts pin the order of work: bracket spans are
 * computed first, with the fields inside them filled in, and then the fields are replaced in
 * ascending order, each over the whole text. A value may therefore bring in the placeholder of a
 * later field but not of an earlier one, and a "]" from a value comes too late to close a span.
 */
#include "reply/ReplyRenderer.h"

#include "MathsParser/TMathsParser.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace larkpost;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// A key outside 1 to 10 throws from the array's index check, so a wrong row can't quietly test
// nothing. Fields without a key stay empty.
FieldTexts fields(const std::map<int, const char*>& values)
{
    FieldTexts texts;
    for (const auto& [index, text] : values)
        texts[index] = QString::fromUtf8(text);
    return texts;
}

class ReplyRendererTest : public ::testing::Test {
protected:
    ReplyRendererTest() : parser(evaluatorDecimalSeparator(kJapanese)) { configureReplyEvaluator(parser); }

    RenderResult render(const char* templateText, const std::map<int, const char*>& values = {},
                        const QLocale& locale = kJapanese)
    {
        return renderReply(QString::fromUtf8(templateText), fields(values), parser, locale);
    }

    TMathsParser parser;
};

struct RenderCase {
    const char* what;
    const char* templateText;
    std::map<int, const char*> values;
    const char* reply;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.what; }

class RenderTable : public ReplyRendererTest, public ::testing::WithParamInterface<RenderCase> {};

} // namespace

TEST_P(RenderTable, GivesTheReply)
{
    const RenderCase& c = GetParam();
    EXPECT_EQ(render(c.templateText, c.values).reply.toStdString(), std::string(c.reply));
}

// A closing line break is added only if there is text that doesn't already end in one: "様" gains
// it, "a\n" and the empty template don't.
INSTANTIATE_TEST_SUITE_P(Lines, RenderTable, ::testing::Values(
    RenderCase{"empty template", "", {{1, "山田"}}, ""},
    RenderCase{"last line gains a break", "様", {}, "様\n"},
    RenderCase{"no extra empty line", "a\n", {}, "a\n"},
    RenderCase{"empty lines kept", "\n\na\n\nb", {}, "\n\na\n\nb\n"}));

// In "$cw01$2$" field 1 puts in "$cw0", which meets the following "2$" and forms "$cw02$"; the
// pass for field 2 finds it and gives "X". Each pass must therefore search the text as the passes
// before left it. It must not search its own insertions again, or a value holding its own
// placeholder would grow without end.
INSTANTIATE_TEST_SUITE_P(Placeholders, RenderTable, ::testing::Values(
    RenderCase{"only a placeholder", "$cw01$", {{1, "山田太郎"}}, "山田太郎\n"},
    RenderCase{"empty field stays", "$cw01$", {}, "$cw01$\n"},
    RenderCase{"three times", "$cw02$、$cw02$、$cw02$", {{2, "壺"}}, "壺、壺、壺\n"},
    RenderCase{"value is its placeholder", "$cw01$ $cw01$", {{1, "$cw01$"}}, "$cw01$ $cw01$\n"},
    RenderCase{"value holds its placeholder", "$cw01$-$cw01$", {{1, "ab$cw01$"}}, "ab$cw01$-ab$cw01$\n"},
    RenderCase{"later placeholder in a value", "$cw01$", {{1, "$cw02$"}, {2, "佐藤"}}, "佐藤\n"},
    RenderCase{"earlier placeholder in a value", "$cw02$", {{1, "佐藤"}, {2, "$cw01$"}}, "$cw01$\n"},
    RenderCase{"placeholder formed by an inserted text", "$cw01$2$", {{1, "$cw0"}, {2, "X"}}, "X\n"},
    RenderCase{"adjacent", "$cw01$$cw02$", {{1, "A"}, {2, "B"}}, "AB\n"},
    RenderCase{"value longer than the template", "$cw01$ $cw01$",
               {{1, "0123456789012345678901234567890123456789"}},
               "0123456789012345678901234567890123456789 0123456789012345678901234567890123456789\n"},
    RenderCase{"capitals and missing zero", "$CW01$ $cw1$ $Cw01$", {{1, "x"}}, "$CW01$ $cw1$ $Cw01$\n"},
    RenderCase{"all ten", "$cw01$$cw02$$cw03$$cw04$$cw05$$cw06$$cw07$$cw08$$cw09$$cw10$",
               {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"},
                {9, "9"}, {10, "10"}},
               "12345678910\n"},
    RenderCase{"Japanese around placeholders", "ー$cw01$様\nご入金ー$cw05$円", {{1, "鈴木"}, {5, "2,300"}},
               "ー鈴木様\nご入金ー2,300円\n"}));

// Results are cut toward zero, so -3.5 gives -3 and -0.5 gives 0 without a sign. Eighteen digits
// are still grouped, while 10^18, with nineteen, gets an exponent. 2^63-1024 is the largest double
// below 2^63; at 2^63 and at -2^63 the span stays as typed. "[[1+2]*3]" stays whole, so the inner
// span isn't computed by itself.
INSTANTIATE_TEST_SUITE_P(Brackets, RenderTable, ::testing::Values(
    RenderCase{"truncates toward zero", "[7/2] [-7/2] [2.999] [-0.5]", {}, "3 -3 2 0\n"},
    RenderCase{"groups of three", "[1000*1000]", {}, "1,000,000\n"},
    RenderCase{"commas typed in the span", "[1,000+500]", {}, "1,500\n"},
    RenderCase{"reformatted amounts", "[$cw03$+$cw04$]", {{3, "1,500"}, {4, "800"}}, "2,300\n"},
    RenderCase{"empty field in a span", "[$cw03$*2]", {}, "[$cw03$*2]\n"},
    RenderCase{"name in a span", "[$cw01$]", {{1, "山田"}}, "[山田]\n"},
    RenderCase{"nested", "[[1+2]*3]", {}, "[[1+2]*3]\n"},
    RenderCase{"stray closing bracket", "a ] b [1+2]", {}, "a ] b 3\n"},
    RenderCase{"open bracket ends the pass", "[1+2] [3 [4]", {}, "3 [3 [4]\n"},
    RenderCase{"two spans on a line", "[1+1] and [2+2]", {}, "2 and 4\n"},
    RenderCase{"failed span, then on behind it", "[1/0][2*3]", {}, "[1/0]6\n"},
    RenderCase{"eighteen digits", "[10^17]", {}, "100,000,000,000,000,000\n"},
    RenderCase{"exponent form", "[10^18] [-10^18]", {}, "1E18 -1E18\n"},
    RenderCase{"beyond 64 bits", "[2^63] [-2^63] [2^64]", {}, "[2^63] [-2^63] [2^64]\n"},
    RenderCase{"largest that fits", "[2^63-1024]", {}, "9.22337203685477E18\n"},
    RenderCase{"over a line break", "[1+\n2] [3*3]", {}, "[1+\n2] 9\n"},
    RenderCase{"closing bracket from a value", "[$cw01$", {{1, "1+2]"}}, "[1+2]\n"},
    RenderCase{"placeholder consumed by the span", "[$cw03$*2] $cw03$", {{3, "1,500"}}, "3,000 1,500\n"},
    RenderCase{"value brought into a span", "[$cw06$]", {{6, "$cw07$*2"}, {7, "21"}}, "42\n"},
    RenderCase{"long-vowel mark around spans", "ーー[1+2]ー‐[2*2]‐", {}, "ーー3ー‐4‐\n"},
    RenderCase{"Japanese in a span", "[1+二]", {}, "[1+二]\n"}));

TEST_F(ReplyRendererTest, UsesTheLocaleToWriteNumbers)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(render("[1000*1000]", {}, german).reply, QStringLiteral("1.000.000\n"));
}

// A span counts even if it can't be computed. A filled field whose placeholder isn't in the text,
// or a bracket without its end, doesn't.
TEST_F(ReplyRendererTest, FocusGoesToTheResultOnlyAfterASpanOrAReplacement)
{
    EXPECT_FALSE(render("plain text").focusResultView);
    EXPECT_FALSE(render("no placeholder", {{1, "x"}}).focusResultView);
    EXPECT_FALSE(render("[ open only", {}).focusResultView);
    EXPECT_TRUE(render("[failing]").focusResultView);
    EXPECT_TRUE(render("[1+1]").focusResultView);
    EXPECT_TRUE(render("$cw01$", {{1, "x"}}).focusResultView);
}

TEST_F(ReplyRendererTest, SelectionEndsAtTheStartUnlessAnOpenBracketStoppedEverything)
{
    // Start and length count characters of the reply, not of the template. In "ab [100*100] x ["
    // the span becomes "10,000", so the caret stands at 3 + 6 = 9. In "[1+1] ab [zz] x [" the
    // first span shrinks to "2", so "[zz]" starts at 5. The last row has no placeholder for its
    // value "n"; a filled field alone is enough to send the caret to 0.
    const struct {
        const char* templateText;
        std::map<int, const char*> values;
        qsizetype start;
        qsizetype length;
    } cases[] = {
        {"[1+2] [5]", {}, 0, 0},            // the pass ended on finding no "["
        {"ab [100*100] x [", {}, 9, 0},     // caret behind the last number
        {"ab [zz] x [", {}, 3, 4},          // the failed span stays selected
        {"[1+1] ab [zz] x [", {}, 5, 4},    // ... where it stands behind a number
        {"[zz] [1+1] x [", {}, 6, 0},       // a number after a failed span
        {"ab x [", {}, 0, 0},               // nothing was selected yet
        {"ab [100*100] x [", {{1, "n"}}, 0, 0},   // a field's pass puts the caret at 0
    };
    for (const auto& c : cases) {
        const RenderResult result = render(c.templateText, c.values);
        EXPECT_EQ(result.selectionStart, c.start) << c.templateText;
        EXPECT_EQ(result.selectionLength, c.length) << c.templateText;
    }
}

// The fields are replaced one after the other, each over the whole text, with
// the text cut into pieces on the way: placeholders that straddle the cuts, that
// come in with a value or that arise where a value meets the text must all come
// out as with plain field-by-field replacement.
TEST_F(ReplyRendererTest, LargeRepliesComeOutAsWithFieldByFieldReplacement)
{
    // The values interact: field 2 brings in a later field, field 4 an earlier one that has to
    // stay, and field 6 itself together with field 7. Fields 5 and 8 are empty, so their
    // placeholders remain.
    const FieldTexts values = fields({{1, "$cw0"}, {2, "<$cw03$>"}, {3, "三"}, {4, "$cw01$"},
                                      {6, "$cw06$$cw07$"}, {7, "七"}, {9, "$cw1"}, {10, "十"}});
    QString templateText;
    for (int i = 0; templateText.size() < 70'000; ++i) {
        // Runs of 0 to 12 marks shift the placeholders against the cuts. At i = 70 "$cw01$2$"
        // turns into "$cw02$", then "<$cw03$>" and at last "<三>"; at i = 88 "$cw09$0$" turns into
        // "$cw10$" and then "十".
        templateText += QString(i % 13, u'ー');
        templateText += placeholder(i % 10 + 1);
        if (i % 7 == 0)
            templateText += QStringLiteral("2$");   // "$cw0" from field 1 makes "$cw02$"
        if (i % 11 == 0)
            templateText += QStringLiteral("0$");   // "$cw1" from field 9 makes "$cw10$"
    }
    templateText += u'\n';

    // One full replacement per field, in ascending order because the order decides the result. The
    // template already ends in a line break, so the renderer adds none that would be missing here.
    QString expected = templateText;
    for (int index = 1; index <= FieldCount; ++index) {
        const QString& value = values[index];
        if (!value.isEmpty() && value != placeholder(index))
            expected.replace(placeholder(index), value);
    }
    const QString reply = renderReply(templateText, values, parser, kJapanese).reply;
    EXPECT_EQ(reply.size(), expected.size());
    // EXPECT_TRUE keeps a failure from printing two texts of this length.
    EXPECT_TRUE(reply == expected);
}

// The result 0 stands for no field; a position before the text gives it too.
TEST(PlaceholderFieldAt, NamesTheFieldWhosePlaceholderStartsThere)
{
    const struct {
        const char* text;
        qsizetype at;
        int field;
    } cases[] = {
        {"$cw01$", 0, 1}, {"x$cw10$", 1, 10}, {"$cw10$", 1, 0}, {"$cw00$", 0, 0}, {"$cw11$", 0, 0},
        {"$cw1a$", 0, 0}, {"$cW01$", 0, 0},   {"$cw01", 0, 0},  {"$cw01$", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeholderFieldAt(QString::fromUtf8(c.text), c.at), c.field) << c.text << " at " << c.at;
}

// The sheet's arrays count fields from 1; field 0 or 11 is refused in every
// build rather than read from beside the array.
TEST(SheetArray, TakesFieldsOneToTenOnly)
{
    FieldTexts texts;
    texts[1] = QStringLiteral("first");
    texts[10] = QStringLiteral("last");
    EXPECT_EQ(*texts.begin(), u"first");
    EXPECT_EQ(*(texts.end() - 1), u"last");
    for (const int index : {0, -1, 11})
        EXPECT_THROW(texts[index], std::out_of_range) << index;
}

TEST(ReplacePlaceholder, ReplacesLeftToRightWithoutRescanning)
{
    // Starts as true so that the first call has to write false; a function that only ever set the
    // flag would fail here.
    bool replaced = true;
    EXPECT_EQ(ReplacePlaceholder("none here", "$cw01$", "x", &replaced), QStringLiteral("none here"));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReplacePlaceholder("$cw01$$cw01$", "$cw01$", "$cw0", &replaced), QStringLiteral("$cw0$cw0"));
    EXPECT_TRUE(replaced);
    // "$cw01$cw01$" holds one placeholder: the second starts inside the first.
    EXPECT_EQ(ReplacePlaceholder("$cw01$cw01$", "$cw01$", "-"), QStringLiteral("-cw01$"));
}

// The search keys on a character inside the placeholder; matches must still be
// the leftmost ones, including where a placeholder repeats its own characters.
TEST(ReplacePlaceholder, FindsTheLeftmostMatchWhateverCharacterTheSearchKeysOn)
{
    struct Case {
        const char* text;
        const char* placeholder;
        const char* expected;
    };
    // In "ababa" the match at 0 uses up the middle "a", so the one starting at 2 is lost.
    // "$cw1$cw10$" agrees with the placeholder for four characters; the search must then find the
    // match that starts at the fifth and not skip past it.
    const Case cases[] = {
        {"ababa", "aba", "Xba"},
        {"aaa", "aa", "Xa"},
        {"$cw10$", "$cw10$", "X"},
        {"0$cw10$$cw10$0", "$cw10$", "0XX0"},
        {"$cw1$cw10$", "$cw10$", "$cw1X"},
        {"x$cw10", "$cw10$", "x$cw10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacePlaceholder(QString::fromUtf8(c.text), QString::fromUtf8(c.placeholder), "X"),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.placeholder;
    }
}
