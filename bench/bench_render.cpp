// The reply engine's throughput on a generated template: three placeholders a
// line and a bracket span every 50 lines, rendered at 2 MB and at 20 MB so that
// the growth shows whether the work stays linear.
#include "Benchmarks.h"

#include "ReplyRenderer.h"
#include "TMathsParser.h"

#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

QString generateTemplate(qsizetype utf8Bytes)
{
    const QString line = QStringLiteral(
        "ご落札ありがとうございます。$cw01$ 様、商品「$cw02$」の代金は $cw03$ 円です。\n");
    const QString spanLine = QStringLiteral(
        "お振込み合計は [$cw03$+$cw04$] 円（$cw05$ 円）です。\n");
    const qsizetype lineBytes = line.toUtf8().size();
    const qsizetype spanLineBytes = spanLine.toUtf8().size();
    QString text;
    text.reserve(utf8Bytes / 2 + line.size());
    for (qsizetype written = 0, number = 1; written < utf8Bytes; ++number) {
        const bool span = number % 50 == 0;
        text += span ? spanLine : line;
        written += span ? spanLineBytes : lineBytes;
    }
    return text;
}

larkpost::FieldTexts sampleFields()
{
    larkpost::FieldTexts values;
    values[0] = QStringLiteral("山田太郎");
    values[1] = QStringLiteral("青い壺（中古）");
    values[2] = QStringLiteral("1,500");
    values[3] = QStringLiteral("800");
    values[4] = QStringLiteral("2,300");
    return values;
}

// The best of three renderings, in milliseconds.
double renderMilliseconds(const QString& templateText)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const larkpost::FieldTexts values = sampleFields();
    TMathsParser parser(larkpost::evaluatorDecimalSeparator(locale));
    larkpost::configureReplyEvaluator(parser);

    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const larkpost::RenderResult result = larkpost::renderReply(templateText, values, parser, locale);
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (result.reply.isEmpty())
            std::puts("render: empty reply");
    }
    return best;
}

} // namespace

void runRenderBench()
{
    const double small = renderMilliseconds(generateTemplate(2 * kMegabyte));
    std::printf("render 2MB: %.1f ms\n", small);
    const double large = renderMilliseconds(generateTemplate(20 * kMegabyte));
    std::printf("render 20MB: %.1f ms, %.1f MB/s, growth %.2fx\n", large, 20.0 / (large / 1000.0),
                large / small);
}
