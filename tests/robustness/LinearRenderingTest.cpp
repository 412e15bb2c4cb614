// Rendering inputs on which an algorithm that rescans or copies the whole reply
// for every span or every replacement would run for minutes: 100,000 spans,
// 100,000 "[" without "]", field texts holding 100,000 placeholders. The test's
// timeout catches such a regression; the checks here are about the results.

#include "MathsParser/TMathsParser.h"
#include "reply/ReplyRenderer.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>

namespace larkpost {
namespace {

constexpr int Many = 100'000;

QString repeated(QStringView piece, int times)
{
    return piece.toString().repeated(times);
}

class LinearRendering : public ::testing::Test {
protected:
    LinearRendering() { configureReplyEvaluator(parser); }

    QString render(const QString& templateText) { return renderReply(templateText, values, parser, locale).reply; }

    // Compares without printing megabytes on a failure.
    static void expectReply(const QString& reply, const QString& expected)
    {
        EXPECT_EQ(reply.size(), expected.size());
        EXPECT_TRUE(reply == expected) << "first difference at "
            << std::mismatch(reply.begin(), reply.end(), expected.begin(), expected.end()).first - reply.begin();
    }

    TMathsParser parser{'.'};
    QLocale locale{QLocale::Japanese, QLocale::Japan};
    FieldTexts values;
};

TEST_F(LinearRendering, SpansThatComputeOrFail)
{
    struct Case {
        const char* what;
        QString templateText;
        QString reply;
    };
    const Case cases[] = {
        {"spans that compute", repeated(u"[1+1] ", Many), repeated(u"2 ", Many) + u'\n'},
        {"spans that fail", repeated(u"[y] ", Many), repeated(u"[y] ", Many) + u'\n'},
        {"empty spans", repeated(u"][", Many), repeated(u"][", Many) + u'\n'},
        {"divisions by zero", repeated(u"[1/0]", Many), repeated(u"[1/0]", Many) + u'\n'},
        {"large results", repeated(u"[10^18]", Many), repeated(u"1E18", Many) + u'\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectReply(render(c.templateText), c.reply);
    }
}

TEST_F(LinearRendering, OpenBracketsWithoutAClose)
{
    const QString opens = repeated(u"[", Many);
    struct Case {
        const char* what;
        QString templateText;
        QString reply;
    };
    const Case cases[] = {
        {"only opens", opens, opens + u'\n'},
        {"opens before text", opens + QStringLiteral("[1+1] x"), opens + QStringLiteral("[1+1] x\n")},
        // The first "[" takes the one "]": an unbalanced span of 100,000
        // brackets that stays, and nothing after it to look at.
        {"opens before one close", opens + QStringLiteral("1]"), opens + QStringLiteral("1]\n")},
        {"a computed span before the opens", QStringLiteral("[2*3]") + opens, QStringLiteral("6") + opens + u'\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectReply(render(c.templateText), c.reply);
    }
}

TEST_F(LinearRendering, FieldTextsHoldingManyPlaceholders)
{
    // Field 1 holds 100,000 placeholders of field 2, which the placeholder
    // pass then replaces in field 2's turn.
    values[1] = repeated(u"$cw02$", Many);
    values[2] = QStringLiteral("ab");
    expectReply(render(QStringLiteral("$cw01$")), repeated(u"ab", Many) + u'\n');

    // A field that holds its own placeholder 100,000 times is inserted once per
    // occurrence in the template.
    values[1] = repeated(u"$cw01$", Many);
    values[2].clear();
    expectReply(render(repeated(u"$cw01$|", 10)), repeated(QString(values[1] + u'|'), 10) + u'\n');
}

TEST_F(LinearRendering, ManySpansWithPlaceholdersThatFail)
{
    values[1] = QStringLiteral("abc");
    expectReply(render(repeated(u"[$cw01$]", Many)), repeated(u"[abc]", Many) + u'\n');

    // Each span gets the field's text, many placeholders long, put in.
    values[1] = repeated(u"$cw02$", 1000);
    values[2] = QStringLiteral("1");
    expectReply(render(repeated(u"[$cw01$]", 1000)), repeated(QString(u'[' + repeated(u"1", 1000) + u']'), 1000) + u'\n');
}

TEST_F(LinearRendering, ManyPlaceholdersOfEveryField)
{
    QString line;
    for (int index = 1; index <= FieldCount; ++index) {
        line += placeholder(index);
        values[index] = QString::number(index % 10);
    }
    expectReply(render(repeated(line, Many / FieldCount)), repeated(u"1234567890", Many / FieldCount) + u'\n');
}

} // namespace
} // namespace larkpost
