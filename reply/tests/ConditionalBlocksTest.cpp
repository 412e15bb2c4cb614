// Conditional blocks: the rules through the renderer, the numbers they read,
// the tokens that pair, and blocks that hold more than is kept in memory.
#include "reply/BlockTokens.h"
#include "reply/ConditionalBlocks.h"
#include "reply/ReplyRenderer.h"
#include "tests/support/BlocksByPattern.h"
#include "tests/support/ConditionalBlockCases.h"

#include "MathsParser/TMathsParser.h"

#include <gtest/gtest.h>

#include <random>

using namespace larkpost;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// Fields that the shared case table does not name stay empty.
FieldTexts caseValues()
{
    FieldTexts values;
    for (const auto& [index, text] : conditional_cases::fieldValues())
        values[index] = text;
    return values;
}

// Each call makes its own evaluator, so nothing carries over from an earlier template. The
// evaluator has to read the decimal separator of the same locale that writes the numbers.
RenderResult render(const QString& templateText, const FieldTexts& values, const ReplyDates& dates = {})
{
    TMathsParser parser(evaluatorDecimalSeparator(kJapanese));
    configureReplyEvaluator(parser);
    return renderReply(templateText, values, parser, kJapanese, dates);
}

TEST(ConditionalBlocks, RulesTable)
{
    const FieldTexts values = caseValues();
    for (const conditional_cases::Case& c : conditional_cases::cases())
        EXPECT_EQ(render(QString::fromUtf8(c.templateText), values).reply, QString::fromUtf8(c.reply)) << c.name;
}

// Compares the settler, fed in pieces, with a separate pattern-based model that sees the whole
// text. The settler is called directly, so no later rendering pass can hide a difference.
TEST(ConditionalBlocks, RandomTemplatesSettleAsThePlainModelDoes)
{
    // Besides whole tokens there are fragments that can join into one, such as "$" followed by "if
    // cw01$", and variants in case or number of digits. The line breaks and blanks, the full-width
    // space included, vary what stands around a token on its line.
    const QString pieces[] = {
        QStringLiteral("$if cw01$"),  QStringLiteral("$if cw07$"),     QStringLiteral("$if !cw08$"),
        QStringLiteral("$elif cw03>=1500$"), QStringLiteral("$elif cw06=ゆうパック$"), QStringLiteral("$else$"),
        QStringLiteral("$endif$"),    QStringLiteral("$if cw03 < ￥1,600円 $"), QStringLiteral("$if cw04=$"),
        QStringLiteral("\n"),         QStringLiteral("\r\n"),          QStringLiteral("\r"),
        QStringLiteral(" "),          QStringLiteral("　"),            QStringLiteral("\t"),
        QStringLiteral("$cw01$"),     QStringLiteral("$"),             QStringLiteral("if cw01$"),
        QStringLiteral("$date"),      QStringLiteral("$cw"),           QStringLiteral("文"),
        QStringLiteral("$IF cw01$"),  QStringLiteral("$if cw1$"),      QStringLiteral("(cw01)"),
        QStringLiteral(")"),
    };
    // The fixed seed gives the same templates and cuts on every run, so a failure can be repeated.
    std::mt19937 random(22);
    const FieldTexts values = caseValues();
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        QString settled;
        BlockSettler settler(values, [&settled](QStringView piece) { settled += piece; });
        for (qsizetype at = 0; at < text.size();) {
            // Pieces are 0 to 11 characters long, so tokens get cut in the middle and empty pieces
            // occur too.
            const qsizetype size = std::min<qsizetype>(random() % 12, text.size() - at);
            settler.feed(QStringView(text).sliced(at, size));
            at += size;
        }
        // A token or block still open at the end can only be settled once no more text can come,
        // so the comparison has to wait for this call.
        settler.finish();
        ASSERT_EQ(settled, reference::blocksByPattern(text, values)) << text.toStdString();
    }
}

TEST(ConditionalBlocks, NestSixteenDeepAndBeyond)
{
    const FieldTexts values = caseValues();
    for (const int depth : {16, 40, kMaxBlockDepth}) {
        for (const int falseAt : {0, 1, 9, depth}) {
            const auto [templateText, reply] = conditional_cases::nestedBlocks(depth, falseAt);
            EXPECT_EQ(render(templateText, values).reply, reply) << depth << " " << falseAt;
        }
    }
    // A block deeper than the deepest nesting stays as written, and the blocks
    // around it still pair.
    const QString tooDeep = conditional_cases::nestedBlocks(kMaxBlockDepth, 0).first;
    // The condition on cw07 is false, so this block would vanish if it were paired; finding it
    // unchanged in the reply shows that it was not.
    const QString inner = QStringLiteral("$if cw07$x$endif$\n");
    // The first "$endif$" closes the innermost block, so inserting in front of it puts the new
    // block one level past the limit.
    const qsizetype middle = tooDeep.indexOf(u"$endif$");
    QString templateText = tooDeep;
    templateText.insert(middle, inner);
    const QString reply = render(templateText, values).reply;
    EXPECT_TRUE(reply.contains(inner)) << reply.toStdString();
    EXPECT_FALSE(reply.contains(u"$if cw01$"));
}

TEST(ConditionalBlocks, SpanInABranchNotTakenIsNeverComputed)
{
    // A failing span would be selected; in a branch not taken it is not even looked at.
    const RenderResult result = render(QStringLiteral("$if cw07$[x]$endif$abc"), caseValues());
    // The line break comes from rendering; the template has none.
    EXPECT_EQ(result.reply, QStringLiteral("abc\n"));
    EXPECT_FALSE(result.focusResultView);
    EXPECT_EQ(result.selectionLength, 0);
}

TEST(ConditionalBlocks, DatesClosingSignOpensNoToken)
{
    const ReplyDates dates{QDate(2026, 12, 16), {}, {}};
    // The "$" that ends a date is used up by it, so the "if cw01$" behind it is plain text and
    // does not become the token "$if cw01$".
    EXPECT_EQ(render(QStringLiteral("$date$if cw01$X$bdate+1$if cw07$Y"), caseValues(), dates).reply,
              QStringLiteral("12月16日(水)if cw01$X12月17日(木)if cw07$Y\n"));
    // A named date too, whether or not its name has a day.
    EXPECT_EQ(render(QStringLiteral("$date(落札日)$if cw01$X"), caseValues(), dates).reply,
              QStringLiteral("$date(落札日)$if cw01$X\n"));
}

// Fed one character at a time, the settler has to give back every near miss and line break
// unchanged. It is called directly because the later passes would compute [1+2] and replace
// $cw01$.
TEST(ConditionalBlocks, TemplateWithoutTokensIsUntouched)
{
    const QString text = QStringLiteral("$ $i $if $else $cw0 $endif\n$if cw01 [1+2] $elif$ $$cw01$$\r\n  \t");
    QString out;
    BlockSettler settler(caseValues(), [&out](QStringView piece) { out += piece; });
    for (qsizetype at = 0; at < text.size(); ++at)
        settler.feed(QStringView(text).sliced(at, 1));
    settler.finish();
    EXPECT_EQ(out, text);
}

// Group commas must part off three digits, so "1,50" and "15,00" are refused. The yen sign may
// stand on either side of the minus and one 円 may follow, but a plus sign and full-width digits
// are refused.
TEST(ConditionalBlocks, NumbersTheComparisonsRead)
{
    const struct {
        const char* text;
        const char* same;   // null: not a number
    } table[] = {
        {"1,500", "1500"},     {"￥1,500", "1500"},  {"¥1500円", "1500"}, {"1500.0", "1500"},
        {"-1,500", "-1500"},   {"-￥5", "-5"},       {"￥-5", "-5"},      {"-0", "0"},
        {"0.50", ".5"},        {"007", "7"},
        {"1,50", nullptr},     {"15,00", nullptr},   {"1500.", nullptr},  {",500", nullptr},
        {"1 500", nullptr},    {"１５００", nullptr}, {"", nullptr},      {"円", nullptr},
        {"1,500円円", nullptr}, {"+5", nullptr},
    };
    for (const auto& row : table) {
        const std::optional<BlockNumber> number = readBlockNumber(QString::fromUtf8(row.text));
        ASSERT_EQ(number.has_value(), row.same != nullptr) << row.text;
        if (!row.same)
            continue;
        QString same = QString::fromUtf8(row.same);
        if (same.startsWith(u'.'))
            same.prepend(u'0');
        // Both sides are compared as numbers, since "1500.0" and "1500" differ as text.
        const std::optional<BlockNumber> expected = readBlockNumber(same);
        ASSERT_TRUE(expected) << row.same;
        EXPECT_EQ(compareBlockNumbers(*number, *expected), 0) << row.text;
    }
    const auto less = [](const char* a, const char* b) {
        return compareBlockNumbers(*readBlockNumber(QString::fromUtf8(a)), *readBlockNumber(QString::fromUtf8(b))) < 0;
    };
    EXPECT_TRUE(less("-2", "-1.5"));
    EXPECT_TRUE(less("-0.1", "0"));
    EXPECT_TRUE(less("999.99", "1,000"));
    EXPECT_TRUE(less("0.05", "0.5"));
    // Both numbers are beyond the range of a 64-bit integer.
    EXPECT_TRUE(less("99999999999999999999", "100000000000000000000"));
    EXPECT_FALSE(less("1,000", "999.99"));
}

TEST(ConditionalBlocks, PairedTokensAreTheOnesRenderingSettles)
{
    // The first $endif$ closes nothing. The $if cw02$ is never closed, so the $else$ and $elif
    // cw01$ behind it do not count either, and the "$" before "if cw03$" belongs to $cw01$.
    const QString text = QStringLiteral("$endif$ $if cw01$\nA$else$B\n$endif$ $if cw02$ $cw01$if cw03$ $else$ $elif cw01$");
    const std::vector<BlockTokenRange> paired = pairedBlockTokens(text);
    // Each range is a start and a length: $if cw01$ at 8 with 9 characters, $else$ at 19 with 6,
    // $endif$ at 27 with 7.
    const std::vector<BlockTokenRange> expected = {{8, 9}, {19, 6}, {27, 7}};
    EXPECT_EQ(paired, expected);
}

// The 18-character line repeated 200,000 times makes 3.6 million characters. The settler works on
// blocks alone, so $cw01$ and [1+2] must come out as they went in.
TEST(ConditionalBlocks, BlocksLongerThanMemoryHoldsComeOutWhole)
{
    // Megabytes inside blocks, one closed and one never closed, fed in pieces.
    const QString inside = QStringLiteral("x 落札 $cw01$ [1+2]\n").repeated(200'000);
    FieldTexts values = caseValues();
    for (const QString& text :
         {QStringLiteral("$if cw01$\n") + inside + QStringLiteral("$else$\nno\n$endif$\nend\n"),
          QStringLiteral("$if cw07$\nno\n$else$\n$if cw01$\n") + inside + QStringLiteral("$endif$\n$endif$\nend\n"),
          QStringLiteral("$if cw01$\n") + inside + QStringLiteral("$else$\nB\n")}) {
        QString settled;
        BlockSettler settler(values, [&settled](QStringView piece) { settled += piece; });
        // 70,000 is no multiple of 18, so the cuts fall at different places in the repeated line.
        for (qsizetype at = 0; at < text.size(); at += 70'000)
            settler.feed(QStringView(text).sliced(at, std::min<qsizetype>(70'000, text.size() - at)));
        settler.finish();
        // Only the third text ends in "B" and a line break: its block is never closed, so it stays
        // as written, tokens included. In the other two the tokens vanish together with the line
        // breaks behind them.
        const QString expected = text.endsWith(u"B\n") ? text : inside + QStringLiteral("end\n");
        // Comparing inside EXPECT_TRUE keeps a failure message to two sizes instead of millions of
        // characters.
        EXPECT_TRUE(settled == expected) << settled.size() << " " << expected.size();
    }
}

} // namespace

// What the condition dialog writes reads back as the same condition, for
// every test.
TEST(ConditionalBlocks, AWrittenConditionReadsBackAsItself)
{
    using larkpost::BlockCondition;
    // The last entry compares with an empty value, which must come back as Equal and not as Blank.
    // Values come back character for character, so "￥1,500" keeps its sign and comma.
    const BlockCondition conditions[] = {
        {7, BlockCondition::NotBlank, {}},           {8, BlockCondition::Blank, {}},
        {4, BlockCondition::Equal, QStringLiteral("0")}, {6, BlockCondition::NotEqual, QStringLiteral("ゆうパック")},
        {3, BlockCondition::Less, QStringLiteral("1,500")}, {3, BlockCondition::LessOrEqual, QStringLiteral("￥1,500")},
        {10, BlockCondition::Greater, QStringLiteral("-2")}, {5, BlockCondition::GreaterOrEqual, QStringLiteral("1500円")},
        {7, BlockCondition::Equal, {}},
    };
    for (const BlockCondition& written : conditions) {
        const QString token = QStringLiteral("$if ") + larkpost::blockConditionText(written) + u'$';
        const larkpost::BlockTokenMatch read = larkpost::matchBlockToken(token);
        ASSERT_EQ(read.kind, larkpost::BlockTokenMatch::Found) << token.toStdString();
        // The match has to cover the whole token, from the opening "$" to the closing one.
        EXPECT_EQ(read.length, token.size()) << token.toStdString();
        EXPECT_EQ(read.token.condition.field, written.field) << token.toStdString();
        EXPECT_EQ(read.token.condition.test, written.test) << token.toStdString();
        EXPECT_EQ(read.token.condition.value, written.value) << token.toStdString();
    }
}
