// The reply engine and the evaluator with inputs far beyond what a user types:
// field texts of 1 MB and expressions of 100 KB. Each gets an answer (a value,
// a failure of the evaluator's own kinds, an unchanged text) and never a crash.

#include "MathsParser/TMathsParser.h"
#include "reply/Amount.h"
#include "reply/AmountFields.h"
#include "reply/ReplyRenderer.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace larkpost {
namespace {

const QLocale Japanese(QLocale::Japanese, QLocale::Japan);

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(EngineInput, ExpressionsOfAHundredKilobytesCompileOrFailInTheirOwnWay)
{
    constexpr std::size_t Size = 100 * 1024;
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a long sum", repeated("1+", Size / 2) + "1"},
        {"deep brackets", repeated("(", Size / 2) + "1" + repeated(")", Size / 2)},
        {"deep functions", repeated("sin(", Size / 4) + "1" + repeated(")", Size / 4)},
        {"unbalanced", repeated("(", Size)},
        {"blanks around a number", repeated(" ", Size) + "7" + repeated(" ", Size)},
        {"one huge number", repeated("9", Size)},
        {"one long fraction", "0." + repeated("3", Size)},
        {"dots", repeated(".", Size)},
        {"operators", repeated("+-*/^", Size / 5)},
        {"placeholders", repeated("$cw01$", Size / 6)},
        {"variables", repeated("x*", Size / 2) + "x"},
        {"function names", repeated("arcsin", Size / 6)},
    };
    TMathsParser parser('.');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parser.SetExpression(c.text);
        } catch (const mathsparser::Exception&) {
            continue;   // refused, as the bracket pass expects
        }
        try {
            EXPECT_TRUE(std::isfinite(parser.Value()));
        } catch (const mathsparser::EMathError&) {
        }
    }
}

TEST(EngineInput, ValuesThatCompileFromHugeTextsAreRight)
{
    TMathsParser parser('.');
    parser.SetExpression(repeated("(", 50'000) + "6*7" + repeated(")", 50'000));
    EXPECT_EQ(parser.Value(), 42.0);
    parser.SetExpression(repeated(" ", 100'000) + "7");
    EXPECT_EQ(parser.Value(), 7.0);
}

TEST(EngineInput, FieldTextsOfOneMegabyteRenderAndStayOutOfTheArithmetic)
{
    constexpr qsizetype Size = 1024 * 1024;
    FieldTexts values;
    values[1] = QString(Size, u'落');
    values[2] = QString(Size, u'[');
    values[3] = QString(Size, u'1');                           // a price far beyond the range
    values[4] = QString(Size / 2, u'1') + u'+' + QString(Size / 2, u'2');
    values[5] = QString(Size, u'$');
    values[6] = QString(Size, u',');

    TMathsParser parser('.');
    configureReplyEvaluator(parser);
    const QString templateText = QStringLiteral("$cw01$|$cw02$|[$cw03$]|[$cw04$]|$cw05$|[1$cw06$2]|[2+3]");
    const RenderResult result = renderReply(templateText, values, parser, Japanese);

    // Brackets that come in with a field are never computed; spans whose
    // value is out of range stay; the comma-only field vanishes from its span.
    const QString expected = values[1] + u'|' + values[2] + u'|' + u'[' + values[3] + u']' + u'|' + u'['
        + values[4] + u']' + u'|' + values[5] + u'|' + QStringLiteral("12") + u'|' + u'5' + u'\n';
    EXPECT_TRUE(result.reply == expected);   // not EXPECT_EQ: a failure would print megabytes
    EXPECT_EQ(result.reply.size(), expected.size());
}

TEST(EngineInput, AmountsOfOneMegabyteAreNotAmounts)
{
    constexpr qsizetype Size = 1024 * 1024;
    QString grouped;
    for (qsizetype i = 0; grouped.size() < Size; ++i)
        grouped += i == 0 ? QStringLiteral("1") : QStringLiteral(",000");
    struct Case {
        QString text;
        bool isAmount;
    };
    const Case cases[] = {
        {QString(Size, u'9'), false},           // far beyond the currency range
        {grouped, false},
        {QString(Size, u'-'), false},
        {QString(Size, u' ') + u'5', true},      // blanks around an amount are dropped
        {QStringLiteral("0.") + QString(Size, u'9'), true},     // the fraction is rounded to four places
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToCurrency(c.text, Japanese).has_value(), c.isAmount) << c.text.size();
    EXPECT_EQ(reformatAmount(cases[3].text, Japanese), QStringLiteral("5"));
    EXPECT_EQ(reformatAmount(cases[4].text, Japanese), QStringLiteral("1"));

    FieldTexts fields;
    fields[3] = cases[0].text;
    fields[4] = grouped;
    const std::vector<FieldChange> changes =
        changesOnLeave(4, fields, defaultTitles(), defaultCommaFlags(), Japanese);
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace larkpost
