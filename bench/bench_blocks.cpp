// What conditional blocks cost the reply engine: a 20 MB template with a block
// every 50 lines, read from a file and rendered in pieces as larkpost-render
// does, against the same template whose tokens are plain text (each "$" of a
// token written "#"), the anchor: the same bytes, the same lines.
#include "bench/Benchmarks.h"
#include "bench/Measures.h"

#include "MathsParser/TMathsParser.h"
#include "platform/TextFile.h"
#include "reply/ReplyRenderer.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr qsizetype kUtf8Bytes = 20 * 1024 * 1024;

// Fifty lines: a block of five (the fee is not 0, so its "$else$" branch is
// kept) and 45 ordinary lines, the last with a span.
QString fiftyLines(QChar tokenSign)
{
    const QString line = QStringLiteral("ご落札ありがとうございます。$cw01$ 様、商品「$cw02$」の代金は $cw03$ 円です。\n");
    QString text = QStringLiteral("$if cw04=0$\n送料無料です。\n$else$\n送料は $cw04$ 円です。\n$endif$\n");
    text.replace(u'$', tokenSign);
    text.replace(QStringLiteral("%1cw04%1").arg(tokenSign), QStringLiteral("$cw04$"));
    text += line.repeated(44);
    text += QStringLiteral("お振込み合計は [$cw03$+$cw04$] 円（$cw05$ 円）です。\n");
    return text;
}

bool writeTemplate(const QString& path, QChar tokenSign)
{
    const QByteArray unit = fiftyLines(tokenSign).toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qsizetype written = 0; written < kUtf8Bytes; written += unit.size())
        file.write(unit);
    return true;
}

// One rendering of the file, in CPU milliseconds.
double renderFile(const QString& path)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const larkpost::FieldTexts values = sampleFields();
    TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
    larkpost::configureReplyEvaluator(parser);
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return 0;
    qsizetype characters = 0;
    const double start = threadCpuMilliseconds();
    larkpost::renderReplyFrom(
        [&](const larkpost::TemplateFeed& feed) { (void)larkpost::readTextPieces(input, feed); }, values, parser,
        locale, [&characters](QStringView piece) { characters += piece.size(); });
    const double milliseconds = threadCpuMilliseconds() - start;
    if (characters == 0)
        std::puts("blocks: empty reply");
    return milliseconds;
}

} // namespace

void runBlocksBench()
{
    QTemporaryDir dir;
    const QString withBlocks = dir.filePath(QStringLiteral("blocks.txt"));
    const QString without = dir.filePath(QStringLiteral("plain.txt"));
    if (!writeTemplate(withBlocks, u'$') || !writeTemplate(without, u'#')) {
        std::puts("blocks: cannot write the templates");
        return;
    }
    // Turn about, after one of each to warm up; the best of five each.
    double bestBlocks = std::numeric_limits<double>::max();
    double bestPlain = std::numeric_limits<double>::max();
    for (int round = 0; round < 6; ++round) {
        const double plain = renderFile(without);
        const double blocks = renderFile(withBlocks);
        if (round > 0) {
            bestPlain = std::min(bestPlain, plain);
            bestBlocks = std::min(bestBlocks, blocks);
        }
    }
    std::printf("blocks: 20MB, a block every 50 lines %.1f ms, the same with its tokens as text %.1f ms (CPU), "
                "ratio %.2f (target <= 1.15)\n",
                bestBlocks, bestPlain, bestBlocks / bestPlain);
}
