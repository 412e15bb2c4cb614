// A template that arrives in pieces, cut anywhere, renders to the same reply
// and the same selection as the whole template at once.
#include "reply/HeldText.h"
#include "reply/ReplyRenderer.h"

#include "MathsParser/TMathsParser.h"

#include <gtest/gtest.h>

#include <random>

using namespace larkpost;

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// Halves such as "$cw" and "03$" or "$el" and "se$" form something only when the draw puts them
// side by side; otherwise they are text that merely begins or ends like a placeholder or a
// condition.
const QString kPieces[] = {
    QStringLiteral("[$cw03$+$cw04$]"), QStringLiteral("[$cw01$]"), QStringLiteral("[1,500*2]"),
    QStringLiteral("["),               QStringLiteral("]"),        QStringLiteral("$cw02$"),
    QStringLiteral("$cw"),             QStringLiteral("03$"),      QStringLiteral("落札 "),
    QStringLiteral("\n"),              QStringLiteral("(1+"),      QStringLiteral("2)"),
    // Conditional blocks, whole and cut, on lines of their own and not
    QStringLiteral("$if cw01$"),       QStringLiteral("$if cw03>1000$\n"), QStringLiteral("$elif cw07$"),
    QStringLiteral("$else$"),          QStringLiteral("$endif$\n"),       QStringLiteral("$if !cw07$\r\n"),
    QStringLiteral(" "),               QStringLiteral("$if c"),           QStringLiteral("w02=$"),
    QStringLiteral("$el"),             QStringLiteral("se$"),             QStringLiteral("$endif$"),
};

struct Rendered {
    QString reply;
    RenderEffects effects;
};

// Feeds the text in random pieces of 0 to 8 characters to a parser of its own, so nothing an
// earlier render left in a parser can affect the comparison. An empty piece leaves `at` where it
// is and must not change the reply; the loop goes on until the other sizes have used up the text.
Rendered renderInPieces(const QString& text, const FieldTexts& values, std::mt19937& random)
{
    TMathsParser parser(evaluatorDecimalSeparator(kJapanese));
    configureReplyEvaluator(parser);
    Rendered rendered;
    rendered.effects = renderReplyFrom(
        [&](const TemplateFeed& feed) {
            for (qsizetype at = 0; at < text.size();) {
                const qsizetype size = std::min<qsizetype>(random() % 9, text.size() - at);   // empty pieces too
                feed(QStringView(text).sliced(at, size));
                at += size;
            }
        },
        values, parser, kJapanese, [&](QStringView piece) { rendered.reply += piece; });
    return rendered;
}

TEST(StreamedRendering, PiecesCutAnywhereRenderAsTheWhole)
{
    std::mt19937 random(1216);
    FieldTexts values;
    values[1] = QStringLiteral("山田");
    values[2] = QStringLiteral("$cw01$ 壺");
    values[3] = QStringLiteral("1,500");
    values[4] = QStringLiteral("800");
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            text += kPieces[random() % std::size(kPieces)];
        // Emptying field 3 also covers conditions on an empty field. The other branch has to put
        // the amount back, because `values` outlives the round.
        if (round % 5 == 0)
            values[3].clear();   // spans with an empty field fail
        else
            values[3] = QStringLiteral("1,500");

        TMathsParser parser(evaluatorDecimalSeparator(kJapanese));
        configureReplyEvaluator(parser);
        const RenderResult whole = renderReply(text, values, parser, kJapanese);
        // The cuts come from the same generator as the texts, so they belong to one fixed
        // sequence, and a failing round repeats only when the test runs from its start.
        const Rendered pieces = renderInPieces(text, values, random);
        ASSERT_EQ(pieces.reply, whole.reply) << text.toStdString();
        ASSERT_EQ(pieces.effects.focusResultView, whole.focusResultView) << text.toStdString();
        ASSERT_EQ(pieces.effects.selectionStart, whole.selectionStart) << text.toStdString();
        ASSERT_EQ(pieces.effects.selectionLength, whole.selectionLength) << text.toStdString();
    }
}

TEST(StreamedRendering, ALongTextBehindAnOpenBracketComesOutWhole)
{
    // Six megabytes behind the "[": more than is held in memory.
    const QString behind = QStringLiteral("x 落札 ").repeated(600'000);
    // The long span is never closed, closed but not computable, or closed with a good span behind
    // it. The first two must come out unchanged, and the third must still compute 3 after the
    // failed span.
    for (const QString& end : {QString(), QStringLiteral("]"), QStringLiteral("] [1+2]")}) {
        const QString text = QStringLiteral("a [") + behind + end;
        std::mt19937 random(7);
        TMathsParser parser(evaluatorDecimalSeparator(kJapanese));
        configureReplyEvaluator(parser);
        QString reply;
        renderReplyFrom(
            [&](const TemplateFeed& feed) {
                for (qsizetype at = 0; at < text.size(); at += 65536)
                    feed(QStringView(text).sliced(at, std::min<qsizetype>(65536, text.size() - at)));
            },
            FieldTexts{}, parser, kJapanese, [&](QStringView piece) { reply += piece; });
        // chopped(5) takes off "[1+2]", which is five characters long.
        const QString expected = end.endsWith(u"[1+2]") ? text.chopped(5) + QStringLiteral("3\n") : text + u'\n';
        EXPECT_TRUE(reply == expected) << end.toStdString();
    }
}

TEST(HeldText, GivesBackWhatItWasGivenFromMemoryOrFromItsFile)
{
    // The first piece has five characters and already exceeds a limit of 4, while all fifty
    // together, 290 characters, stay below 1000. One run therefore passes its limit and the other
    // doesn't.
    for (const qsizetype limit : {qsizetype(4), qsizetype(1000)}) {
        HeldText held(limit);
        QString given;
        for (int i = 0; i < 50; ++i) {
            const QString piece = QStringLiteral("[落札%1 ").arg(i);
            held.append(piece);
            given += piece;
        }
        EXPECT_EQ(held.take(), given);
        EXPECT_TRUE(held.isEmpty());
        // The same object is used again after take(), now with everything in one piece. The text
        // is put together in the callback, so it may arrive in several parts.
        held.append(given);
        QString drained;
        held.drainTo([&drained](QStringView piece) { drained += piece; });
        EXPECT_EQ(drained, given);
        EXPECT_TRUE(held.isEmpty());
    }
}

} // namespace
